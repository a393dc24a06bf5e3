// Bytes as a skin's compiled copy: trees that no XML file gives (values with
// children, odd names and counts) reach the stage's and the items' element
// handlers. A copy that does not read back is removed and the skin beside it
// (an empty stage) read instead.
#include "FuzzStage.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > (1u << 16))
        return 0;
    static const CString skin = [] {
        static const char kEmpty[] = "<ZuStage/>";
        return zufuzz::WriteScratch("skin.xml", reinterpret_cast<const std::uint8_t*>(kEmpty), sizeof kEmpty - 1);
    }();
    if (skin.IsEmpty() || zufuzz::WriteScratch("skin.xml_", data, size).IsEmpty())
        return 0;
    zufuzz::RunStage(skin, true);
    return 0;
}
