/*
 * Builds the "bizresponse" XML text from a state code and a reason that the setters store
 * beforehand, with the request's name taken from the base class through GetReq.
 */
#include "ResponseSimple.h"

#include <QDomDocument>

ResponseSimple::ResponseSimple(QObject* parent)
    : IResponse(parent)
{
}

QString ResponseSimple::ClassName()
{
    return QStringLiteral("ResponseSimple");
}

QString ResponseSimple::MakeXml()
{
    QDomDocument doc;
    QDomElement root = doc.createElement(QStringLiteral("bizresponse"));
    root.setAttribute(QStringLiteral("req"), GetReq());
    doc.appendChild(root);

    QDomElement code = doc.createElement(QStringLiteral("statecode"));
    // Values go in as text nodes, so toString escapes markup characters: a reason of "a<b" is
    // written as "a&lt;b" and cannot break the document.
    code.appendChild(doc.createTextNode(QString::number(m_stateCode)));
    root.appendChild(code);

    QDomElement reason = doc.createElement(QStringLiteral("reason"));
    reason.appendChild(doc.createTextNode(m_reason));
    root.appendChild(reason);
    return doc.toString(1);
}

void ResponseSimple::SetStateCode(int code)
{
    m_stateCode = code;
}

int ResponseSimple::GetStateCode() const
{
    return m_stateCode;
}

void ResponseSimple::SetReason(const QString& reason)
{
    m_reason = reason;
}

QString ResponseSimple::GetReason() const
{
    return m_reason;
}
