#include "DbUiEmotionService.h"

#include "DbUiEmotionServiceImpl.h"
#include "UIEmotion.h"

DbUiEmotionService::DbUiEmotionService(DbUiService* owner)
    : DbUiFacade<DbUiEmotionServiceImpl>(owner)
{
}

DbUiEmotionService::~DbUiEmotionService() = default;

UIEmotion* DbUiEmotionService::CreateInfo(UIEmotion* source)
{
    return new UIEmotion(source);
}

void DbUiEmotionService::FreeObj(UIEmotion* emotion)
{
    delete emotion;
}

void DbUiEmotionService::LoadEmotionConfig(const QString& programDir)
{
    Locked([&](Store* s) { s->LoadEmotionConfig(programDir); });
}

QMap<QString, UIEmotion*> DbUiEmotionService::GetEmtionMap() const
{
    // Locked, so that a load on another thread never changes the map while it is copied.
    auto* self = const_cast<DbUiEmotionService*>(this);
    return self->Locked([](Store* s) { return s->GetEmtionMap(); });
}
