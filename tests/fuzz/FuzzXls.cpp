// An Excel 97-2003 phrase workbook as the client reads it (XlsChecks says
// what is checked beyond crashes).
#include "FuzzSupport.h"
#include "XlsChecks.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzSupport::Init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSupport::Checked([&] { XlsChecks::Check(FuzzSupport::Bytes(data, size)); });
    return 0;
}
