#include "IResponse.h"

#include <cstdio>

IResponse::IResponse(QObject* parent)
    : QObject(parent)
{
}

IResponse::~IResponse() = default;

void IResponse::Execute(const QString& text)
{
    QByteArray line = text.toUtf8();
    line.append('\n');
    // fwrite, never printf: the text is data, not a format.
    std::fwrite(line.constData(), 1, static_cast<size_t>(line.size()), stdout);
    std::fflush(stdout);
}

void IResponse::SetReq(const QString& req)
{
    m_req = req;
}

QString IResponse::GetReq() const
{
    return m_req;
}
