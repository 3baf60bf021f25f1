// An Excel 97-2003 phrase workbook, as the phrase import reads it.
#include "ExcelHelper.h"
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzSupport::Init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // FreeXL reads files only.
    const QString path = FuzzSupport::Dir() + QStringLiteral("/phrases.xls");
    FuzzSupport::Put(path, FuzzSupport::Bytes(data, size));
    ExcelHelper::ReadExcel(path);
    return 0;
}
