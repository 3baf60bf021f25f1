// The XML body of a process message (ProcessXmlChecks says what is checked
// beyond crashes).
#include "FuzzSupport.h"
#include "ProcessXmlChecks.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzSupport::Init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSupport::Checked([&] { ProcessXmlChecks::Check(FuzzSupport::Bytes(data, size)); });
    return 0;
}
