// The settings checks refuse what a broken reader makes of a settings file:
// one that leaves a field out every time, which the read-write round trip
// alone lets pass, and one that reads a field otherwise each time.
#include "BrokenReadersTest.h"
#include "JsonHelper.h"
#include "SettingsChecks.h"

#include <QFile>

#include <json/value.h>
#include <json/writer.h>

#include <memory>

namespace {


// Every object of the document, changed by change; a file that is no JSON stays as it is.
void ChangeFile(const QString& path, const std::function<void(Json::Value&)>& change)
{
    Json::Value root;
    if (!JsonHelper::ParseBytes(TestSupport::ReadAll(path), root))
        return;
    std::function<void(Json::Value&)> walk = [&](Json::Value& value) {
        if (value.isObject())
            change(value);
        if (value.isObject() || value.isArray()) {
            for (Json::Value& inner : value)
                walk(inner);
        }
    };
    walk(root);
    Json::StreamWriterBuilder builder;
    builder["emitUTF8"] = true;
    TestSupport::WriteAll(path, QByteArray::fromStdString(Json::writeString(builder, root)));
}

// The data library's reader of the file, its file changed by change before each reading.
QList<SettingsChecks::Reader> WithReading(const char* file, std::function<void(Json::Value&)> change)
{
    QList<SettingsChecks::Reader> readers = SettingsChecks::Readers();
    for (SettingsChecks::Reader& reader : readers) {
        if (qstrcmp(reader.file, file) == 0) {
            reader.read = [change, real = reader.read](SettingsChecks::Stores& stores, const QString& path) {
                ChangeFile(path, change);
                real(stores, path);
            };
        }
    }
    return readers;
}

BrokenReader SettingsCase(const char* name, const char* refusal, const char* file, const char* content,
                          std::function<void(Json::Value&)> change)
{
    return {name, refusal, [=](bool broken) {
                const QByteArray input = QByteArray(file) + '\n' + content;
                SettingsChecks::Check(input, broken ? WithReading(file, change) : SettingsChecks::Readers());
            }};
}

const char kLeftOut[] = "a value a file in the store's own form gives is not written again";
const char kOtherwise[] = "a settings file written from what was read of it reads as something else";

// A reader that never takes that member.
BrokenReader LeavesOut(const char* name, const char* file, const char* content, const char* member)
{
    return SettingsCase(name, kLeftOut, file, content, [member](Json::Value& object) { object.removeMember(member); });
}

// A reader that takes another value of that member at each reading.
BrokenReader ReadsOtherwise(const char* name, const char* file, const char* content, const char* member)
{
    auto readings = std::make_shared<int>(0);
    return SettingsCase(name, kOtherwise, file, content, [member, readings](Json::Value& object) {
        if (object.isMember(member))
            object[member] = "reading " + std::to_string(++*readings);
    });
}

const char kAccounts[] = R"({"currentaccount": {"username": "8001", "state": "1"},
  "accountlist": [{"username": "8001", "state": "1"}, {"username": "8002"}]})";
const char kTips[] = R"([{"type": "visitOnline", "voiceType": "0", "voiceFileName": "msg.wav",
  "isBubbleTip": "1", "isShowMainWndTip": "0", "isEnable": "1"}])";
const char kFont[] = R"({"size": "12", "bold": "1", "underline": "0", "italic": "0", "colorName": "red", "family": "Sans"})";

TV_BROKEN_READERS_SUITE(SettingsChecksRefuse)

INSTANTIATE_TEST_SUITE_P(, SettingsChecksRefuse,
    ::testing::Values(
        LeavesOut("AccountNameLeftOut", "locSetting.conf", kAccounts, "username"),
        LeavesOut("OtherSettingLeftOut", "userothersetting.conf", "{\"sendtype\": \"ctrlenter\"}", "sendtype"),
        LeavesOut("ChatSettingLeftOut", "chatsetting.conf", "{\"sort\": \"2\"}", "sort"),
        LeavesOut("VisitorFilterLeftOut", "MonitorVisitorFilterSetting.conf", "{\"visitorType\": \"2\"}", "visitorType"),
        LeavesOut("ChatFilterLeftOut", "MonitorChatFilterSetting.conf", "{\"chatUrl\": \"a\"}", "chatUrl"),
        LeavesOut("CustomerFilterLeftOut", "MonitorCustomerFilterSetting.conf", "{\"department\": \"d\"}",
                  "department"),
        LeavesOut("AgentFontBoldLeftOut", "userfontstyle.conf", kFont, "bold"),
        LeavesOut("VisitorFontFamilyLeftOut", "visitorfontstyle.conf", kFont, "family"),
        LeavesOut("TipSoundLeftOut", "tipsetting.conf@user", kTips, "voiceType"),
        LeavesOut("ColleagueLeftOut", "contactfilter.conf", "alpha\nbeta", "alpha"),
        ReadsOtherwise("AccountStateOtherwise", "locSetting.conf", kAccounts, "state"),
        ReadsOtherwise("ChatSettingOtherwise", "chatsetting.conf", "{\"sort\": \"2\"}", "sort"),
        ReadsOtherwise("FontColourOtherwise", "userfontstyle.conf", kFont, "colorName"),
        ReadsOtherwise("TipKindOtherwise", "tipsetting.conf@user", kTips, "type")),
    BrokenReaderName);

} // namespace
