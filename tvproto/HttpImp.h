#pragma once

#include "TvprotoGlobal.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>

class QNetworkAccessManager;

// One HTTP download through a network access manager that the caller names
// (the web window passes its page's manager, which adds the agent's token
// where it belongs). The answer comes once, later, as S_SourceFinished.
class TVPROTO_EXPORT HttpImp : public QObject
{
    Q_OBJECT
public:
    explicit HttpImp(QObject* parent = nullptr);
    ~HttpImp() override;

    // Not owned; when none is named the download uses a manager of its own.
    void SetNetWorkManager(QNetworkAccessManager* manager);
    void AsyncGetHttpData(const QString& url);

signals:
    void S_SourceFinished(QString code, QString reason, QByteArray body);

private:
    QPointer<QNetworkAccessManager> m_manager;
};
