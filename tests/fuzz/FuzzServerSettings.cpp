// The server's answer to the agent's settings (ServerSettingsChecks says what
// is checked beyond crashes).
#include "FuzzSupport.h"
#include "ServerSettingsChecks.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzSupport::Init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSupport::Checked([&] { ServerSettingsChecks::Check(FuzzSupport::Bytes(data, size)); });
    return 0;
}
