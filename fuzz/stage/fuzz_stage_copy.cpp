// Bytes as a skin's compiled copy: trees that no XML file gives (values with
// children, odd names and counts) reach the stage's and the items' element
// handlers. A copy that does not read back is removed and the skin beside it
// (an empty stage) read instead.
#include "FuzzStage.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > (1u << 16))
        return 0;
    static const std::string path = [] {
        const std::string skin = zufuzz::ScratchPath("skin.xml");
        static const char kEmpty[] = "<ZuStage/>";
        zufuzz::WriteFile(skin, reinterpret_cast<const std::uint8_t*>(kEmpty), sizeof kEmpty - 1);
        return skin;
    }();
    if (!zufuzz::WriteFile(path + "_", data, size))
        return 0;
    zufuzz::RunStage(CString::FromUtf8(path), true);
    return 0;
}
