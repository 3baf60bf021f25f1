#pragma once

#include "FuzzPhrases.h"
#include "UICommonWordImporter.h"

#include <QByteArray>

#include <functional>

// The phrase import: the three workbook layouts on rows (one line a row,
// cells split at tabs; the first row is the header) and the client's own
// phrase file, then what follows them: the records prepared for the agent's
// group, stored and saved. Beyond not crashing: a refusal hands out no
// records, what is read stays within the phrase bounds, and the saved file
// reads back as the same tree.
namespace PhraseImportChecks {

// The readers the checks judge; Real() gives the client's.
struct Readers
{
    // Reads the content as the import of that kind: 0 to 2 the workbook
    // layouts (swt, kst, ws), 3 the client's own phrase file.
    std::function<UICommonWordImporter::Outcome(int kind, const QByteArray& content, QList<UICommonWordInfo*>* records)>
        import;
    FuzzPhrases::File file;
};
Readers Real();

// An input "<kind>\n<content>", kind swt, kst, ws or me.
void Check(const QByteArray& input, const Readers& readers = Real());

} // namespace PhraseImportChecks
