#pragma once

#include <QMap>
#include <QMetaType>
#include <QString>

// One queued item of log work: the kind ("WriteLog", "WriteProtocolLog",
// "WriteErrorLog"), the formatted record and its parameters ("type").
class HandleData
{
public:
    QString Kind() const { return m_kind; }
    void SetKind(const QString& kind) { m_kind = kind; }
    QString Text() const { return m_text; }
    void SetText(const QString& text) { m_text = text; }
    QString Parameter(const QString& key) const { return m_parameters.value(key); }
    void SetParameter(const QString& key, const QString& value) { m_parameters.insert(key, value); }

private:
    QString m_kind;
    QString m_text;
    QMap<QString, QString> m_parameters;
};

Q_DECLARE_METATYPE(HandleData)
