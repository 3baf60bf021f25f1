#pragma once

#include <QDesktopServices>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariant>
#include <QWebFrame>
#include <QWebPage>
#include <QWebView>

#include "UIWebView.h"

// Helpers of the chat page tests: page evaluation, the logged-in agent, the
// emotion table and a recorder of addresses handed to the desktop.
namespace ChatPagesTest {

// The engine's own view behind the client's view.
inline QWebView* EngineOf(const UIWebView* view)
{
    return view ? qobject_cast<QWebView*>(view->EngineView()) : nullptr;
}

inline QVariant Js(QWebView* view, const QString& script)
{
    return view->page()->mainFrame()->evaluateJavaScript(script);
}

inline QVariant Js(const UIWebView* view, const QString& script)
{
    return Js(EngineOf(view), script);
}

// Logs the agent in (the session's record) and sets the user information
// store's record; false when the login did not succeed.
bool SetLoggedInAgent(const QString& userId, const QString& realName);
// Emotion table from a fresh "emotion.conf" in the folder: key -> icon file name.
void SetEmotions(const QString& folder, const QList<QPair<QString, QString>>& emotions);

// A page that keeps every line its scripts write to the console, errors
// included, so a test can require that the page ran cleanly.
class ConsoleRecordingPage : public QWebPage
{
public:
    explicit ConsoleRecordingPage(QObject* parent) : QWebPage(parent) {}
    QStringList lines;

protected:
    void javaScriptConsoleMessage(const QString& message, int line, const QString& source) override
    {
        lines.append(QStringLiteral("%1:%2: %3").arg(source).arg(line).arg(message));
    }
};

// Records every address the client hands to the desktop, whatever its scheme.
class OpenedUrls : public QObject
{
    Q_OBJECT
public:
    OpenedUrls();
    ~OpenedUrls() override;
    QList<QUrl> urls;

public slots:
    void Open(const QUrl& url) { urls.append(url); }
};

} // namespace ChatPagesTest
