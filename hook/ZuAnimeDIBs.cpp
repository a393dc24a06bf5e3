// The AnimeDIB of a skin or a host: its element tables, its pending frame
// sources and the nine-part frame loader.
#include "hook/ZuAnimeDIBs.h"

#include "platform/fundo/KCommonAPI.h"
#include "platform/pictra/KDibChara.h"
#include "platform/pictra/KDibCharaMono.h"
#include "platform/pictra/KDibMapData.h"
#include "platform/pictra/KDibPartitionDraw.h"
#include "xml/XMLLoadRearrangeRect.h"

using CAnimeDIBs = CZuHookChangerDrawDIB::CAnimeDIB::CAnimeDIBs;
using CXMLPartitionDraw = CZuHookChangerDrawDIB::CAnimeDIB::CXMLPartitionDraw;

namespace {

// The bitmap store of a data folder.
CKDibMapData* StoreOf(const CString& basePath)
{
    // The file name is appended as it stands, so the path must bring its own trailing separator;
    // "skin" would give "skindib.bmp_".
    return CKDibMapData::Instance(basePath + u"dib.bmp_");
}

// The part numbers of the part names, exact case.
constexpr const WCHAR* kPartNames[CKDibPartitionDraw::PART_COUNT] = {
    u"UpperLeft", u"UpperSide", u"UpperRight", u"LeftSide",   u"Center",
    u"RightSide", u"LowerLeft", u"LowerSide",  u"LowerRight",
};

// The parts a "Part" name stands for; empty for a name that is no part.
std::vector<int> PartsOf(const CString& name)
{
    // Only "All" ignores case: "all" gives the nine parts, but "center" gives none and fails the
    // element in OnXMLLoad_Part.
    if (name.CompareNoCase(u"All") == 0)
        return {0, 1, 2, 3, 4, 5, 6, 7, 8};
    // The index is the part number that ApplyPart later casts to EPART, so the order of kPartNames
    // must follow that enumeration; "Center" gives 4.
    for (int i = 0; i < CKDibPartitionDraw::PART_COUNT; ++i)
        if (name == kPartNames[i])
            return {i};
    return {};
}

// The base point of a name (case ignored); left-top for any other.
int BasePointOf(const CString& name)
{
    // The index is the answer and is later cast to enumBASEPOINT, so these names must keep the
    // order of that enumeration.
    static constexpr const WCHAR* kNames[] = {u"lefttop", u"righttop", u"leftbottom", u"rightbottom"};
    for (int i = 0; i < 4; ++i)
        if (name.CompareNoCase(kNames[i]) == 0)
            return i;
    return CKDibPainter::BASEPOINT_LEFTTOP;
}

// "x,y" of an attribute; (0, 0) when absent.
CSize PairOf(const CNodeData& node, const WCHAR* name)
{
    int x = 0;
    int y = 0;
    node.GetAttributeNumber(name, x, y);
    return CSize(x, y);
}

// "r,g,b" or "r,g,b,a" as one value, r in the lowest byte; false, and
// `rgba` untouched, for fewer than three numbers.
bool ColorOf(const CNodeData& node, DWORD& rgba)
{
    int r = 0;
    int g = 0;
    int b = 0;
    int a = 255;
    if (!node.GetAttributeNumber(u"color", r, g, b, a)) {
        // Set again so that a three-number colour is opaque, whatever the failed four-number read
        // left here.
        a = 255;
        if (!node.GetAttributeNumber(u"color", r, g, b))
            return false;
    }
    // Keeps only the low eight bits and does not clamp: 256 becomes 0 and -1 becomes 255.
    const auto byte = [](int v) { return static_cast<DWORD>(v) & 0xFFu; };
    // "255,0,0" gives 0xFF0000FF: red in the lowest byte, the default alpha in the highest.
    rgba = byte(r) | (byte(g) << 8) | (byte(b) << 16) | (byte(a) << 24);
    return true;
}

}  // namespace

// ---- Frame sources ----

