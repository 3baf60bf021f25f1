/*
 * Keeps an address and headers until Get hands them to a new HttpFetch, whose result is passed on
 * as S_SourceFinished. The named command values stay local and are not sent.
 */
#include "HttpCmd.h"

#include "engine/HttpFetch.h"

HttpCmd::HttpCmd(QObject* parent)
    : QObject(parent)
{
}

HttpCmd::~HttpCmd() = default;

void HttpCmd::AddCmdData(const QString& key, const QString& value)
{
    m_cmdData.insert(key, value);
}

QString HttpCmd::GetCmdDataByKey(const QString& key) const
{
    return m_cmdData.value(key);
}

void HttpCmd::SetHeader(const QString& name, const QString& value)
{
    m_headers.insert(name, value);
}

void HttpCmd::Uri(const QString& uri)
{
    m_uri = uri;
}

void HttpCmd::Get()
{
    HttpFetch* fetch = new HttpFetch(nullptr, this);
    connect(fetch, &HttpFetch::S_Done, this, [this, fetch](QString code, QString reason, QByteArray body) {
        // Deleted later, because the fetch is still emitting its signal here.
        fetch->deleteLater();
        emit S_SourceFinished(code, reason, body);
    });
    fetch->Start(m_uri, m_headers);
}
