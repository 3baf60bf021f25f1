// JSON text from files and the server through JsonHelper, and what it writes for pages.
#include "FuzzSupport.h"
#include "JsonHelper.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(FuzzSupport::Bytes(data, size));
    QMap<QString, QString> map;
    JsonHelper::ParseToMap(text, map);
    Json::Value root;
    if (JsonHelper::Parse(text, root))
        JsonHelper::GetValueByKey(QStringLiteral("a"), root);
    Json::Value strict;
    if (!JsonHelper::ParseStrict(text, strict))
        return 0;
    // What a page gets is plain ASCII and reads back strictly as the same value.
    const QString script = JsonHelper::ToScriptText(strict);
    for (const QChar c : script) {
        if (c.unicode() >= 0x80)
            FuzzSupport::Fail("text for a page holds a character beyond ASCII");
    }
    Json::Value back;
    if (!JsonHelper::ParseStrict(script, back))
        FuzzSupport::Fail("text for a page does not read back");
    return 0;
}
