#pragma once

#include <QString>

// One summary tag as the tag picker and its list show it.
struct SummaryTagItem
{
    QString Id;
    QString SortIndex;
    QString Content;
    QString Type;
    QString Color;
    QString Title;
};
