#pragma once

#include <QMap>
#include <QObject>
#include <QString>

// Base of every view record a model hands to its panels. Values without a
// field of their own live in a map whose keys are stored lower-cased, so a
// reader need not know the spelling the writer used.
class MBaseData : public QObject
{
    Q_OBJECT
public:
    MBaseData();
    // A copy starts with an empty map; records that carry their values over
    // do it explicitly through GetValueMap/SetValueMap.
    MBaseData(const MBaseData& other);
    MBaseData& operator=(const MBaseData&) = delete;
    ~MBaseData() override;

    void SetValueByKey(const QString& key, const QString& value);
    QString GetValueByKey(const QString& key) const;
    QMap<QString, QString> GetValueMap() const;
    // Keys are lower-cased on the way in, like every other write.
    void SetValueMap(const QMap<QString, QString>& values);

private:
    QMap<QString, QString> m_valueMap;
};
