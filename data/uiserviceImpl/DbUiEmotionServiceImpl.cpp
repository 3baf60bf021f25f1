/*
 * Loads emoticon records from a JSON array into a map by key. LoadEmotionConfig checks the
 * document's form before it touches the table, then hands the elements to Put one by one. A record
 * displaced by its key goes to the lazy-free queue, while those still in the table are deleted
 * with the store.
 */
#include "DbUiEmotionServiceImpl.h"

#include "JsonHelper.h"
#include "LogHelper.h"
#include "RecordOwnership.h"
#include "UIEmotion.h"
#include "UtilsHelper.h"

#include <json/value.h>

namespace {
const QString kEmotionSource = QStringLiteral("uiserviceImpl/DbUiEmotionServiceImpl");
}

DbUiEmotionServiceImpl::DbUiEmotionServiceImpl(DbUiService* owner)
    : DbUiStoreBase(owner)
{
}

DbUiEmotionServiceImpl::~DbUiEmotionServiceImpl()
{
    RecordOwnership::DeleteAll(m_emotions);
}

QString DbUiEmotionServiceImpl::ConfigPath(const QString& programDir)
{
    const QString folder = programDir.isEmpty() ? UtilsHelper::GetAppDirPath() : programDir;
    return QStringLiteral("%1/%2").arg(folder, QStringLiteral("emotion.conf"));
}

void DbUiEmotionServiceImpl::LoadEmotionConfig(const QString& programDir)
{
    const QString path = ConfigPath(programDir);
    const QString text = UtilsHelper::ReadFile(path);
    // An empty text ends the load without a log entry, as does a bare JSON null below; text that
    // doesn't parse, or isn't an array, is logged.
    if (text.isEmpty())
        return;
    Json::Value root;
    if (!JsonHelper::Parse(text, root)) {
        LogHelper::GetInstance()->WriteErrorLog(kEmotionSource, __LINE__,
                                                QStringLiteral("表情配置文件不是有效的JSON: %1").arg(path));
        return;
    }
    if (root.isNull())
        return;
    if (!root.isArray()) {
        LogHelper::GetInstance()->WriteErrorLog(kEmotionSource, __LINE__,
                                                QStringLiteral("表情配置文件应为数组: %1").arg(path));
        return;
    }
    for (const Json::Value& element : root) {
        QMap<QString, QString> values;
        JsonHelper::ToMap(element, values);
        auto* emotion = new UIEmotion;
        // A missing member gives an empty string, so elements without a "key" share the empty key
        // and the last one stays.
        emotion->Key(values.value(QStringLiteral("key")));
        emotion->IconName(values.value(QStringLiteral("iconName")));
        emotion->Tip(values.value(QStringLiteral("tip")));
        Put(emotion);
    }
}

void DbUiEmotionServiceImpl::Put(UIEmotion* emotion)
{
    // Fetched before the insert overwrites the pointer, or the old record could no longer be
    // queued.
    UIEmotion* replaced = m_emotions.value(emotion->Key(), nullptr);
    m_emotions.insert(emotion->Key(), emotion);
    if (replaced)
        m_lazyFree.LazyFree(replaced);
}
