/*
 * Sends one text through JsonHelper's readers and, if the strict reader accepts it, through the
 * writer for pages and back. The strict reader and the writer come in through Readers, so a test
 * can replace either; the other calls go to JsonHelper directly.
 */
#include "JsonHelperChecks.h"

#include "FuzzSupport.h"
#include "JsonHelper.h"

#include <QMap>

namespace JsonHelperChecks {

Readers Real()
{
    return {&JsonHelper::ParseStrict, &JsonHelper::ToScriptText};
}

void Check(const QByteArray& input, const Readers& readers)
{
    const QString text = QString::fromUtf8(input);
    QMap<QString, QString> map;
    // The results of these two reads are not judged; they run only to show up crashes.
    JsonHelper::ParseToMap(text, map);
    Json::Value root;
    if (JsonHelper::Parse(text, root))
        JsonHelper::GetValueByKey(QStringLiteral("a"), root);
    Json::Value strict;
    if (!readers.parseStrict(text, strict))
        return;
    // What a page gets is plain ASCII and reads back strictly as the same value.
    const QString script = readers.scriptText(strict);
    for (const QChar c : script) {
        if (c.unicode() >= 0x80)
            FuzzSupport::Fail("text for a page holds a character beyond ASCII");
    }
    Json::Value back;
    // The comparison is needed besides the parse: text with a member missing can still be valid
    // JSON.
    if (!readers.parseStrict(script, back) || back != strict)
        FuzzSupport::Fail("text for a page does not read back as the same value");
}

} // namespace JsonHelperChecks
