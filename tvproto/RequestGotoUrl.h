#pragma once

#include "TvprotoGlobal.h"

#include "IRequest.h"

// "bizrequestgotourl": a web-page window process shows the page at the address.
class TVPROTO_EXPORT RequestGotoUrl : public IRequest
{
    Q_OBJECT
public:
    explicit RequestGotoUrl(QObject* parent = nullptr);

    void SetUrl(const QString& url) { m_url = url; }
    void SetWidth(const QString& width) { m_width = width; }
    void SetHeight(const QString& height) { m_height = height; }

    QString MakeXml() override;
    QString ClassName() override;

private:
    QString m_url;
    QString m_width;
    QString m_height;
};
