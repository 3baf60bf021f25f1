#pragma once

#include "TvprotoGlobal.h"

#include <QByteArray>
#include <QMap>
#include <QObject>
#include <QString>


// One HTTP command: set named values, headers and the address, then Get. The
// answer comes once, later, as S_SourceFinished (code "200" on success, else
// the HTTP status or "0" with the reason). The creator deletes the command
// after its answer.
class TVPROTO_EXPORT HttpCmd : public QObject
{
    Q_OBJECT
public:
    explicit HttpCmd(QObject* parent = nullptr);
    ~HttpCmd() override;

    void AddCmdData(const QString& key, const QString& value);
    QString GetCmdDataByKey(const QString& key) const;
    void SetHeader(const QString& name, const QString& value);
    void Uri(const QString& uri);
    void Get();

signals:
    void S_SourceFinished(QString code, QString reason, QByteArray body);

private:
    QMap<QString, QString> m_cmdData;
    QMap<QString, QString> m_headers;
    QString m_uri;
};
