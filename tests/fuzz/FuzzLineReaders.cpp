// The line readers of the programs (LineReadersChecks says what is checked
// beyond crashes).
#include "FuzzSupport.h"
#include "LineReadersChecks.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzSupport::Init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSupport::Checked([&] { LineReadersChecks::Check(FuzzSupport::Bytes(data, size)); });
    return 0;
}
