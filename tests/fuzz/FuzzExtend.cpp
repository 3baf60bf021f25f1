// The "extend" folder: definition files and the card-item XML they name.
// Beyond not crashing, the nesting bound holds on what was read: card
// options come only from a document that the bound's check reads to its end
// within its levels. Each card-item input is tried as it is and with more
// levels than the bound put in after its first tag.
#include "DbUiExtendConfigService.h"
#include "DbUiExtendConfigServiceImpl.h"
#include "FuzzSupport.h"
#include "UtilsHelper.h"
#include "XmlNesting.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>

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

QString CardItemsPath()
{
    return Folder() + QStringLiteral("/carditems.xml");
}

// Reads the folder as the client does; answers the element names of the
// card-item text whose options the store then holds.
QSet<QString> HeldFields(const QString& cardItems)
{
    DbUiExtendConfigService service{nullptr};
    service.StoreImpl()->SetExtendDir(Folder());
    service.Init();
    static const QRegularExpression tag(QStringLiteral("<([^\\s/>!?]+)"));
    QSet<QString> held;
    for (auto it = tag.globalMatch(cardItems); it.hasNext();) {
        const QString name = it.next().captured(1);
        if (service.IsCardInfoExtByKey(name))
            held.insert(name);
    }
    return held;
}

// The card items the folder holds, read as the client reads them.
void CheckCardItemsRead(const QString& text)
{
    if (!HeldFields(text).isEmpty() && XmlNesting::Check(text) != XmlNesting::Shallow)
        FuzzSupport::Fail("card options were read from XML the nesting bound refuses");
}

void CheckCardItems()
{
    const QString text = UtilsHelper::ReadFile(CardItemsPath());
    CheckCardItemsRead(text);
    const int firstTag = text.indexOf(QLatin1Char('>'));
    if (firstTag < 0)
        return;
    const int levels = XmlNesting::kMaxDepth + 1;
    QString deeper = text;
    deeper.insert(firstTag + 1, QStringLiteral("<d>").repeated(levels) + QStringLiteral("</d>").repeated(levels));
    FuzzSupport::Put(CardItemsPath(), deeper.toUtf8());
    CheckCardItemsRead(deeper);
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
    // With a definition of its own, the card items may come from another file.
    if (Names().at(input.index) == QLatin1String("cardinfo.conf"))
        HeldFields(QString());
    else
        CheckCardItems();
    for (const QString& name : Names())
        QFile::remove(Folder() + QLatin1Char('/') + name);
    return 0;
}
