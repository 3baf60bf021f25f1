#pragma once

#include <QWidget>

namespace Ui {
class UIHotkeyWnd;
}

// Captures the key combination that is to insert a phrase. Refuses a
// combination another phrase already has; "删除" clears the key.
class UIHotkeyWnd : public QWidget
{
    Q_OBJECT
public:
    explicit UIHotkeyWnd(QWidget* parent = nullptr);
    ~UIHotkeyWnd() override;

    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    // An empty key asks the phrase to have none.
    void S_AddHotKey(QString key);

private slots:
    void R_OnCancelBtnClick();
    void R_OnDeleteBtnClick();

private:
    void OfferKey(const QString& key);

    Ui::UIHotkeyWnd* m_ui;
};
