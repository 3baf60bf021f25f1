/*
 * Runs one fuzz input through the phrase import and on into the phrase store. The kind that Split
 * finds picks a row parser or the file reader, and its outcome decides how far the input goes:
 * refused, measured against the bounds, prepared for group "-1", then stored and saved. The
 * records are deleted here on the paths that end before StoreInGroup, and not after it.
 */
#include "PhraseImportChecks.h"

#include "CommonWordLimits.h"
#include "FuzzSupport.h"
#include "UICommonWordInfo.h"

namespace {

// An empty cell is left out but still counts as a column, so "a\t\tb" fills keys 0 and 2. An empty
// line gives an empty row, which keeps row numbers equal to line numbers.
QList<ExcelHelper::Row> Rows(const QByteArray& content)
{
    QList<ExcelHelper::Row> rows;
    for (const QByteArray& line : content.split('\n')) {
        ExcelHelper::Row row;
        const QList<QByteArray> cells = line.split('\t');
        for (int c = 0; c < cells.size(); ++c) {
            if (!cells.at(c).isEmpty())
                row.insert(c, QString::fromUtf8(cells.at(c)));
        }
        rows.append(row);
    }
    return rows;
}

UICommonWordImporter::Outcome Import(int kind, const QByteArray& content, QList<UICommonWordInfo*>* records)
{
    switch (kind) {
    case 0:
        return UICommonWordImporter::ParseSwtRows(Rows(content), records);
    case 1:
        return UICommonWordImporter::ParseKstRows(Rows(content), records);
    case 2:
        return UICommonWordImporter::ParseWsRows(Rows(content), records);
    default: {
        const QString path = FuzzSupport::Dir() + QStringLiteral("/import.conf");
        FuzzSupport::Put(path, content);
        return UICommonWordImporter::ReadFile(path, QStringLiteral("me"), records);
    }
    }
}

} // namespace

namespace PhraseImportChecks {

Readers Real()
{
    return {&Import, FuzzPhrases::RealFile()};
}

void Check(const QByteArray& input, const Readers& readers)
{
    // The position in this list is the kind number Import switches on, so both must change
    // together.
    static const QStringList kinds{QStringLiteral("swt"), QStringLiteral("kst"), QStringLiteral("ws"),
                                   QStringLiteral("me")};
    const FuzzSupport::NamedInput named = FuzzSupport::Split(input, kinds);
    FuzzPhrases::FreshStore();
    QList<UICommonWordInfo*> records;
    UICommonWordImporter::Outcome outcome = readers.import(named.index, named.content, &records);
    if (outcome != UICommonWordImporter::Read) {
        // Deleted before Fail is called, so the records are not left behind if Fail does not
        // return.
        if (!records.isEmpty()) {
            qDeleteAll(records);
            FuzzSupport::Fail("records handed out with a refusal");
        }
        return;
    }
    if (!CommonWordLimits::Measure(records).Within()) {
        qDeleteAll(records);
        FuzzSupport::Fail("an import beyond the phrase bounds was read");
    }
    outcome = UICommonWordImporter::PrepareForGroup(&records, QStringLiteral("-1"));
    if (outcome != UICommonWordImporter::Read) {
        qDeleteAll(records);
        return;
    }
    UICommonWordImporter::StoreInGroup(records, QStringLiteral("-1"));
    FuzzPhrases::CheckSaveReadsBack(readers.file);
}

} // namespace PhraseImportChecks
