// "emotion.conf" beside the programs. Beyond not crashing, the table is what
// the file holds: each record under its own key, and the table written out
// in the file's form reads back as the same table.
#include "DbUiEmotionService.h"
#include "DbUiEmotionServiceImpl.h"
#include "FuzzSupport.h"
#include "UIEmotion.h"

#include <QMap>
#include <QStringList>

#include <json/value.h>
#include <json/writer.h>

#include <string>

namespace {

QString ConfigPath()
{
    return FuzzSupport::Dir() + QStringLiteral("/emotion.conf");
}

// Key, picture and tip of each emoticon; a record filed under another key
// than its own fails the run.
QMap<QString, QStringList> Table()
{
    DbUiEmotionService emotions{nullptr};
    emotions.StoreImpl()->SetProgramDir(FuzzSupport::Dir());
    emotions.LoadEmotionConfig();
    QMap<QString, QStringList> table;
    const QMap<QString, UIEmotion*> map = emotions.GetEmtionMap();
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        if (!it.value())
            FuzzSupport::Fail("the table holds a key without its emoticon");
        if (it.value()->Key() != it.key())
            FuzzSupport::Fail("an emoticon is filed under another key than its own");
        table.insert(it.key(), {it.value()->IconName(), it.value()->Tip()});
    }
    return table;
}

std::string Utf8(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    return std::string(bytes.constData(), size_t(bytes.size()));
}

QByteArray AsFile(const QMap<QString, QStringList>& table)
{
    Json::Value list(Json::arrayValue);
    for (auto it = table.cbegin(); it != table.cend(); ++it) {
        Json::Value element(Json::objectValue);
        element["key"] = Utf8(it.key());
        element["iconName"] = Utf8(it.value().at(0));
        element["tip"] = Utf8(it.value().at(1));
        list.append(element);
    }
    Json::StreamWriterBuilder writer;
    writer["emitUTF8"] = true;
    return QByteArray::fromStdString(Json::writeString(writer, list));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzSupport::Init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSupport::Put(ConfigPath(), FuzzSupport::Bytes(data, size));
    const QMap<QString, QStringList> read = Table();
    FuzzSupport::Put(ConfigPath(), AsFile(read));
    if (Table() != read)
        FuzzSupport::Fail("the emoticon table written in the file's form reads back otherwise");
    return 0;
}
