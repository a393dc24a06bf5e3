// Bytes as a compiled copy: whatever opens is loaded, written again and
// read back.
#include "FuzzLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > (1u << 20))
        return 0;
    const CString path = zufuzz::WriteScratch("input.xml_", data, size);
    CXMLNodeDataMaster master;
    if (!master.OpenFileCompiledXML(path))
        return 0;
    zufuzz::LoadSkin(master);
    zufuzz::CheckRoundTrip(master);
    return 0;
}
