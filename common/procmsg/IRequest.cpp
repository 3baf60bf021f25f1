/*
 * Keeps the request id exactly as given, empty until one is set.
 */
#include "IRequest.h"

IRequest::IRequest(QObject* parent)
    : QObject(parent)
{
}

IRequest::~IRequest() = default;

void IRequest::SetReq(const QString& req)
{
    m_req = req;
}

QString IRequest::GetReq() const
{
    return m_req;
}