class CAnimeDIBs::CDIBSourceDIB : public CDIBSource {
public:
    CDIBSourceDIB(CAnimeDIBs* owner, const CNodeData& node) : CDIBSource(owner), m_file(node.GetText())
    {
        if (!node.GetAttributeString(u"painter", m_kind))
            m_kind = u"charaapi";
    }

    // The painter kind is judged only here, so an unknown kind passes the XML load unnoticed and
    // shows up later as a null frame.
    std::unique_ptr<CKDibPainter> CreatePainter() const override
    {
        const CString& base = m_pOwner->GetBasePath();
        const CString path = base + m_file;
        if (m_kind.CompareNoCase(u"chara") == 0) {
            auto painter = std::make_unique<CKDibChara>();
            return painter->Create(path, CSize(0, 0)) ? std::move(painter) : nullptr;
        }
        if (m_kind.CompareNoCase(u"charaapi") == 0) {
            auto painter = std::make_unique<CKDibCharaApi>();
            // This kind also gets the name relative to the data folder and that folder's bitmap
            // store; the other two get the full path alone.
            return painter->Create(path, m_file, StoreOf(base)) ? std::move(painter) : nullptr;
        }
        if (m_kind.CompareNoCase(u"charamono") == 0) {
            auto painter = std::make_unique<CKDibCharaMono>();
            return painter->Create(path, CSize(0, 0)) ? std::move(painter) : nullptr;
        }
        return nullptr;
    }

private:
    CString m_kind;
    CString m_file;
};

// Splits the work in two: the constructor turns the rows into steps, and CreatePainter replays
// them on a new painter. Unlike the picture source it does not return null, so a frame without
// usable rows is still a painter, with nothing set on it.
class CAnimeDIBs::CDIBSourcePartitionDraw : public CDIBSource {
public:
    // The node's rows are read now into the loader's steps.
    CDIBSourcePartitionDraw(CAnimeDIBs* owner, CNodeData& node) : CDIBSource(owner)
    {
        node.GetAttributeString(u"name", m_name);
        // A row that fails ends the rows read; the frame keeps what came
        // before it.
        m_loader.XMLLoad(node);
    }

    std::unique_ptr<CKDibPainter> CreatePainter() const override
    {
        auto painter = std::make_unique<CKDibPartitionDraw>();
        painter->Create(m_name.IsEmpty() ? CKCommonAPI::GetUniqueString() : m_name);
        m_loader.Apply(*painter, m_pOwner->GetBasePath());
        return painter;
    }

private:
    CString m_name;
    CXMLPartitionDraw m_loader;
};

// ---- The nine-part loader ----

const CXMLLoad::NODEFORMAT CXMLPartitionDraw::s_XMLNodeFormatTable[] = {
    {u"DivisionPoints", Handler<&CXMLPartitionDraw::OnXMLLoad_DivisionPoints>, kindValue, {}},
    {u"Part",
     Handler<&CXMLPartitionDraw::OnXMLLoad_Part>,
     kindAttributes,
     {u"name", u"reset", u"blank", u"basepoint", u"color", u"file", u"aligndib", u"alignblank"}},
    {},
};

CXMLPartitionDraw::CXMLPartitionDraw()
{
    AddFormat(s_XMLNodeFormatTable, typeid(CXMLPartitionDraw));
}

bool CXMLPartitionDraw::OnXMLLoad_DivisionPoints(CNodeData& node)
{
    // Text without four numbers adds no step and still returns true, so the rows after it are
    // read.
    CStep step;
    step.division = true;
    if (node.GetNumber(step.rect.left, step.rect.top, step.rect.right, step.rect.bottom))
        m_steps.push_back(step);
    return true;
}

