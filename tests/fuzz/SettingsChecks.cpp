/*
 * Runs one fuzz input as the content of a settings file through the store that owns the file.
 * Split picks an entry of Readers(), PathOf gives the place, and fresh Stores load what was put
 * there. An entry without a writer ends after that. The others are loaded and saved twice, which
 * must give the same bytes; then a file built from the input's words in the store's own form must
 * come back with its values kept. The steps share one path and overwrite it, so their order
 * matters.
 */
#include "SettingsChecks.h"

#include "CommInfo.h"
#include "ConstructionData.h"
#include "ContactFilterFile.h"
#include "DbUiCommonWordService.h"
#include "DbUiPersonalConfigService.h"
#include "DbUiPersonalConfigServiceImpl.h"
#include "DbUiService.h"
#include "DbUiSystemConfigService.h"
#include "DbUiSystemConfigServiceImpl.h"
#include "FuzzSupport.h"
#include "JsonHelper.h"
#include "UICommonWordInfo.h"
#include "UtilsHelper.h"

#include <QDir>
#include <QFile>

#include <json/value.h>
#include <json/writer.h>

#include <string>

namespace SettingsChecks {

// The services for one load or save. They are made anew each time, so a value can pass from one
// reading to the next only through the file, not through memory.
struct Stores
{
    Stores()
    {
        // Must be the same name as kUser, since PathOf puts the per-user files in the folder of
        // that name.
        personal.CurrentUserId(QStringLiteral("fuzz"));
    }
    DbUiSystemConfigServiceImpl* System() const { return system.StoreImpl(); }
    DbUiPersonalConfigServiceImpl* Personal() const { return personal.StoreImpl(); }

    DbUiSystemConfigService system{nullptr};
    DbUiPersonalConfigService personal{nullptr};
    // ContactFilterFile is called with a map rather than through a service, so the map is kept
    // here between Load and Save.
    QMap<QString, bool> contactFilter;
};

} // namespace SettingsChecks

namespace {

using SettingsChecks::Form;
using SettingsChecks::Reader;
using SettingsChecks::Stores;

const char kUser[] = "fuzz";

// A file that is missing or cannot be opened gives empty bytes, the same as an empty file.
QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// What the reader makes of the file, written again by its store.
QByteArray WrittenAgain(const Reader& reader, const QString& path)
{
    Stores stores;
    reader.read(stores, path);
    // Saves over the file just read, so a second call reads this call's output instead of the
    // input.
    reader.write(stores, path);
    return ReadAll(path);
}

// What a store that read nothing writes: the values a reader that left a
// field out would keep.
Json::Value Untouched(const Reader& reader, const QString& path)
{
    // Removed first, so that a store that writes nothing leaves no file, rather than the input's
    // content being taken for its defaults.
    QFile::remove(path);
    Stores stores;
    reader.write(stores, path);
    Json::Value written;
    JsonHelper::ParseBytes(ReadAll(path), written);
    return written;
}

// Built with its length, so a zero character inside the text does not cut it short.
std::string Utf8(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    return std::string(bytes.constData(), size_t(bytes.size()));
}

QString Text(const Json::Value& value)
{
    QString text;
    JsonHelper::ValueToText(value, &text);
    return text;
}

// The input's lines in turn, as texts a file may hold.
class Words
{
public:
    // split gives at least one line even for empty input, so the modulo in Next has no zero to
    // divide by.
    explicit Words(const QByteArray& input)
        : m_lines(QString::fromUtf8(input).split(QLatin1Char('\n')))
    {
    }

    // Never empty, and never other.
    QString Next(const QString& other = QString())
    {
        // Starts over when the lines run out: "a\nb" gives a, b, a and so on.
        QString word = m_lines.at(m_next % m_lines.size());
        ++m_next;
        if (word.isEmpty())
            word = QStringLiteral("w%1").arg(m_next);
        // Lengthening makes it differ: if "x" is the value to avoid, the result is "x+".
        while (word == other)
            word += QLatin1Char('+');
        return word;
    }

