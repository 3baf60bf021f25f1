#pragma once

// How the tests print string lists in their failure messages; shared by
// the fixtures that need it, so a source reading several of them sees one.

#include <QString>
#include <QStringList>

#include <ostream>

inline void PrintTo(const QStringList& list, std::ostream* os)
{
    *os << "[" << list.join(QStringLiteral(", ")).toStdString() << "]";
}
