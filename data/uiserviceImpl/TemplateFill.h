#pragma once

#include "TvdataGlobal.h"

#include <QList>
#include <QPair>
#include <QString>

// Fills a post template's placeholders in one pass. Placeholders are taken in
// the order they were added, each matching only template text: a value put
// in earlier is never searched again, so a visitor's text holding a
// placeholder stays as written.
class TVDATA_EXPORT TemplateFill
{
public:
    // An empty placeholder is ignored.
    void Add(const QString& placeholder, const QString& value);
    QString Apply(const QString& text) const;

private:
    QList<QPair<QString, QString>> m_values;
};
