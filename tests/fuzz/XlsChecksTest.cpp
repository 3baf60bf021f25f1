// The workbook checks refuse what a broken reader or writer makes of rows.
#include "BrokenReadersTest.h"
#include "SheetRows.h"
#include "XlsChecks.h"

#include <QVector>

namespace {


// One row more than a workbook holds.
QList<ExcelHelper::Row> BeyondAWorkbook()
{
    return QVector<ExcelHelper::Row>(SheetRows::kMaxRows + 1).toList();
}

const BrokenReaderCases<XlsChecks::Readers> SheetCase{&XlsChecks::Real, &XlsChecks::Check};

TV_BROKEN_READERS_SUITE(XlsChecksRefuse)

INSTANTIATE_TEST_SUITE_P(, XlsChecksRefuse,
    ::testing::Values(
        SheetCase("AnswerBeyondAWorkbook", "an answer beyond a workbook was decoded", "TVSHEET 1\nEND\n",
                  [](XlsChecks::Readers& r) {
                      r.decode = [](const QByteArray&, QList<ExcelHelper::Row>* rows) {
                          *rows = BeyondAWorkbook();
                          return true;
                      };
                  }),
        // Rows written without their first cell, read back without it: an
        // answer decoded alike passes; rows made of the input's cells do not.
        SheetCase("CellLeftOut", "decoded rows do not come back the same", "name\ttext\n问候\t您好",
                  [](XlsChecks::Readers& r) {
                      r.encode = [real = r.encode](const QList<ExcelHelper::Row>& rows) {
                          QList<ExcelHelper::Row> fewer = rows;
                          for (ExcelHelper::Row& row : fewer)
                              row.remove(0);
                          return real(fewer);
                      };
                  }),
        SheetCase("HelperRowsBeyondAWorkbook", "the helper's rows go beyond a workbook",
                  QByteArray::fromHex("d0cf11e0a1b11ae1") + QByteArray(64, '\0'),
                  [](XlsChecks::Readers& r) { r.readWorkbook = [](const QString&) { return BeyondAWorkbook(); }; })),
    BrokenReaderName);

} // namespace
