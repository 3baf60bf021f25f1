#pragma once

#include <QWidget>

class SwitchButton;

namespace Ui {
class UIRefreshButtonPanel;
}

// The manual/automatic refresh switch of the monitor pages; in manual mode it
// also offers the refresh button. It stores and refreshes nothing itself.
class UIRefreshButtonPanel : public QWidget
{
    Q_OBJECT

public:
    explicit UIRefreshButtonPanel(QWidget* parent = nullptr);
    ~UIRefreshButtonPanel() override;

    // "1" is automatic; anything else manual. Emits nothing.
    void SetRefreshSetting(const QString& value);

signals:
    void S_OnRefreshClicked();
    void S_OnRefreshSetting(bool isAuto);

private slots:
    void R_OnRefreshClicked();
    void R_OnRefreshCheckBoxClicked();

private:
    void ShowMode(bool isAuto);
    static void StyleLabel(SwitchButton* label);

    Ui::UIRefreshButtonPanel* m_ui;
};
