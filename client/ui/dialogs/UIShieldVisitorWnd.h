#pragma once

#include <QString>
#include <QWidget>

namespace Ui {
class UIShieldVisitorWnd;
}

// Blocks the visitor of the current chat by id or IP until a date; hands the
// choice to its opener, which talks to the service.
class UIShieldVisitorWnd : public QWidget
{
    Q_OBJECT

public:
    explicit UIShieldVisitorWnd(QWidget* parent = nullptr);
    ~UIShieldVisitorWnd() override;

    void SetVisitorInfo(const QString& id, const QString& ip, const QString& chatId);
    // The one way to open the dialog, from every window: refused with a tip
    // (null) when the agent may not block visitors; otherwise shown in its
    // modal frame, for the caller to connect S_ShieldVisitorFinished.
    static UIShieldVisitorWnd* Open(const QString& staticId, const QString& ip, const QString& chatId);

signals:
    // type: "0" by visitor id, "1" by IP; flag 1 also ends the chat.
    void S_ShieldVisitorFinished(QString id, QString ip, QString type, QString expires, QString note,
                                 QString chatId, int flag);
    void S_Closed();

private slots:
    void R_OnShieldClick();
    void R_OnOkClick();
    void R_OnCancelClick();

private:
    void SetDefaultExpiry();
    // Empty when the choice can be sent; otherwise what the agent must mend.
    QString CheckInput() const;
    void Finish(int flag);

    Ui::UIShieldVisitorWnd* ui;
    QString m_id;
    QString m_ip;
    QString m_chatId;
};
