// The protocol stand-in's scenario file (ScenarioChecks says what is checked
// beyond crashes).
#include "FuzzSupport.h"
#include "ScenarioChecks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSupport::Checked([&] { ScenarioChecks::Check(FuzzSupport::Bytes(data, size)); });
    return 0;
}
