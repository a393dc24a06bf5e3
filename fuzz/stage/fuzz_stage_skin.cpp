// Bytes as a stage's skin: the stage is created from them, drawn, clicked
// and destroyed, which writes the compiled copy; then it is created again
// from that copy. Every element of the stage and of its items is reached.
#include "FuzzStage.h"

#include <cstdio>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > (1u << 15))
        return 0;
    std::remove((zufuzz::ScratchPath("skin.xml") + u"_").ToUtf8().c_str());
    const CString skin = zufuzz::WriteScratch("skin.xml", data, size);
    if (skin.IsEmpty())
        return 0;
    zufuzz::RunStage(skin, true);  // from the XML, writing the copy
    zufuzz::RunStage(skin, true);  // from the copy
    return 0;
}
