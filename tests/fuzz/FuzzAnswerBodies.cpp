// The bodies of the service's answers that the client reads itself
// (AnswerBodiesChecks says what is checked beyond crashes).
#include "AnswerBodiesChecks.h"
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzSupport::Init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSupport::Checked([&] { AnswerBodiesChecks::Check(FuzzSupport::Bytes(data, size)); });
    return 0;
}
