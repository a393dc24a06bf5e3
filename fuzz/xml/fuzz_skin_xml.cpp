// Bytes as a skin: opened as XML with "(?Dir)" naming the test fixtures,
// loaded (entities, default nodes, subsets and included files on the way),
// then written as a compiled copy and read back when it is whole.
#include "FuzzLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > (1u << 16))
        return 0;
    const CString path = zufuzz::WriteScratch("input.xml", data, size);
    CXMLNodeDataMaster master;
    if (!master.OpenFileXML(path))
        return 0;
    master.SetReplaceString(u"(?Dir)", CString::FromUtf8(ZU_FUZZ_DATA));
    zufuzz::LoadSkin(master);
    zufuzz::LoadSkin(master);  // a second load goes over the compiled tree
    zufuzz::CheckRoundTrip(master);
    return 0;
}
