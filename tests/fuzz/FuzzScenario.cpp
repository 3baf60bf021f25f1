// The protocol stand-in's scenario file.
#include "FuzzSupport.h"
#include "engine/Scenario.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Scenario scenario;
    QString error;
    Scenario::Parse(FuzzSupport::Bytes(data, size), &scenario, &error);
    return 0;
}
