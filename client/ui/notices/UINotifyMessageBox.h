#pragma once

#include <QWidget>

class QTimer;

namespace Ui {
class UINotifyMessageBox;
}

// Notice with a view button that opens its address in the web window. It
// reports its category whenever it asks to go (view, timeout, own close).
class UINotifyMessageBox : public QWidget
{
    Q_OBJECT
public:
    // What the notice asks again after, while it stays up.
    static constexpr int kPeriodMs = 30000;

    explicit UINotifyMessageBox(QWidget* parent = nullptr, int periodMs = kPeriodMs);
    ~UINotifyMessageBox() override;

    void SetContent(const QString& text);
    QString Content() const;
    void SetBtnText(const QString& text);
    // An empty address keeps the one set before.
    void SetUrl(const QString& url);
    QString Url() const { return m_url; }
    void SetCategory(const QString& category);
    QString Category() const { return m_category; }
    void SetAutoClose(bool autoClose);
    bool IsAutoClose() const { return m_autoClose; }
    bool IsTimerActive() const;

signals:
    void S_Closed();
    void S_GotoUrlBegin(QString category);

public slots:
    void R_OKClicked();
    void R_OnTimeOut();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // Reports the category, then asks the host to close; a close the host does
    // in answer is not reported again.
    void ReportAndAskToClose();

    Ui::UINotifyMessageBox* m_ui;
    QString m_url;
    QString m_category;
    bool m_autoClose = true;
    bool m_askingToClose = false;
    QTimer* m_timer;
};
