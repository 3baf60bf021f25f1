#pragma once

#include <QWidget>

class QKeyEvent;
class QShowEvent;
class QTimer;

namespace Ui {
class UIMessageTip;
}

// Non-modal tip shown inside a frame; asks its frame to close on OK and
// every time its timer runs out (30 s unless changed).
class UIMessageTip : public QWidget
{
    Q_OBJECT
public:
    explicit UIMessageTip(QWidget* parent = nullptr);
    ~UIMessageTip() override;

    // A tip in its own application-modal frame, centred; it deletes itself.
    static void Show(const QString& title, const QString& text);

    void SetContent(const QString& text);
    QString Content() const;
    // Changes the interval and starts the count again.
    void SetInterval(int msec);
    int Interval() const;

signals:
    void S_Closed();

public slots:
    void R_OKClicked();
    void R_OnTimeOut();

protected:
    // Takes the keyboard focus on its OK button when shown.
    void showEvent(QShowEvent* event) override;
    // Return and Enter are the same as OK.
    void keyPressEvent(QKeyEvent* event) override;

private:
    Ui::UIMessageTip* m_ui;
    QTimer* m_timer;
};
