// Every settings file reader: the program's own files, the machine-local
// accounts, each agent's files, the phrase file and the colleague filter.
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

#include <functional>

namespace {

const char kUser[] = "fuzz";

struct Reader
{
    const char* file; // in the program folder, or the agent's folder when perUser
    bool perUser;
    std::function<void(const QString& path)> read;
};

DbUiSystemConfigService* System()
{
    return DbUiService::GetInstance()->SystemConfigService();
}

DbUiPersonalConfigService* Personal()
{
    return DbUiService::GetInstance()->PersonalConfigService();
}

const QList<Reader>& Readers()
{
    static const QList<Reader> readers{
        {"system.conf", false, [](const QString&) { System()->LoadSystemConfig(); }},
        {"tipsetting.conf", false, [](const QString&) { System()->LoadDefaultSystemTipSetting(); }},
        {"engines.conf", false, [](const QString&) { System()->LoadEngineData(); }},
        {"locSetting.conf", false, [](const QString&) { System()->LoadLocalConfig(); }},
        {"userothersetting.conf", true, [](const QString&) { Personal()->LoadOtherSetting(); }},
        {"chatsetting.conf", true, [](const QString&) { Personal()->StoreImpl()->LoadChatSetting(); }},
        {"MonitorVisitorFilterSetting.conf", true, [](const QString&) { Personal()->StoreImpl()->LoadMonitorVisitorFilterSetting(); }},
        {"MonitorChatFilterSetting.conf", true, [](const QString&) { Personal()->StoreImpl()->LoadMonitorChatFilterSetting(); }},
        {"MonitorCustomerFilterSetting.conf", true, [](const QString&) { Personal()->StoreImpl()->LoadMonitorCustomerFilterSetting(); }},
        {"userfontstyle.conf", true, [](const QString&) { Personal()->LoadUserFontStyle(); }},
        {"visitorfontstyle.conf", true, [](const QString&) { Personal()->LoadVisitorFontStyle(); }},
        {"tipsetting.conf@user", true, [](const QString&) { Personal()->LoadCustomSystemTipSetting(); }},
        {"contactfilter.conf", true,
         [](const QString&) {
             QMap<QString, bool> filter;
             ContactFilterFile::Load(QLatin1String(kUser), filter);
         }},
        {"commonword.conf", true,
         [](const QString& path) {
             ConstructionData factory;
             QList<UICommonWordInfo*> nodes;
             DbUiService::GetInstance()->CommonWordService()->InitCommonWordByFileName(
                 path, QStringLiteral("UICOMMONWORDINFO-LIST"), &factory, &nodes);
             qDeleteAll(nodes);
         }},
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

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzSupport::Init();
    System()->StoreImpl()->SetProgramDir(FuzzSupport::Dir());
    Personal()->CurrentUserId(QLatin1String(kUser));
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
    reader.read(path);
    return 0;
}
