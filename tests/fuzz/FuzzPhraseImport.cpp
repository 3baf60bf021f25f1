// The phrase import: the three workbook layouts on rows (one line a row,
// cells split at tabs; the first row is the header) and the client's own
// phrase file, then what follows them: the records prepared for the agent's
// group, stored and saved. Beyond not crashing: what is read stays within the
// phrase bounds, and the saved file reads back as the same tree.
#include "CommonWordLimits.h"
#include "FuzzPhrases.h"
#include "FuzzSupport.h"
#include "UICommonWordImporter.h"
#include "UICommonWordInfo.h"

#include <QFile>

namespace {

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

UICommonWordImporter::Outcome Read(int kind, const QByteArray& content, QList<UICommonWordInfo*>* records)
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

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzSupport::Init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const QStringList kinds{QStringLiteral("swt"), QStringLiteral("kst"), QStringLiteral("ws"),
                                   QStringLiteral("me")};
    const FuzzSupport::NamedInput input = FuzzSupport::Split(FuzzSupport::Bytes(data, size), kinds);
    FuzzPhrases::FreshStore();
    QList<UICommonWordInfo*> records;
    UICommonWordImporter::Outcome outcome = Read(input.index, input.content, &records);
    if (outcome != UICommonWordImporter::Read) {
        if (!records.isEmpty())
            FuzzSupport::Fail("records handed out with a refusal");
        return 0;
    }
    if (!CommonWordLimits::Measure(records).Within())
        FuzzSupport::Fail("an import beyond the phrase bounds was read");
    outcome = UICommonWordImporter::PrepareForGroup(&records, QStringLiteral("-1"));
    if (outcome != UICommonWordImporter::Read) {
        qDeleteAll(records);
        return 0;
    }
    UICommonWordImporter::StoreInGroup(records, QStringLiteral("-1"));
    FuzzPhrases::CheckSaveReadsBack();
    return 0;
}
