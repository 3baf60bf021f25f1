// The "extend" folder (ExtendChecks says what is checked beyond crashes).
#include "ExtendChecks.h"
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzSupport::Init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSupport::Checked([&] { ExtendChecks::Check(FuzzSupport::Bytes(data, size)); });
    return 0;
}
