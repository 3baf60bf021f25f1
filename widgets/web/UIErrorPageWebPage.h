#pragma once

#include <QUrl>
#include <QWebPage>

class QWebView;

// A web page whose failed loads show a page of ours: what went wrong and the
// address without its query. A page address may carry the agent's token
// ("check="), and no failed page shows it.
class UIErrorPageWebPage : public QWebPage
{
    Q_OBJECT
public:
    explicit UIErrorPageWebPage(QObject* parent = nullptr);

    // Gives the view such a page; the view keeps the address it was loading.
    static void Install(QWebView* view);

    bool supportsExtension(Extension extension) const override;
    bool extension(Extension extension, const ExtensionOption* option = nullptr,
                   ExtensionReturn* output = nullptr) override;

    // The page shown when url failed with that error.
    static QString ErrorPageHtml(const QUrl& url, ErrorDomain domain, int error);
    // The address as a failed page shows it: scheme, host, port and path.
    static QUrl ShownAddress(const QUrl& url);
    static QString Title();
};
