/*
 * Puts the fuzzed input in place as emotion.conf, reads it into a table, writes that table back as
 * JSON and requires the next read to give the same table. A second table, built straight from the
 * input's lines, goes through the same round. Both rounds and the first read share the one file,
 * so each write has to come before the read that depends on it.
 */
#include "EmotionChecks.h"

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

using Table = QMap<QString, QStringList>;

QString ConfigPath()
{
    return FuzzSupport::Dir() + QStringLiteral("/emotion.conf");
}

// Picture and tip of each emoticon by key; a record filed under another key
// than its own fails the run.
Table Read(const EmotionChecks::Readers& readers)
{
    Table table;
    for (const EmotionChecks::Filed& filed : readers.table(FuzzSupport::Dir())) {
        if (!filed.present)
            FuzzSupport::Fail("the table holds a key without its emoticon");
        if (filed.key != filed.under)
            FuzzSupport::Fail("an emoticon is filed under another key than its own");
        // The value is a list of picture, then tip; AsFile relies on this order and on both being
        // there.
        table.insert(filed.under, {filed.iconName, filed.tip});
    }
    return table;
}

std::string Utf8(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    // Passing the length keeps text after an embedded null character, which a plain C string would
    // cut off.
    return std::string(bytes.constData(), size_t(bytes.size()));
}

QByteArray AsFile(const Table& table)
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

// Key, picture and tip from the input's lines in turn.
Table MadeOf(const QByteArray& input)
{
    const QStringList lines = QString::fromUtf8(input).split(QLatin1Char('\n'));
    Table table;
    // Missing lines count as empty: a, b, c, d gives a with b and c, and d with two empty texts. A
    // repeated key keeps its last record.
    for (int i = 0; i < lines.size(); i += 3)
        table.insert(lines.at(i), {lines.value(i + 1), lines.value(i + 2)});
    return table;
}

void CheckReadsBack(const Table& table, const EmotionChecks::Readers& readers)
{
    FuzzSupport::Put(ConfigPath(), AsFile(table));
    if (Read(readers) != table)
        FuzzSupport::Fail("the emoticon table written in the file's form reads back otherwise");
}

} // namespace

namespace EmotionChecks {

Readers Real()
{
    return {[](const QString& programDir) {
        DbUiEmotionService emotions{nullptr};
        emotions.LoadEmotionConfig(programDir);
        QList<Filed> filed;
        const QMap<QString, UIEmotion*> map = emotions.GetEmtionMap();
        for (auto it = map.cbegin(); it != map.cend(); ++it) {
            // A key with a null emoticon is passed on as not present, so that Read can fail the
            // run instead of this loop dereferencing it.
            if (it.value())
                filed.append({it.key(), true, it.value()->Key(), it.value()->IconName(), it.value()->Tip()});
            else
                filed.append({it.key(), false, QString(), QString(), QString()});
        }
        return filed;
    }};
}

void Check(const QByteArray& input, const Readers& readers)
{
    FuzzSupport::Put(ConfigPath(), input);
    // The argument is evaluated first, so the input's file is read before CheckReadsBack
    // overwrites it.
    CheckReadsBack(Read(readers), readers);
    CheckReadsBack(MadeOf(input), readers);
}

} // namespace EmotionChecks
