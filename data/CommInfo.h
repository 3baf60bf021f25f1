#pragma once

#include "TvdataGlobal.h"

#include <QMap>
#include <QMetaType>
#include <QString>

// An ordered map of text attributes under the server's own field names: the
// carrier of nearly every record the protocol layer receives. A value: copies
// are independent of their source.
class TVDATA_EXPORT CommInfo
{
public:
    CommInfo() = default;
    CommInfo(const CommInfo& other) = default;
    explicit CommInfo(const CommInfo* other); // other must not be null
    ~CommInfo() = default;
    CommInfo& operator=(const CommInfo& other) = default;

    // Inserts every pair, overwriting keys already present.
    void AddCommInfo(const QMap<QString, QString>& values);
    int GetInfoSize() const;
    // Empty text for an absent key; never inserts.
    QString GetValueByKey(const QString& key) const;
    void SetValueByKey(const QString& key, const QString& value);
    QMap<QString, QString> InfoMap() const;

private:
    QMap<QString, QString> m_info;
};

Q_DECLARE_METATYPE(CommInfo)
