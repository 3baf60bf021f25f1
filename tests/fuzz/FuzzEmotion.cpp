// "emotion.conf" beside the programs.
#include "DbUiEmotionService.h"
#include "DbUiEmotionServiceImpl.h"
#include "FuzzSupport.h"


extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzSupport::Init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSupport::Put(FuzzSupport::Dir() + QStringLiteral("/emotion.conf"), FuzzSupport::Bytes(data, size));
    DbUiEmotionService emotions{nullptr};
    emotions.StoreImpl()->SetProgramDir(FuzzSupport::Dir());
    emotions.LoadEmotionConfig();
    emotions.GetEmtionMap();
    return 0;
}