    // A whole number from 1 to most, other than other.
    QString Number(int most, const QString& other)
    {
        // The number comes from the length of the next word: "abc" gives 4, or 5 if 4 is the one
        // to avoid. At the top it wraps to 1, so it stays in range; most must be above 1 for the
        // two to differ.
        int number = 1 + Next().size() % most;
        if (QString::number(number) == other)
            number = number % most + 1;
        return QString::number(number);
    }

private:
    const QStringList m_lines;
    int m_next = 0;
};

// The store's members, then a few of the input's, each with a value other
// than the untouched store's.
Json::Value MadeMap(const Json::Value& untouched, const QStringList& numbers, Words& words)
{
    Json::Value made(Json::objectValue);
    QStringList keys;
    if (untouched.isObject()) {
        for (const std::string& key : untouched.getMemberNames())
            keys << QString::fromStdString(key);
    }
    // Three names of the input's own, so the store must also keep members it does not know. One
    // may repeat a key already listed; the later value then replaces the earlier, and only that
    // one is expected back.
    for (int i = 0; i < 3; ++i)
        keys << words.Next();
    for (const QString& key : keys) {
        // untouched is const, so looking up a name it lacks gives null and adds nothing.
        const QString before = Text(untouched[Utf8(key)]);
        // A value equal to the store's default would pass even if the reader skipped the member,
        // so each is made to differ. Members listed in numbers get 1 to 100000, since the reader
        // would repair arbitrary text there.
        made[Utf8(key)] = Utf8(numbers.contains(key) ? words.Number(100000, before) : words.Next(before));
    }
    return made;
}

// A font's fields, each other than the untouched store's.
Json::Value MadeFont(const Json::Value& untouched, Words& words)
{
    Json::Value made(Json::objectValue);
    // Flips the default: "1" becomes "0", and whatever else is there becomes "1".
    for (const char* flag : {"bold", "underline", "italic"})
        made[flag] = Text(untouched[flag]) == QLatin1String("1") ? "0" : "1";
    made["size"] = Utf8(words.Number(200, Text(untouched["size"])));
    made["colorName"] = Utf8(words.Next(Text(untouched["colorName"])));
    made["family"] = Utf8(words.Next(Text(untouched["family"])));
    return made;
}

// Two notification settings, one with every switch on and one with every one off.
Json::Value MadeTips(Words& words)
{
    Json::Value made(Json::arrayValue);
    // Having both settings catches a reader that leaves a switch at either value.
    for (const char* on : {"1", "0"}) {
        Json::Value tip(Json::objectValue);
        for (const char* text : {"type", "voiceType", "voiceFileName"})
            tip[text] = Utf8(words.Next());
        for (const char* flag : {"isEnable", "isBubbleTip", "isShowMainWndTip"})
            tip[flag] = on;
        made.append(tip);
    }
    return made;
}

Json::Value MadeFilter(Words& words)
{
    // Words may repeat: from the single line "x" all three keys are the same, and only the last
    // "1" remains to be checked.
    Json::Value made(Json::objectValue);
    for (const char* on : {"1", "0", "1"})
        made[Utf8(words.Next())] = on;
    return made;
}

// The current account first in the list, and two others, their names apart;
// no password and no idle minutes, which have rules of their own.
Json::Value MadeAccounts(Words& words)
{
    Json::Value list(Json::arrayValue);
    // The prefixes keep the user names apart when the words are equal: "x" gives a0-x, a1-x and
    // a2-x.
    for (const char* prefix : {"a0-", "a1-", "a2-"}) {
        Json::Value account(Json::objectValue);
        for (int i = 0; i < 2; ++i) {
            QString key = words.Next();
            // A word that hits one of these names is lengthened, so "password" becomes "password+"
            // and is kept as an ordinary member.
            while (key == QLatin1String("username") || key == QLatin1String("password")
                   || key == QLatin1String("autoleavestate"))
                key += QLatin1Char('+');
            account[Utf8(key)] = Utf8(words.Next());
        }
        account["username"] = Utf8(QLatin1String(prefix) + words.Next());
        list.append(account);
    }
    Json::Value made(Json::objectValue);
    // A copy of the first entry, so the current account and the list agree on it.
    made["currentaccount"] = list[0];
    made["accountlist"] = list;
    return made;
}

Json::Value Made(const Reader& reader, const Json::Value& untouched, const QByteArray& input)
{
    // One Words serves the whole build, so the values draw on the input's lines in sequence
    // instead of each starting at the first.
    Words words(input);
    switch (reader.form) {
    case Form::Map:
        return MadeMap(untouched, reader.numbers, words);
    case Form::Font:
        return MadeFont(untouched, words);
    case Form::Tips:
        return MadeTips(words);
    case Form::Filter:
        return MadeFilter(words);
    case Form::Accounts:
        return MadeAccounts(words);
    case Form::ProgramOwn:
        // In Readers() these entries have no writer, so Check returns before a file would be made
        // for them.
        break;
    }
    return Json::Value();
}

// Every member and element made holds is in written, with its value.
bool Holds(const Json::Value& written, const Json::Value& made)
{
    // Objects may hold more than was made, as a store adds members of its own: {"a":"1","b":"2"}
    // holds {"a":"1"}. Arrays must match in length and order, and plain values in type as well, so
    // the text "1" is not the number 1.
    if (made.isObject()) {
        if (!written.isObject())
            return false;
        for (auto it = made.begin(); it != made.end(); ++it) {
            const char* end = nullptr;
            const char* name = it.memberName(&end);
            // Looked up by both ends of the name, so a key with a zero character inside is found
            // whole.
            const Json::Value* value = written.find(name, end);
            if (!value || !Holds(*value, *it))
                return false;
        }
        return true;
    }
    if (made.isArray()) {
        if (!written.isArray() || written.size() != made.size())
            return false;
        for (Json::ArrayIndex i = 0; i < made.size(); ++i) {
            if (!Holds(written[i], made[i]))
                return false;
        }
        return true;
    }
    return written == made;
}

void CheckWrittenAgain(const Reader& reader, const QString& path, const QByteArray& input)
{
    // Untouched removes the file and writes its own, so it has to run before the made file is put
    // there.
    const Json::Value made = Made(reader, Untouched(reader, path), input);
    Json::StreamWriterBuilder builder;
    builder["emitUTF8"] = true;
    FuzzSupport::Put(path, QByteArray::fromStdString(Json::writeString(builder, made)));
    Json::Value written;
    JsonHelper::ParseBytes(WrittenAgain(reader, path), written);
    if (!Holds(written, made))
        FuzzSupport::Fail("a value a file in the store's own form gives is not written again");
}

QStringList Names(const QList<Reader>& readers)
{
    // Keeps the order of readers, so the index Split returns fits both lists.
    QStringList names;
    for (const Reader& reader : readers)
        names << QString::fromLatin1(reader.file);
    return names;
}

} // namespace

