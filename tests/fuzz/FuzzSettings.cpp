// Every settings file reader: the program's own files, the machine-local
// accounts, each agent's files, the phrase file and the colleague filter.
// Beyond not crashing, what a store read of a file it also writes is what it
// writes again: the file written from what was read, read into fresh stores
// and written once more, comes out the same.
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
#include "UICommonWordInfo.h"

#include <QDir>
#include <QFile>

#include <functional>

namespace {

const char kUser[] = "fuzz";

// The stores a file is read into, fresh for each reading.
struct Stores
{
    Stores()
    {
        system.StoreImpl()->SetProgramDir(FuzzSupport::Dir());
        personal.CurrentUserId(QLatin1String(kUser));
    }
    DbUiSystemConfigServiceImpl* System() const { return system.StoreImpl(); }
    DbUiPersonalConfigServiceImpl* Personal() const { return personal.StoreImpl(); }

    DbUiSystemConfigService system{nullptr};
    DbUiPersonalConfigService personal{nullptr};
    QMap<QString, bool> contactFilter;
};

using StoreStep = std::function<void(Stores& stores, const QString& path)>;

struct Reader
{
    const char* file; // in the program folder, or the agent's folder when perUser
    bool perUser;
    StoreStep read;
    // Writes what was read to the file again; none for the files the
    // programs only read.
    StoreStep write;
};

const QList<Reader>& Readers()
{
    static const QList<Reader> readers{
        {"system.conf", false, [](Stores& s, const QString&) { s.System()->LoadSystemConfig(); }, nullptr},
        {"tipsetting.conf", false, [](Stores& s, const QString&) { s.System()->LoadDefaultSystemTipSetting(); },
         nullptr},
        {"engines.conf", false, [](Stores& s, const QString&) { s.System()->LoadEngineData(); }, nullptr},
        {"locSetting.conf", false, [](Stores& s, const QString&) { s.System()->LoadLocalConfig(); },
         [](Stores& s, const QString&) { s.System()->SaveAccountLocConfig(); }},
        {"userothersetting.conf", true, [](Stores& s, const QString&) { s.Personal()->LoadOtherSetting(); },
         [](Stores& s, const QString&) { s.Personal()->SaveOtherSetting(); }},
        {"chatsetting.conf", true, [](Stores& s, const QString&) { s.Personal()->LoadChatSetting(); },
         [](Stores& s, const QString&) { s.Personal()->SetChatSetting(*s.Personal()->GetChatSetting()); }},
        {"MonitorVisitorFilterSetting.conf", true,
         [](Stores& s, const QString&) { s.Personal()->LoadMonitorVisitorFilterSetting(); },
         [](Stores& s, const QString&) {
             s.Personal()->SetMonitorVisitorFilterSetting(*s.Personal()->GetMonitorVisitorFilterSetting());
         }},
        {"MonitorChatFilterSetting.conf", true,
         [](Stores& s, const QString&) { s.Personal()->LoadMonitorChatFilterSetting(); },
         [](Stores& s, const QString&) {
             s.Personal()->SetMonitorChatFilterSetting(*s.Personal()->GetMonitorChatFilterSetting());
         }},
        {"MonitorCustomerFilterSetting.conf", true,
         [](Stores& s, const QString&) { s.Personal()->LoadMonitorCustomerFilterSetting(); },
         [](Stores& s, const QString&) {
             s.Personal()->SetMonitorCustomerFilterSetting(*s.Personal()->GetMonitorCustomerFilterSetting());
         }},
        {"userfontstyle.conf", true, [](Stores& s, const QString&) { s.Personal()->LoadUserFontStyle(); },
         [](Stores& s, const QString&) { s.Personal()->SaveUserFontStyle(); }},
        {"visitorfontstyle.conf", true, [](Stores& s, const QString&) { s.Personal()->LoadVisitorFontStyle(); },
         [](Stores& s, const QString&) { s.Personal()->SaveVisitorFontStyle(); }},
        {"tipsetting.conf@user", true, [](Stores& s, const QString&) { s.Personal()->LoadCustomSystemTipSetting(); },
         [](Stores& s, const QString&) { s.Personal()->SaveCustomSystemTipSetting(); }},
        {"contactfilter.conf", true,
         [](Stores& s, const QString&) { ContactFilterFile::Load(QLatin1String(kUser), s.contactFilter); },
         [](Stores& s, const QString&) { ContactFilterFile::Save(QLatin1String(kUser), s.contactFilter); }},
        // The phrase targets check that the phrase file reads back.
        {"commonword.conf", true,
         [](Stores&, const QString& path) {
             ConstructionData factory;
             QList<UICommonWordInfo*> nodes;
             DbUiService::GetInstance()->CommonWordService()->InitCommonWordByFileName(
                 path, QStringLiteral("UICOMMONWORDINFO-LIST"), &factory, &nodes);
             qDeleteAll(nodes);
         },
         nullptr},
    };
    return readers;
}

QStringList Names()
{
    QStringList names;
    for (const Reader& reader : Readers())
        names << QString::fromLatin1(reader.file);
    return names;
}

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
    reader.write(stores, path);
    return ReadAll(path);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzSupport::Init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const QStringList names = Names();
    const FuzzSupport::NamedInput input = FuzzSupport::Split(FuzzSupport::Bytes(data, size), names);
    const Reader& reader = Readers().at(input.index);
    const QString file = QString::fromLatin1(reader.file).section(QLatin1Char('@'), 0, 0);
    const QString folder = reader.file == QLatin1String("locSetting.conf")
        ? FuzzSupport::Dir() + QStringLiteral("/appdata/TOVIRAIM")
        : reader.perUser ? FuzzSupport::Dir() + QStringLiteral("/appdata/TOVIRAIM/") + QLatin1String(kUser)
                         : FuzzSupport::Dir();
    QDir().mkpath(folder);
    const QString path = folder + QLatin1Char('/') + file;
    FuzzSupport::Put(path, input.content);
    if (!reader.write) {
        Stores stores;
        reader.read(stores, path);
        return 0;
    }
    const QByteArray written = WrittenAgain(reader, path);
    if (WrittenAgain(reader, path) != written)
        FuzzSupport::Fail("a settings file written from what was read of it reads as something else");
    return 0;
}
