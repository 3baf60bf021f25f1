#pragma once

#include <QWidget>

class UIMessageTipControls;
class UISystemTipData;

namespace Ui {
class UIMessageTipSettingPanel;
}

// The notification setting of one event type on the personal settings
// window; the host picks the type and stores what the page builds.
class UIMessageTipSettingPanel : public QWidget
{
    Q_OBJECT
public:
    explicit UIMessageTipSettingPanel(QWidget* parent = nullptr);
    ~UIMessageTipSettingPanel() override;

    static QString GetTipTypeKey(int index);
    // Shows the stored setting of the event type (0 to 5).
    void SetTipType(int index);
    int TipType() const { return m_tipType; }
    // Whether the controls differ from the stored setting of the type shown.
    bool IsChanged();
    // A new record built from the controls; the caller owns it.
    UISystemTipData* GetSystemTipData() const;
    // What a save writes (the caller owns it): the controls as shown, but the
    // stored file name where the agent did not choose another one.
    UISystemTipData* GetSavedSystemTipData() const;

private slots:
    void R_OnBrowserClick();
    void R_OnAuditionClick();
    void R_OnEnableClick();
    void R_OnDisableClick();
    void R_currentIndexChanged(int index);

private:
    void ShowSystemTipData(const UISystemTipData* tip);
    const UISystemTipData* StoredTip() const;

    Ui::UIMessageTipSettingPanel* m_ui;
    UIMessageTipControls* m_controls = nullptr;
    int m_tipType = 0;
};
