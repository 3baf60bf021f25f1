// JSON text through JsonHelper (JsonHelperChecks says what is checked beyond
// crashes).
#include "FuzzSupport.h"
#include "JsonHelperChecks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSupport::Checked([&] { JsonHelperChecks::Check(FuzzSupport::Bytes(data, size)); });
    return 0;
}
