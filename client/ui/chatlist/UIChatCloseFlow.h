#pragma once

#include <QObject>
#include <QString>

// Closing a chat row with the agent's summary setting: 0 closes at once, 1
// opens the summary window, 2 asks first. A summary that was not saved keeps
// the chat open, so the agent can try again; a "no" to the question closes.
class UIChatCloseFlow : public QObject
{
    Q_OBJECT
public:
    explicit UIChatCloseFlow(QObject* parent = nullptr);

    // Rows other than a visitor's running or ended chat close at once; a close
    // the agent may not make is refused before any question or summary.
    void Start(const QString& userId, const QString& chatId, int itemType, int chatState);

signals:
    // The chat may be closed now.
    void S_Close();

public slots:
    void R_SummaryResultOK(bool ok);
    void R_SummaryResult(bool ok);

private:
    void ShowSummaryWnd();
    static int SummaryStatus();

    QString m_chatId;
};
