/*
 * Writes a fuzzed file into the extend folder beside fixed definitions, has the reader load the
 * folder, and fails the run if card options are held from XML that XmlNesting::Check does not find
 * Shallow. The folder is the shared state: definitions go in first, then the input, then the
 * reads, and the files are removed at the end.
 */
#include "ExtendChecks.h"

#include "DbUiExtendConfigService.h"
#include "FuzzSupport.h"
#include "UtilsHelper.h"
#include "XmlNesting.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace {

// The position in this list is the index that Split returns, and the cleanup in Check goes through
// the same names.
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
    return ExtendChecks::Folder() + QStringLiteral("/carditems.xml");
}

// The card items the folder holds, read as the client reads them.
void CheckCardItemsRead(const QString& text, const ExtendChecks::Readers& readers)
{
    // Holding no options always passes; the nesting matters only once the reader reports at least
    // one name.
    if (!readers.heldFields(ExtendChecks::Folder(), text).isEmpty() && XmlNesting::Check(text) != XmlNesting::Shallow)
        FuzzSupport::Fail("card options were read from XML the nesting bound refuses");
}

void CheckCardItems(const ExtendChecks::Readers& readers)
{
    const QString text = UtilsHelper::ReadFile(CardItemsPath());
    CheckCardItemsRead(text, readers);
    const int firstTag = text.indexOf(QLatin1Char('>'));
    // Without a '>' there is no tag to nest behind, so only the unchanged text is checked.
    if (firstTag < 0)
        return;
    // One level more than the bound, so the inserted elements alone exceed it whatever surrounds
    // them. With a bound of 3, four <d> and four </d> would go in; being balanced, they leave the
    // nesting of the rest as it was.
    const int levels = XmlNesting::kMaxDepth + 1;
    QString deeper = text;
    deeper.insert(firstTag + 1, QStringLiteral("<d>").repeated(levels) + QStringLiteral("</d>").repeated(levels));
    FuzzSupport::Put(CardItemsPath(), deeper.toUtf8());
    CheckCardItemsRead(deeper, readers);
}

} // namespace

namespace ExtendChecks {

Readers Real()
{
    return {[](const QString& folder, const QString& cardItems) {
        DbUiExtendConfigService service{nullptr};
        service.Init(folder);
        // Takes the name after '<' up to a space, '/', '>', '!' or '?': <item name="a"/> gives
        // item, while </item>, comments and declarations give nothing.
        static const QRegularExpression tag(QStringLiteral("<([^\\s/>!?]+)"));
        QSet<QString> held;
        // Empty card-item text yields no names and so an empty set, but Init has still read the
        // folder.
        for (auto it = tag.globalMatch(cardItems); it.hasNext();) {
            const QString name = it.next().captured(1);
            if (service.IsCardInfoExtByKey(name))
                held.insert(name);
        }
        return held;
    }};
}

QString Folder()
{
    return FuzzSupport::Dir() + QStringLiteral("/extend");
}

void Check(const QByteArray& input, const Readers& readers)
{
    QDir().mkpath(Folder());
    const FuzzSupport::NamedInput named = FuzzSupport::Split(input, Names());
    // Card items and field lists are read only through the definitions that name them.
    FuzzSupport::Put(Folder() + QStringLiteral("/cardinfo.conf"), R"({"carditems": "carditems.xml"})");
    FuzzSupport::Put(Folder() + QStringLiteral("/order.conf"), R"({"def": "orderdef.json"})");
    FuzzSupport::Put(Folder() + QStringLiteral("/cardorder.conf"), R"({"def": "cardorderdef.json"})");
    // Comes after the fixed definitions so that an input for one of those files replaces it.
    FuzzSupport::Put(Folder() + QLatin1Char('/') + Names().at(named.index), named.content);
    // With a definition of its own, the card items may come from another file.
    if (Names().at(named.index) == QLatin1String("cardinfo.conf"))
        readers.heldFields(Folder(), QString());
    else
        CheckCardItems(readers);
    // Clears the folder so that the next input does not read files left by this one.
    for (const QString& name : Names())
        QFile::remove(Folder() + QLatin1Char('/') + name);
}

} // namespace ExtendChecks
