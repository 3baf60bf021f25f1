#pragma once

#include <QPointer>
#include <QUrl>
#include <QVariant>
#include <QWidget>

class IUIWebEngine;
class QNetworkAccessManager;
class QNetworkReply;

// Where the client shows a web page: holds a view of the web engine, which
// lives in a library loaded at run time, and passes on what it reports. Without
// the engine (library missing) it stays empty and every call does nothing.
class UIWebView : public QWidget
{
    Q_OBJECT

public:
    explicit UIWebView(QWidget* parent = nullptr);
    ~UIWebView() override;

    // The engine's own view; null without the engine.
    QWidget* EngineView() const { return m_view.data(); }

    void Load(const QUrl& url);
    void Stop();
    QUrl Url() const;
    // The address of the document shown (empty before the first one).
    QUrl DocumentUrl() const;
    QString Title() const;
    QVariant Evaluate(const QString& script);
    void Publish(const QString& name, QObject* object);
    void RestrictContent(bool scriptWindows);
    void CopyAllText();
    void DelegateLinks();
    void ForwardUnsupportedContent();
    void SetNetworkAccessManager(QNetworkAccessManager* manager);
    void ShowErrorPages();
    // Follows the signals of the engine view's page again (after it changed).
    void FollowPage();

signals:
    void S_LoadStarted();
    void S_LoadFinished(bool ok);
    void S_UrlChanged(const QUrl& url);
    void S_TitleChanged(const QString& title);
    void S_LinkClicked(const QUrl& url);
    void S_WindowObjectCleared();
    void S_UnsupportedContent(QNetworkReply* reply);

private:
    IUIWebEngine* m_engine = nullptr;
    QPointer<QWidget> m_view;
    QPointer<QObject> m_page;
    QPointer<QObject> m_frame;
};
