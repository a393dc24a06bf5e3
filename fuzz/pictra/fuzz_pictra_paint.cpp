// Bytes as a sequence of drawing operations on one bitmap: fills, runs,
// frames, lines, nine-part frames and text, with the sizes, rectangles,
// colours, depths, fonts, DrawText flags and texts taken from the bytes.
#include <climits>
#include <string>

#include "Zu.h"
#include "fuzz/pictra/FuzzBytes.h"

namespace {

// Bounds the work of one input: the loop stops after twelve operations even when bytes are left.
constexpr int kMaxOperations = 12;
constexpr std::size_t kMaxText = 256;  // UTF-16 units

// A depth as a fraction: mostly 0..1, sometimes outside it.
double Ratio(zufuzz::Bytes& in)
{
    // Bytes 20 to 220 give about 0 to 1; byte 0 gives -0.1 and byte 255 gives 1.175.
    return in.Byte() / 200.0 - 0.1;
}

LOGFONTW Font(zufuzz::Bytes& in)
{
    static const char16_t* const kFaces[] = {
        u"", u"DejaVu Sans", u"DejaVu Serif", u"DejaVu Sans Mono", u"DejaVu Math TeX Gyre", u"No Such Face",
    };
    static const int kHeights[] = {0, -12, 12, -1, 1, -100, 100, -1000, 1000, INT_MIN, INT_MAX, -100000};
    LOGFONTW font{};
    const std::uint8_t face = in.Byte();
    // Bytes 0 to 239 pick each of the six names equally often (byte 7 picks index 1); the 16
    // values above fill the name with raw units.
    if (face < 6 * 40) {
        const char16_t* name = kFaces[face % 6];
        for (int i = 0; name[i]; ++i)
            font.lfFaceName[i] = name[i];
    } else {
        for (WCHAR& c : font.lfFaceName)  // any units, no terminator
            c = in.U16();
    }
    const std::uint8_t height = in.Byte();
    // Heights from the table take bytes 0 to 191, 16 values for each of the twelve entries; a
    // larger byte spends one more on Number().
    font.lfHeight = height < 12 * 16 ? kHeights[height % 12] : in.Number();
    font.lfWidth = in.Byte() < 200 ? 0 : in.Number();
    font.lfWeight = in.Byte() * 4;
    font.lfItalic = in.Byte() & 1;
    font.lfUnderline = in.Byte() & 1;
    font.lfStrikeOut = in.Byte() & 1;
    font.lfCharSet = in.Byte();
    return font;
}

CString Text(zufuzz::Bytes& in)
{
    std::u16string text;
    const std::size_t length = in.Byte();
    // Needs two bytes for each unit, so the text ends early with the input instead of being padded
    // with zeros.
    for (std::size_t i = 0; i < length && i < kMaxText && in.Left() >= 2; ++i)
        text.push_back(in.U16());
    return CString(text);
}

void DrawText(CKDib& target, zufuzz::Bytes& in)
{
    const LOGFONTW font = Font(in);
    // The mask drops the other DrawText bits, DT_CALCRECT among them, so the format holds just
    // these flags in any combination.
    const UINT format = in.U16() & (DT_CENTER | DT_RIGHT | DT_VCENTER | DT_BOTTOM | DT_WORDBREAK | DT_SINGLELINE |
                                    DT_EXPANDTABS | DT_NOCLIP | DT_NOPREFIX | DT_END_ELLIPSIS);
    const CSize box = in.Size();
    const CString text = Text(in);
    CPictraTools::GetOutputTextExtent(text, &font);
    CKDibCharaText painter;
    painter.SetAntiAlias(in.Byte() & 1);
    painter.SetAntiAliasQuality(in.Byte() % 4);
    painter.SetColor(in.U32());
    painter.SetColorDepth(in.Number());
    // A byte whose low three bits are zero, one in eight, passes a null font instead of the one
    // read above.
    if (!painter.Create(text, box, (in.Byte() & 7) ? &font : nullptr, format))
        return;
    painter.DrawToDib(&target, in.Point(), in.Rect());
    // Resizes the painter and draws it again without another Create(), so a size change after a
    // first drawing is reached too.
    painter.SetSize(in.Size());
    painter.DrawToDib(&target, in.Point(), in.Rect());
}

void DrawFrame(CKDib& target, zufuzz::Bytes& in)
{
    CKDibPartitionDraw frame;
    frame.Create(u"frame");
    // An even byte leaves the division points as Create() set them.
    if (in.Byte() & 1)
        frame.SetDivisionPoint(in.Rect());
    // Makes zero to nine calls, so a frame may have no parts at all, or the same part set more
    // than once.
    for (int i = in.Byte() % 10; i > 0; --i)
        frame.SetPart(static_cast<CKDibPartitionDraw::EPART>(in.Byte() % 10), in.U32());
    frame.SetSize(in.Size());
    frame.SetColorDepth(in.Number());
    frame.DrawToDib(&target, in.Point(), in.Rect());
    frame.GetPartRect(static_cast<CKDibPartitionDraw::EPART>(in.Byte() % 9));
}

void DrawRuns(CKDib& target, zufuzz::Bytes& in)
{
    CKDibMonoAPI::CAryPnD runs;
    // Adds at most four runs; a count of zero hands Draw() an empty array.
    for (int i = in.Byte() % 5; i > 0; --i)
        runs.Add(CKDibMonoAPI::CPnD(in.Number(), in.Number(), in.Number(), in.Number()));
    CKDibMonoAPI::Draw(&target, in.Point(), in.U32(), runs, in.Number(), in.Rect());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    zufuzz::Bytes in(data, size);
    CKDib target;
    target.Create(64, 48, RGB(10, 20, 30));
    // One byte picks each operation, and the target is not cleared in between, so each one draws
    // over what the earlier ones left. An operation that starts on the last bytes still completes,
    // since Byte() then returns zeros.
    for (int i = 0; i < kMaxOperations && in.Left() > 0; ++i) {
        switch (in.Byte() % 6) {
        case 0: CKDibTools::DrawBoxFill(&target, in.Rect(), in.U32(), Ratio(in), in.Rect()); break;
        case 1: DrawRuns(target, in); break;
        case 2: CKDibMonoAPI::DrawBoxFrame(&target, in.Rect(), in.U32(), Ratio(in), in.Rect()); break;
        case 3: CKDibMonoAPI::DrawLine(&target, CKLine(in.Point(), in.Point()), in.U32(), Ratio(in), in.Rect()); break;
        case 4: DrawFrame(target, in); break;
        default: DrawText(target, in); break;
        }
    }
    return 0;
}
