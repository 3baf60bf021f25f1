// The line a child writes to Corvane (ProcessLineChecks says what is checked
// beyond crashes).
#include "FuzzSupport.h"
#include "ProcessLineChecks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSupport::Checked([&] { ProcessLineChecks::Check(FuzzSupport::Bytes(data, size)); });
    return 0;
}
