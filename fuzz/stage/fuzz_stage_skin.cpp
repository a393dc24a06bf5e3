// Bytes as a stage's skin: the stage is created from them, drawn, clicked
// and destroyed, which writes the compiled copy; then it is created again
// from that copy. Every element of the stage and of its items is reached.
#include "FuzzStage.h"

#include <cstdio>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > (1u << 15))
        return 0;
    const std::string path = zufuzz::ScratchPath("skin.xml");
    std::remove((path + "_").c_str());
    if (!zufuzz::WriteFile(path, data, size))
        return 0;
    const CString skin = CString::FromUtf8(path);
    zufuzz::RunStage(skin, true);  // from the XML, writing the copy
    zufuzz::RunStage(skin, true);  // from the copy
    return 0;
}
