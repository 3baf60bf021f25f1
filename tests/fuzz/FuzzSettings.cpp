// Every settings file reader (SettingsChecks says what is checked beyond
// crashes).
#include "FuzzSupport.h"
#include "SettingsChecks.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzSupport::Init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSupport::Checked([&] { SettingsChecks::Check(FuzzSupport::Bytes(data, size)); });
    return 0;
}