namespace SettingsChecks {

const QList<Reader>& Readers()
{
    // An entry gives the file's name, whether it lies in the user's folder, how to load and save
    // it, the form CheckWrittenAgain builds, and the members that take numbers. A null save means
    // the file is only loaded. The "@user" ending tells the two tipsetting.conf entries apart in
    // the input; PathOf cuts it off.
    static const QList<Reader> readers{
        {"system.conf", false, [](Stores& s, const QString&) { s.System()->LoadSystemConfig(FuzzSupport::Dir()); }, nullptr,
         Form::ProgramOwn, {}},
        {"tipsetting.conf", false, [](Stores& s, const QString&) { s.System()->LoadDefaultSystemTipSetting(FuzzSupport::Dir()); },
         nullptr, Form::ProgramOwn, {}},
        {"engines.conf", false, [](Stores& s, const QString&) { s.System()->LoadEngineData(FuzzSupport::Dir()); }, nullptr,
         Form::ProgramOwn, {}},
        {"locSetting.conf", false, [](Stores& s, const QString&) { s.System()->LoadLocalConfig(); },
         [](Stores& s, const QString&) { s.System()->SaveAccountLocConfig(); }, Form::Accounts, {}},
        // The reader repairs these numbers, and takes the version from "subversion".
        {"userothersetting.conf", true, [](Stores& s, const QString&) { s.Personal()->LoadOtherSetting(); },
         [](Stores& s, const QString&) { s.Personal()->SaveOtherSetting(); }, Form::Map,
         {"seieldnums", "autoclosechattime", "queuetimetip", "monitorvisitornumber", "chatautoclear", "subversion"}},
        {"chatsetting.conf", true, [](Stores& s, const QString&) { s.Personal()->LoadChatSetting(); },
         [](Stores& s, const QString&) { s.Personal()->SetChatSetting(*s.Personal()->GetChatSetting()); }, Form::Map,
         {}},
        {"MonitorVisitorFilterSetting.conf", true,
         [](Stores& s, const QString&) { s.Personal()->LoadMonitorVisitorFilterSetting(); },
         [](Stores& s, const QString&) {
             // The setter does the saving for this entry, so it is handed the setting that was
             // just loaded.
             s.Personal()->SetMonitorVisitorFilterSetting(*s.Personal()->GetMonitorVisitorFilterSetting());
         },
         Form::Map, {}},
        {"MonitorChatFilterSetting.conf", true,
         [](Stores& s, const QString&) { s.Personal()->LoadMonitorChatFilterSetting(); },
         [](Stores& s, const QString&) {
             s.Personal()->SetMonitorChatFilterSetting(*s.Personal()->GetMonitorChatFilterSetting());
         },
         Form::Map, {}},
        {"MonitorCustomerFilterSetting.conf", true,
         [](Stores& s, const QString&) { s.Personal()->LoadMonitorCustomerFilterSetting(); },
         [](Stores& s, const QString&) {
             s.Personal()->SetMonitorCustomerFilterSetting(*s.Personal()->GetMonitorCustomerFilterSetting());
         },
         Form::Map, {}},
        {"userfontstyle.conf", true, [](Stores& s, const QString&) { s.Personal()->LoadUserFontStyle(); },
         [](Stores& s, const QString&) { s.Personal()->SaveUserFontStyle(); }, Form::Font, {}},
        {"visitorfontstyle.conf", true, [](Stores& s, const QString&) { s.Personal()->LoadVisitorFontStyle(); },
         [](Stores& s, const QString&) { s.Personal()->SaveVisitorFontStyle(); }, Form::Font, {}},
        {"tipsetting.conf@user", true, [](Stores& s, const QString&) { s.Personal()->LoadCustomSystemTipSetting(); },
         [](Stores& s, const QString&) { s.Personal()->SaveCustomSystemTipSetting(); }, Form::Tips, {}},
        {"contactfilter.conf", true,
         [](Stores& s, const QString&) { ContactFilterFile::Load(QLatin1String(kUser), s.contactFilter); },
         [](Stores& s, const QString&) { ContactFilterFile::Save(QLatin1String(kUser), s.contactFilter); },
         Form::Filter, {}},
        // The phrase targets check that the phrase file reads back.
        {"commonword.conf", true,
         [](Stores&, const QString& path) {
             // This entry goes through the shared phrase service and leaves Stores unused. The
             // nodes it gets back are deleted here, so none stay behind for the next input.
             ConstructionData factory;
             QList<UICommonWordInfo*> nodes;
             DbUiService::GetInstance()->CommonWordService()->InitCommonWordByFileName(
                 path, QStringLiteral("UICOMMONWORDINFO-LIST"), &factory, &nodes);
             qDeleteAll(nodes);
         },
         nullptr, Form::ProgramOwn, {}},
    };
    return readers;
}

QString PathOf(const Reader& reader)
{
    // "tipsetting.conf@user" becomes "tipsetting.conf"; a name without '@' stays whole.
    const QString file = QString::fromLatin1(reader.file).section(QLatin1Char('@'), 0, 0);
    // Not a per-user file, yet it lies in the application's data folder instead of the top one, so
    // it is picked by name before perUser is asked.
    const QString folder = file == QLatin1String("locSetting.conf")
        ? FuzzSupport::Dir() + QStringLiteral("/appdata/TOVIRAIM")
        : reader.perUser ? FuzzSupport::Dir() + QStringLiteral("/appdata/TOVIRAIM/") + QLatin1String(kUser)
                         : FuzzSupport::Dir();
    // The folder must exist before a file can be created in it; mkpath does nothing if it is
    // there.
    QDir().mkpath(folder);
    return folder + QLatin1Char('/') + file;
}

void Check(const QByteArray& input, const QList<Reader>& readers)
{
    const FuzzSupport::NamedInput named = FuzzSupport::Split(input, Names(readers));
    const Reader& reader = readers.at(named.index);
    const QString path = PathOf(reader);
    FuzzSupport::Put(path, named.content);
    if (!reader.write) {
        Stores stores;
        reader.read(stores, path);
        return;
    }
    // The first result is not compared with the input, since a store may drop or repair what it
    // reads. Once written in its own form, a second round must change nothing.
    const QByteArray written = WrittenAgain(reader, path);
    if (WrittenAgain(reader, path) != written)
        FuzzSupport::Fail("a settings file written from what was read of it reads as something else");
    // Takes the words from the input itself, as the file at path has been overwritten by now.
    CheckWrittenAgain(reader, path, named.content);
}

} // namespace SettingsChecks
