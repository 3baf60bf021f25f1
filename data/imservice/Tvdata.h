#pragma once

#include "TvdataGlobal.h"

#include <QHash>
#include <QList>
#include <QString>

class Colleague;
class ColleagueGroup;

// Public tables the protocol layer keeps for itself in the data library. The
// lists point to records whose owner the protocol layer decides; copies of
// the holder copy the pointers only.
class TVDATA_EXPORT Tvdata
{
public:
    static Tvdata* GetInstance();

    QHash<QString, QString> m_table1;
    QHash<QString, QString> m_table2;
    QHash<QString, QString> m_table3;
    QHash<QString, QString> m_table4;
    QHash<QString, QString> m_table5;
    QList<ColleagueGroup*> m_colleagueGroupList;
    QList<Colleague*> m_colleagueList;

    static Tvdata m_tvdata;
};
