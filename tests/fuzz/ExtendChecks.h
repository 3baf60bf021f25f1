#pragma once

#include <QByteArray>
#include <QSet>
#include <QString>

#include <functional>

// The "extend" folder: definition files and the card-item XML they name.
// Beyond not crashing, the nesting bound holds on what was read: card
// options come only from a document that the bound's check reads to its end
// within its levels. Each card-item input is tried as it is and with more
// levels than the bound put in after its first tag.
namespace ExtendChecks {

// The reader the checks judge; Real() gives the data library's.
struct Readers
{
    // Reads the folder as the client does; answers the element names of the
    // card-item text whose options the store then holds.
    std::function<QSet<QString>(const QString& folder, const QString& cardItems)> heldFields;
};
Readers Real();

// The folder the definitions are written to.
QString Folder();
// An input "<file name>\n<content>", the file one of the folder's.
void Check(const QByteArray& input, const Readers& readers = Real());

} // namespace ExtendChecks
