#pragma once

#include <QWidget>

class SwitchButton;
class UIAutoReplyFields;

namespace Ui {
class UIPersonalSettingWnd;
}

// The paged personal settings of edition 4: notifications, chat tips,
// password and the other options. Closed only through its frame; closing
// drops unsaved edits.
class UIPersonalSettingWnd : public QWidget
{
    Q_OBJECT
public:
    enum Page { MessageTipPage = 0, ChatTipPage = 1, ModifyPasswordPage = 2, OtherSettingPage = 3 };

    explicit UIPersonalSettingWnd(QWidget* parent = nullptr);
    ~UIPersonalSettingWnd() override;

    void SwitchPage(int page);
    int CurrentPage() const { return m_curPage; }
    int CurrentTipType() const { return m_curTipType; }

private slots:
    void R_OnMessageTipBtnClick();
    void R_OnChatTipBtnClick();
    void R_OnModifyPasswordBtnClick();
    void R_OnOtherSettingBtnClick();
    void R_OnRestoreBtnClick();
    void R_OnSaveBtnClick();
    void R_OnModifyBtnClick();
    void R_ResultOK(bool isOk);
    void R_MessageTipResultOK(bool isOk);
    void R_OnNewChatBtnClick();
    void R_OnNewMessageBtnClick();
    void R_OnNewQueueBtnClick();
    void R_OnNewTransferBtnClick();
    void R_OnNewVisitorBtnClick();
    void R_OnMaxLength();

private:
    void Init();
    void ShowPage(int page);
    void SwitchTipType(int type);
    void SelectTipTypeButton(int type);
    void SetSelectedButton(const QString& objectName);
    static void SetButtonStyle(SwitchButton* button, const QString& normalImage, const QString& overImage);
    // The unsaved-content question; a box closed without an answer counts as "取消".
    void AskToLeave(void (UIPersonalSettingWnd::*answer)(bool));
    bool PageHasEdits(int page);
    void ResetPage(int page);
    // True when every file the page had to write was written.
    bool SavePage(int page);

    bool SaveMessageTip();
    void LoadChatTip();
    bool IsChatTipChanged() const;
    bool SaveChatTip();
    void ModifyPassword();
    bool HasPasswordInput() const;
    void ClearPassword();
    void LoadOtherSetting();
    bool IsOtherSettingChanged() const;
    bool IsLocalSettingChanged() const;
    bool IsChatCardSettingChanged() const;
    bool IsAssistSettingChanged() const;
    bool SaveOtherSetting();
    bool SaveLocalSetting();
    bool SaveUserSetting();

    QList<SwitchButton*> PageButtons() const;
    QList<SwitchButton*> TipTypeButtons() const;

    Ui::UIPersonalSettingWnd* m_ui;
    UIAutoReplyFields* m_chatTip = nullptr;
    int m_lastPage = 0;
    int m_curPage = 0;
    int m_lastTipType = 0;
    int m_curTipType = 0;
};
