// The AnimeDIB of a skin or a host (CAnimeDIBs), the loader of its
// nine-part frames (CXMLPartitionDraw) and the per-thread map of AnimeDIBs
// by name (CAnimeDIBMap). See hook/ZuHookChangerDrawDIB.h for their life.
//
// An AnimeDIB element's attributes "fps", "loopindex" and "targetrect"
// ("l,t,r,b": a fixed rectangle inside the item) and its children, in
// document order:
//   <DIB painter="charaapi">frame.png</DIB>      one picture frame
//   <PartitionDraw name="box">                   one nine-part frame
//     <DivisionPoints>4,4,4,4</DivisionPoints>
//     <Part name="All" color="255,0,0"/>
//   </PartitionDraw>
//   <AutoRearrange>...</AutoRearrange>            the target rule
// Each frame element becomes a pending source holding copies of what it
// needs; a source read later that fails leaves an empty frame at its index.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "hook/ZuHookChangerDrawDIB.h"
#include "platform/fundo/KRearrangeRect.h"
#include "platform/pictra/KDibPainter.h"
#include "xml/XMLLoad.h"

class CKDibMapData;
class CKDibPartitionDraw;

// The loader of a "PartitionDraw" element's children. It keeps what they
// say as steps, which Apply later carries out on a painter, so that the
// files are read only when the frame is made:
// - "DivisionPoints": four numbers "l,t,r,b", else ignored.
// - "Part" name="CenterPoint" with "file": the centre's aligned picture.
// - "Part" name= a part name ("UpperLeft" ... "LowerRight", exact case) or
//   "All" (any case): "reset"="yes" empties the parts first; then "file"
//   (with "blank" "x,y" and "basepoint" "lefttop" ... "rightbottom"), else
//   "color" "r,g,b[,a]" (alpha 255 when absent), else "aligndib" (with
//   "alignblank"). A name that is no part, or a colour of fewer than three
//   numbers, fails the element and changes nothing.
class CZuHookChangerDrawDIB::CAnimeDIB::CXMLPartitionDraw : public CXMLLoad {
public:
    CXMLPartitionDraw();

    // Carries out the steps on the painter; file names are relative to
    // `basePath`, and the bitmap store is the one of that folder.
    void Apply(CKDibPartitionDraw& painter, const CString& basePath) const;

    static const NODEFORMAT s_XMLNodeFormatTable[];

private:
    struct CStep {
        bool division = false;
        CRect rect;                // the division points
        std::vector<int> parts;    // the parts a "Part" sets
        bool centerPoint = false;  // only the centre's aligned picture
        bool reset = false;
        enum { NONE, FILE, COLOR, ALIGN } kind = NONE;
        CString file;  // the picture of FILE, ALIGN and the centre point
        CSize blank;   // the blank of FILE, the alignment blank of ALIGN
        int basePoint = CKDibPainter::BASEPOINT_LEFTTOP;
        DWORD rgba = 0;
    };

    bool OnXMLLoad_DivisionPoints(CNodeData& node);
    bool OnXMLLoad_Part(CNodeData& node);
    static void ApplyPart(const CStep& step, CKDibPartitionDraw& painter, const CString& basePath, CKDibMapData* store);

    std::vector<CStep> m_steps;
};

class CZuHookChangerDrawDIB::CAnimeDIB::CAnimeDIBs : public CXMLLoad, public CAnimeDIB {
public:
    // A frame not made yet: what its element said, copied.
    class CDIBSource {
    public:
        explicit CDIBSource(CAnimeDIBs* owner) : m_pOwner(owner) {}
        CDIBSource(const CDIBSource&) = delete;
        CDIBSource& operator=(const CDIBSource&) = delete;
        virtual ~CDIBSource() = default;
        // The frame's painter; null when it cannot be made.
        virtual std::unique_ptr<CKDibPainter> CreatePainter() const = 0;

    protected:
        CAnimeDIBs* m_pOwner;
    };
    // "DIB": a picture file with its painter kind.
    class CDIBSourceDIB;
    // "PartitionDraw": a nine-part frame.
    class CDIBSourcePartitionDraw;
    using CAryDIBSource = std::vector<std::unique_ptr<CDIBSource>>;

    CAnimeDIBs(const CString& basePath, const CString& name);
    ~CAnimeDIBs() override;

    const CString& GetBasePath() const { return m_strBasePath; }
    // Whether frames wait to be made.
    bool HasPendingSources() const { return m_pSources && !m_pSources->empty(); }
    // Makes the pending frames, in order.
    void ResolveSources();

    void GetAnimeInfo(int& count, int& fps, int& loopIndex, const CKRearrangeRect*& rule) const override;
    CKDibPainter* GetPainter(int index) override;
    void ResetAnime() override;
    void AddPainters(std::vector<std::unique_ptr<CKDibPainter>> painters) override;
    void SetFPS(int fps) override { m_nFPS = fps; }
    void SetLoopIndex(int loopIndex) override { m_nLoopIndex = loopIndex; }
    void SetTargetRect(const CKRearrangeRect* rule) override;

    // Reads "fps", "loopindex" and "targetrect".
    void OnXMLLoadBegin(const CNodeData& node) override;

    static const NODEFORMAT s_XMLNodeFormatTable[];

private:
    bool OnXMLLoad_DIB(CNodeData& node);
    bool OnXMLLoad_PartitionDraw(CNodeData& node);
    bool OnXMLLoad_AutoRearrange(CNodeData& node);

    CString m_strBasePath;
    int m_nFPS = 10;
    int m_nLoopIndex = 0;
    std::unique_ptr<CKRearrangeRect> m_pTargetRect;
    std::unique_ptr<CAryDIBSource> m_pSources;
    std::vector<std::unique_ptr<CKDibPainter>> m_aryFrames;
};

// One thread's AnimeDIBs by name (exact case); it owns them. Its
// generation changes whenever an AnimeDIB is entered or deleted, so that
// a pointer found under an earlier generation is known to be stale.
class CZuHookChangerDrawDIB::CAnimeDIB::CAnimeDIBMap {
public:
    CAnimeDIBMap() = default;
    CAnimeDIBMap(const CAnimeDIBMap&) = delete;
    CAnimeDIBMap& operator=(const CAnimeDIBMap&) = delete;

    CAnimeDIBs* Lookup(const CString& name) const;
    // Enters the AnimeDIB under the name; one there before is deleted.
    CAnimeDIBs* SetAt(const CString& name, std::unique_ptr<CAnimeDIBs> anime);
    // Deletes the AnimeDIB of that name; false when there is none.
    bool RemoveKey(const CString& name);
    void RemoveAll();
    int GetCount() const { return static_cast<int>(m_map.size()); }
    std::uint64_t GetGeneration() const { return m_generation; }

private:
    std::unordered_map<CString, std::unique_ptr<CAnimeDIBs>> m_map;
    std::uint64_t m_generation = 0;
};
