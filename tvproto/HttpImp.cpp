/*
 * Starts a separate HttpFetch for each download and passes its result on as S_SourceFinished.
 */
#include "HttpImp.h"

#include "engine/HttpFetch.h"

#include <QNetworkAccessManager>

HttpImp::HttpImp(QObject* parent)
    : QObject(parent)
{
}

HttpImp::~HttpImp() = default;

void HttpImp::SetNetWorkManager(QNetworkAccessManager* manager)
{
    m_manager = manager;
}

void HttpImp::AsyncGetHttpData(const QString& url)
{
    // The guarded pointer reads as null if the manager has been deleted, just as when none was
    // named.
    HttpFetch* fetch = new HttpFetch(m_manager.data(), this);
    connect(fetch, &HttpFetch::S_Done, this, [this, fetch](QString code, QString reason, QByteArray body) {
        fetch->deleteLater();
        emit S_SourceFinished(code, reason, body);
    });
    fetch->Start(url, {});
}
