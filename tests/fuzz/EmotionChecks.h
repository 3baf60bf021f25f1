#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>

// "emotion.conf" beside the programs. Beyond not crashing, the table is what
// the file holds: each record under its own key, and a table written in the
// file's form reads back as that table: the table read from the input, and
// one made of the input's lines (key, picture and tip in turn), so that a
// reader that leaves a field out is caught.
namespace EmotionChecks {

// A record of the table, as filed under a key.
struct Filed
{
    QString under;
    bool present = true;
    QString key;
    QString iconName;
    QString tip;
};

// The reader the checks judge; Real() gives the data library's.
struct Readers
{
    // The table read from "emotion.conf" of the program folder.
    std::function<QList<Filed>(const QString& programDir)> table;
};
Readers Real();

void Check(const QByteArray& input, const Readers& readers = Real());

} // namespace EmotionChecks