bool CXMLPartitionDraw::OnXMLLoad_Part(CNodeData& node)
{
    CString name;
    node.GetAttributeString(u"name", name);
    CStep step;
    // Tested before PartsOf, which does not know this name and would make the element fail.
    // Without "file" the row is ignored, not refused.
    if (name == u"CenterPoint") {
        step.centerPoint = true;
        if (node.GetAttributeString(u"file", step.file))
            m_steps.push_back(step);
        return true;
    }
    step.parts = PartsOf(name);
    if (step.parts.empty()) {
        ReportLoadFailure(u"\"name\" names no part");
        return false;
    }
    step.reset = node.IsAttributeStringOf(u"reset", u"yes");
    // The first attribute present decides the kind: with "file" given, "color" is not even parsed,
    // so a malformed colour beside it does no harm.
    if (node.GetAttributeString(u"file", step.file)) {
        step.kind = CStep::FILE;
        step.blank = PairOf(node, u"blank");
        CString basePoint;
        node.GetAttributeString(u"basepoint", basePoint);
        step.basePoint = BasePointOf(basePoint);
    } else if (CString color; node.GetAttributeString(u"color", color)) {
        step.kind = CStep::COLOR;
        if (!ColorOf(node, step.rgba)) {
            ReportLoadFailure(u"\"color\" holds fewer than three numbers");
            return false;
        }
    } else if (node.GetAttributeString(u"aligndib", step.file)) {
        step.kind = CStep::ALIGN;
        step.blank = PairOf(node, u"alignblank");
    }
    // A step of kind NONE is stored too, because its reset alone empties the parts.
    m_steps.push_back(step);
    return true;
}

void CXMLPartitionDraw::Apply(CKDibPartitionDraw& painter, const CString& basePath) const
{
    CKDibMapData* store = m_steps.empty() ? nullptr : StoreOf(basePath);
    // Steps run in document order, so a later row acts on top of an earlier one: after "All" in
    // red, a "Center" row in blue sets the centre a second time.
    for (const CStep& step : m_steps) {
        if (step.division)
            painter.SetDivisionPoint(step.rect);
        else
            ApplyPart(step, painter, basePath, store);
    }
}

void CXMLPartitionDraw::ApplyPart(const CStep& step, CKDibPartitionDraw& painter, const CString& basePath,
                                  CKDibMapData* store)
{
    // Such a step has an empty part list, so the loop below would do nothing for it.
    if (step.centerPoint) {
        painter.SetPartAlignDib(CKDibPartitionDraw::Center, basePath + step.file, CSize(0, 0), step.file, store);
        return;
    }
    for (int part : step.parts) {
        const auto p = static_cast<CKDibPartitionDraw::EPART>(part);
        // The reset must come before the switch, or it would wipe what this same step sets.
        if (step.reset)
            painter.ResetPart(p);
        switch (step.kind) {
        case CStep::FILE:
            painter.SetPart(p, basePath + step.file, step.blank,
                            static_cast<CKDibPainter::enumBASEPOINT>(step.basePoint), step.file, store);
            break;
        case CStep::COLOR: painter.SetPart(p, step.rgba); break;
        case CStep::ALIGN: painter.SetPartAlignDib(p, basePath + step.file, step.blank, step.file, store); break;
        case CStep::NONE: break;
        }
    }
}

// ---- The AnimeDIB ----

const CXMLLoad::NODEFORMAT CAnimeDIBs::s_XMLNodeFormatTable[] = {
    {u"DIB", Handler<&CAnimeDIBs::OnXMLLoad_DIB>, kindValue, {u"painter"}},
    {u"PartitionDraw", Handler<&CAnimeDIBs::OnXMLLoad_PartitionDraw>, kindContainer, {u"name"}},
    {u"AutoRearrange", Handler<&CAnimeDIBs::OnXMLLoad_AutoRearrange>, kindContainer, {u"deflatesize"}},
    {},
};

// The base path is kept because the sources ask their owner for it when the frames are made, which
// can be long after the load.
CAnimeDIBs::CAnimeDIBs(const CString& basePath, const CString& name) : CAnimeDIB(name), m_strBasePath(basePath)
{
    AddFormat(s_XMLNodeFormatTable, typeid(CAnimeDIBs));
}

CAnimeDIBs::~CAnimeDIBs() = default;

