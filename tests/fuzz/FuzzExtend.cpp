// The "extend" folder: definition files and the card-item XML they name.
#include "DbUiExtendConfigService.h"
#include "DbUiExtendConfigServiceImpl.h"
#include "FuzzSupport.h"

#include <QDir>
#include <QFile>

namespace {

QString Folder()
{
    return FuzzSupport::Dir() + QStringLiteral("/extend");
}

const QStringList& Names()
{
    static const QStringList names{QStringLiteral("ext.conf"),      QStringLiteral("cardinfo.conf"),
                                   QStringLiteral("carditems.xml"), QStringLiteral("order.conf"),
                                   QStringLiteral("orderdef.json"), QStringLiteral("cardorder.conf"),
                                   QStringLiteral("cardorderdef.json")};
    return names;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzSupport::Init();
    QDir().mkpath(Folder());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const FuzzSupport::NamedInput input = FuzzSupport::Split(FuzzSupport::Bytes(data, size), Names());
    // Card items and field lists are read only through the definitions that name them.
    FuzzSupport::Put(Folder() + QStringLiteral("/cardinfo.conf"), R"({"carditems": "carditems.xml"})");
    FuzzSupport::Put(Folder() + QStringLiteral("/order.conf"), R"({"def": "orderdef.json"})");
    FuzzSupport::Put(Folder() + QStringLiteral("/cardorder.conf"), R"({"def": "cardorderdef.json"})");
    FuzzSupport::Put(Folder() + QLatin1Char('/') + Names().at(input.index), input.content);
    DbUiExtendConfigService service{nullptr};
    service.StoreImpl()->SetExtendDir(Folder());
    service.Init();
    for (const QString& name : Names())
        QFile::remove(Folder() + QLatin1Char('/') + name);
    return 0;
}
