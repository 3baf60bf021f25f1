#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>

class DbUiPersonalConfigServiceImpl;
class DbUiSystemConfigServiceImpl;

// Every settings file reader: the program's own files, the machine-local
// accounts, each agent's files, the phrase file and the colleague filter.
// Beyond not crashing, what a store read of a file it also writes is what it
// writes again: the file written from what was read, read into fresh stores
// and written once more, comes out the same. And every value a file in the
// store's own form gives, within the reader's rules, is the one written
// again: such a file is made of the input's lines, its values other than
// what a store that read nothing writes, so that a reader that leaves a field
// out is caught.
namespace SettingsChecks {

// The stores a file is read into, fresh for each reading.
struct Stores;

using StoreStep = std::function<void(Stores& stores, const QString& path)>;

// The store's own form of a file, which a file is made in.
enum class Form
{
    ProgramOwn, // read only: nothing writes it
    Map,        // an object of texts, every member kept
    Font,       // an object of a font's fields
    Tips,       // an array of notification settings
    Filter,     // an object of "1" and "0"
    Accounts,   // the current account and the list of accounts
};

struct Reader
{
    const char* file; // in the program folder, or the agent's folder when perUser
    bool perUser;
    StoreStep read;
    // Writes what was read to the file again; none for the files the
    // programs only read.
    StoreStep write;
    Form form;
    // Members of a Map whose values the reader takes only as whole numbers.
    QStringList numbers;
};

// The readers the checks judge, the data library's.
const QList<Reader>& Readers();
// The file the reader reads, in the checks' folder.
QString PathOf(const Reader& reader);

// An input "<file name>\n<content>", judged by the reader of that file
// (readers in the order of Readers()).
void Check(const QByteArray& input, const QList<Reader>& readers = Readers());

} // namespace SettingsChecks