void CAnimeDIBs::ResolveSources()
{
    // The list is null before the first load, after a reset and once its sources have been made,
    // so repeated calls cost nothing.
    if (!m_pSources)
        return;
    // Taken first: a source sees the AnimeDIB with nothing pending.
    const std::unique_ptr<CAryDIBSource> sources = std::move(m_pSources);
    // Null painters are stored as well, to keep indexes in step with the elements: if the second
    // of three pictures fails, index 1 is null and the third stays at 2.
    for (const std::unique_ptr<CDIBSource>& source : *sources)
        m_aryFrames.push_back(source->CreatePainter());
}

void CAnimeDIBs::GetAnimeInfo(int& count, int& fps, int& loopIndex, const CKRearrangeRect*& rule) const
{
    // Counts the pending frames without making them: two made and three pending give 5, and it
    // stays 5 after ResolveSources, since a failed source also takes a place.
    count = static_cast<int>(m_pSources ? m_aryFrames.size() + m_pSources->size() : m_aryFrames.size());
    fps = m_nFPS;
    loopIndex = m_nLoopIndex;
    // Points into this object, so it holds only until the next SetTargetRect or ResetAnime; null
    // when there is no rule.
    rule = m_pTargetRect.get();
}

// The first call makes all pending frames, not just the one asked for. Null means either an index
// out of range or a frame that could not be made. The painter stays owned here, and ResetAnime
// destroys it.
CKDibPainter* CAnimeDIBs::GetPainter(int index)
{
    ResolveSources();
    if (index < 0 || index >= static_cast<int>(m_aryFrames.size()))
        return nullptr;
    return m_aryFrames[static_cast<std::size_t>(index)].get();
}

void CAnimeDIBs::ResetAnime()
{
    // The same values as the member initialisers in the header; keep the two in step.
    m_nFPS = 10;
    m_nLoopIndex = 0;
    m_aryFrames.clear();
    m_pTargetRect.reset();
    // Pending sources must go too, or the next GetPainter would bring the old frames back.
    m_pSources.reset();
}

void CAnimeDIBs::AddPainters(std::vector<std::unique_ptr<CKDibPainter>> painters)
{
    // Frames still pending come earlier in the order, so they are made first: with two pending,
    // the first painter added gets index 2.
    ResolveSources();
    for (std::unique_ptr<CKDibPainter>& painter : painters)
        m_aryFrames.push_back(std::move(painter));
}

void CAnimeDIBs::SetTargetRect(const CKRearrangeRect* rule)
{
    // Stores a copy, since callers pass rules that live on their stack. The copy is complete
    // before the old rule is freed, so the pointer from GetAnimeInfo may be passed back in.
    m_pTargetRect = rule ? std::make_unique<CKRearrangeRect>(*rule) : nullptr;
}

void CAnimeDIBs::OnXMLLoadBegin(const CNodeData& node)
{
    CXMLLoad::OnXMLLoadBegin(node);
    node.GetAttributeNumber(u"fps", m_nFPS);
    node.GetAttributeNumber(u"loopindex", m_nLoopIndex);
    CRect target;
    if (node.GetAttributeNumber(u"targetrect", target.left, target.top, target.right, target.bottom)) {
        CKRearrangeRect rule;
        rule.SetRect(target);
        SetTargetRect(&rule);
    }
    // The handlers of "DIB" and "PartitionDraw" push into this list unchecked, so it must exist
    // before any child is read. A list already there is kept, and a second load appends to it.
    if (!m_pSources)
        m_pSources = std::make_unique<CAryDIBSource>();
}

bool CAnimeDIBs::OnXMLLoad_DIB(CNodeData& node)
{
    m_pSources->push_back(std::make_unique<CDIBSourceDIB>(this, node));
    return true;
}

bool CAnimeDIBs::OnXMLLoad_PartitionDraw(CNodeData& node)
{
    m_pSources->push_back(std::make_unique<CDIBSourcePartitionDraw>(this, node));
    return true;
}

bool CAnimeDIBs::OnXMLLoad_AutoRearrange(CNodeData& node)
{
    CXMLLoadRearrangeRect loader;
    // A rule that loads replaces the one from "targetrect"; one that fails leaves it in place, and
    // the children after it are still read.
    if (loader.XMLLoad(node))
        SetTargetRect(&loader.GetKRearrangeRect());
    return true;
}
