/*
 * Runs a settings window of four pages, where leaving a page or an event type with unsaved edits
 * first asks the user. A page button goes through SwitchPage, which moves m_curPage and then
 * either calls ShowPage or waits for the answer in R_ResultOK; the event types of the notification
 * page follow the same pattern with their own pair of indexes. For the other options there is no
 * dirty flag: edits are found by comparing the widgets with the stored values. Saving goes through
 * SavePage to the current page's own routine, and its result picks the message shown.
 */
#include "UIPersonalSettingWnd.h"
#include "ui_UIPersonalSettingWnd.h"

#include "CommInfo.h"
#include "DbUiPersonalConfigService.h"
#include "DbUiService.h"
#include "DbUiSystemConfigService.h"
#include "IUIController.h"
#include "LogHelper.h"
#include "UIAutoReplyFields.h"
#include "UICommUtilsHelper.h"
#include "UICommonDataModel.h"
#include "UILocalAccountSetting.h"
#include "UIMessageBox.h"
#include "UINumberField.h"
#include "UIPasswordCheck.h"
#include "UISingleton.h"
#include "UISystemTipData.h"
#include "UITextLimiter.h"

namespace {

const QString kOn = QStringLiteral("1");

QString SettingTipTitle()
{
    return QStringLiteral("提示");
}

QString SettingFlag(bool on)
{
    return on ? kOn : QStringLiteral("0");
}

// Gives an empty string when there is no local configuration, so callers see the same as for an
// option that is off. The value is looked up on each call, which lets the comparisons below follow
// a save at once.
QString LocalValue(const char* key)
{
    const CommInfo* local = DbUiService::GetInstance()->SystemConfigService()->LocalConfig();
    return local ? local->GetValueByKey(QLatin1String(key)) : QString();
}

QString UserValue(const char* key)
{
    const CommInfo* settings = DbUiService::GetInstance()->PersonalConfigService()->GetUserOtherSetting();
    return settings ? settings->GetValueByKey(QLatin1String(key)) : QString();
}

// The line number comes from the caller's __LINE__, so the log entry points at the save that
// failed and not at this helper.
void LogSettingError(int line, const QString& text)
{
    LogHelper::GetInstance()->WriteErrorLog(QStringLiteral("UIPersonalSettingWnd.cpp"), line, text);
}

} // namespace

UIPersonalSettingWnd::UIPersonalSettingWnd(QWidget* parent)
    : QWidget(parent)
    , m_ui(new Ui::UIPersonalSettingWnd)
{
    m_ui->setupUi(this);
    // Needs the widgets that setupUi has just created, and must exist before Init, which connects
    // its text boxes.
    m_chatTip = new UIAutoReplyFields(m_ui);
    UINumberField::DigitsOnly(m_ui->m_timelineEdit);
    UINumberField::DigitsOnly(m_ui->m_time_chatAutoClearLine);
    Init();
}

UIPersonalSettingWnd::~UIPersonalSettingWnd()
{
    // Goes before m_ui, because it was built on that object.
    delete m_chatTip;
    delete m_ui;
}

// The order must match the Page enum and the pages of stackedWidget, since ShowPage uses one
// number for all three.
QList<SwitchButton*> UIPersonalSettingWnd::PageButtons() const
{
    return {m_ui->m_messageTipBtn, m_ui->m_chatTipBtn, m_ui->m_modifyPasswordBtn, m_ui->m_otherSettingBtn};
}

// The position in this list is the event type: the click slots pass 0 to 4 to SwitchTipType, and
// SelectTipTypeButton looks the button up by that number.
QList<SwitchButton*> UIPersonalSettingWnd::TipTypeButtons() const
{
    return {m_ui->m_newVisitorBtn, m_ui->m_newQueueBtn, m_ui->m_newChatBtn, m_ui->m_newMessageBtn,
            m_ui->m_newTransferBtn};
}

void UIPersonalSettingWnd::Init()
{
    m_lastPage = m_curPage = m_lastTipType = m_curTipType = 0;
    m_ui->m_messageTipPanel->SetTipType(0);
    ShowPage(MessageTipPage);
    for (QTextEdit* box : m_chatTip->TextBoxes())
        connect(box, &QTextEdit::textChanged, this, &UIPersonalSettingWnd::R_OnMaxLength);
    connect(m_ui->m_messageTipBtn, &QToolButton::clicked, this, &UIPersonalSettingWnd::R_OnMessageTipBtnClick);
    connect(m_ui->m_chatTipBtn, &QToolButton::clicked, this, &UIPersonalSettingWnd::R_OnChatTipBtnClick);
    connect(m_ui->m_modifyPasswordBtn, &QToolButton::clicked, this,
            &UIPersonalSettingWnd::R_OnModifyPasswordBtnClick);
    connect(m_ui->m_otherSettingBtn, &QToolButton::clicked, this, &UIPersonalSettingWnd::R_OnOtherSettingBtnClick);
    connect(m_ui->m_restoreBtn, &QToolButton::clicked, this, &UIPersonalSettingWnd::R_OnRestoreBtnClick);
    connect(m_ui->m_saveBtn, &QToolButton::clicked, this, &UIPersonalSettingWnd::R_OnSaveBtnClick);
    connect(m_ui->m_modifyBtn, &QToolButton::clicked, this, &UIPersonalSettingWnd::R_OnModifyBtnClick);
    connect(m_ui->m_newVisitorBtn, &QToolButton::clicked, this, &UIPersonalSettingWnd::R_OnNewVisitorBtnClick);
    connect(m_ui->m_newQueueBtn, &QToolButton::clicked, this, &UIPersonalSettingWnd::R_OnNewQueueBtnClick);
    connect(m_ui->m_newChatBtn, &QToolButton::clicked, this, &UIPersonalSettingWnd::R_OnNewChatBtnClick);
    connect(m_ui->m_newMessageBtn, &QToolButton::clicked, this, &UIPersonalSettingWnd::R_OnNewMessageBtnClick);
    connect(m_ui->m_newTransferBtn, &QToolButton::clicked, this, &UIPersonalSettingWnd::R_OnNewTransferBtnClick);
    // Styling comes before selecting, because SetButtonStyle unchecks the button it is given. The
    // selection ShowPage made earlier is lost here, so the first page's button is selected again
    // below.
    for (SwitchButton* button : PageButtons())
        SetButtonStyle(button, QStringLiteral("btn56x36"), QStringLiteral("btn56x36"));
    SetSelectedButton(QStringLiteral("m_messageTipBtn"));
    for (SwitchButton* button : TipTypeButtons())
        SetButtonStyle(button, QStringLiteral("btn56x36"), QStringLiteral("btn112x36"));
    SetSelectedButton(QStringLiteral("m_newVisitorBtn"));
}

// The image names are stems: "btn112x36" as overImage becomes ":/Resources/Ws/btn112x36_over.png".
// A checked button shows the over image in its plain, hover and pressed states; an unchecked one
// differs only in the plain state, which uses the normal image.
void UIPersonalSettingWnd::SetButtonStyle(SwitchButton* button, const QString& normalImage, const QString& overImage)
{
    const QString over = QStringLiteral(":/Resources/Ws/%1_over.png").arg(overImage);
    const QString normal = QStringLiteral(":/Resources/Ws/%1_normal.png").arg(normalImage);
    const QString rule = QStringLiteral("QToolButton%1{border-image: url(%2);color:#333333;}");
    button->SetCheckedStyle(rule.arg(QString(), over) + rule.arg(QStringLiteral(":hover"), over)
                            + rule.arg(QStringLiteral(":pressed"), over));
    button->SetUncheckedStyle(rule.arg(QString(), normal) + rule.arg(QStringLiteral(":hover"), over)
                              + rule.arg(QStringLiteral(":pressed"), over));
    button->SetChecked(false);
    button->RefreshStyle();
}

// Works on the group that holds the name and leaves the other alone, so choosing an event type
// does not unselect the page button. A name found in neither group changes nothing.
void UIPersonalSettingWnd::SetSelectedButton(const QString& objectName)
{
    for (const QList<SwitchButton*>& group : {PageButtons(), TipTypeButtons()}) {
        bool inGroup = false;
        for (SwitchButton* button : group)
            inGroup = inGroup || button->objectName() == objectName;
        if (!inGroup)
            continue;
        for (SwitchButton* button : group)
            button->SetChecked(button->objectName() == objectName);
    }
}

// ---- pages ----

void UIPersonalSettingWnd::ShowPage(int page)
{
    // A number outside the enum must stop here, because at() below requires a valid index.
    if (page < MessageTipPage || page > OtherSettingPage)
        return;
    SetSelectedButton(PageButtons().at(page)->objectName());
    // These two pages are filled from storage whenever they are shown. The notification panel is
    // loaded by SetTipType instead, in Init, in ResetPage and on a change of event type.
    if (page == ChatTipPage)
        LoadChatTip();
    else if (page == OtherSettingPage)
        LoadOtherSetting();
    m_ui->stackedWidget->setCurrentIndex(page);
    // The password page has its own button because a password change is answered later by the
    // server, while the save button reports its result at once.
    const bool password = page == ModifyPasswordPage;
    m_ui->m_saveBtn->setVisible(!password);
    m_ui->m_restoreBtn->setVisible(!password);
    m_ui->m_modifyBtn->setVisible(password);
}

void UIPersonalSettingWnd::SwitchPage(int page)
{
    if (page == m_curPage)
        return;
    // Has to be asked while m_curPage is still the page being left. Going from page 0 to page 3
    // with edits sets m_lastPage to 0 and m_curPage to 3 before the question, and a refusal puts
    // m_curPage back to 0.
    const bool edits = PageHasEdits(m_curPage);
    m_lastPage = m_curPage;
    m_curPage = page;
    if (edits)
        AskToLeave(&UIPersonalSettingWnd::R_ResultOK);
    else
        ShowPage(m_curPage);
}

void UIPersonalSettingWnd::AskToLeave(void (UIPersonalSettingWnd::*answer)(bool))
{
    // Set by the first connection below when the box reports any answer, yes or no. exec() returns
    // only once the box is done, so a flag still false afterwards means it was closed without one.
    bool answered = false;
    auto* box = new UIMessageBox();
    box->setWindowTitle(SettingTipTitle());
    box->SetContent(QStringLiteral("您有未保存的内容，确认要离开此页面吗？"));
    box->SetCancelBtnVisible(true);
    connect(box, &UIMessageBox::S_ResultOK, this, [&answered] { answered = true; });
    connect(box, &UIMessageBox::S_ResultOK, this, answer);
    box->exec();
    // Closed by its title bar or Escape: the agent stays where they were.
    if (!answered)
        (this->*answer)(false);
}

// On a refusal only the index goes back, since neither the stacked page nor the selected button
// has been changed yet. On consent the page being left is reset first, so its edits are gone when
// the user returns to it.
void UIPersonalSettingWnd::R_ResultOK(bool isOk)
{
    if (!isOk) {
        m_curPage = m_lastPage;
        return;
    }
    ResetPage(m_lastPage);
    ShowPage(m_curPage);
}

bool UIPersonalSettingWnd::PageHasEdits(int page)
{
    switch (page) {
    case MessageTipPage:
        return m_ui->m_messageTipPanel->IsChanged();
    case ChatTipPage:
        return IsChatTipChanged();
    case ModifyPasswordPage:
        return HasPasswordInput();
    case OtherSettingPage:
        return IsOtherSettingChanged();
    default:
        return false;
    }
}

// Serves both the restore button and the leaving of an edited page. For the other options this
// means reading the stored values again, not applying factory defaults.
void UIPersonalSettingWnd::ResetPage(int page)
{
    switch (page) {
    case MessageTipPage:
        m_ui->m_messageTipPanel->SetTipType(m_curTipType);
        break;
    case ChatTipPage:
        LoadChatTip();
        break;
    case ModifyPasswordPage:
        ClearPassword();
        break;
    case OtherSettingPage:
        LoadOtherSetting();
        break;
    default:
        break;
    }
}

bool UIPersonalSettingWnd::SavePage(int page)
{
    switch (page) {
    case MessageTipPage:
        return SaveMessageTip();
    case ChatTipPage:
        return SaveChatTip();
    case OtherSettingPage:
        return SaveOtherSetting();
    // The password page ends here and counts as saved, as it has nothing to write; its change runs
    // through ModifyPassword.
    default:
        return true;
    }
}

void UIPersonalSettingWnd::R_OnMessageTipBtnClick()
{
    SwitchPage(MessageTipPage);
}

void UIPersonalSettingWnd::R_OnChatTipBtnClick()
{
    SwitchPage(ChatTipPage);
}

void UIPersonalSettingWnd::R_OnModifyPasswordBtnClick()
{
    SwitchPage(ModifyPasswordPage);
}

void UIPersonalSettingWnd::R_OnOtherSettingBtnClick()
{
    SwitchPage(OtherSettingPage);
}

void UIPersonalSettingWnd::R_OnRestoreBtnClick()
{
    ResetPage(m_curPage);
}

void UIPersonalSettingWnd::R_OnSaveBtnClick()
{
    // Success is told only when the settings files were written.
    if (SavePage(m_curPage))
        UICommUtilsHelper::ShowMessageTip(SettingTipTitle(), QStringLiteral("保存成功！"));
    else
        UICommUtilsHelper::ShowMessageTip(SettingTipTitle(), QStringLiteral("保存失败！"));
}

void UIPersonalSettingWnd::R_OnModifyBtnClick()
{
    ModifyPassword();
}

// ---- event types of the notification page ----

void UIPersonalSettingWnd::SwitchTipType(int type)
{
    if (type == m_curTipType)
        return;
    // Both indexes move before the question, so R_MessageTipResultOK knows where to go and where
    // to return. The panel itself still holds the old type here, which is why IsChanged speaks for
    // the type being left.
    m_lastTipType = m_curTipType;
    m_curTipType = type;
    if (m_ui->m_messageTipPanel->IsChanged()) {
        AskToLeave(&UIPersonalSettingWnd::R_MessageTipResultOK);
        return;
    }
    m_ui->m_messageTipPanel->SetTipType(m_curTipType);
    SelectTipTypeButton(m_curTipType);
}

void UIPersonalSettingWnd::R_MessageTipResultOK(bool isOk)
{
    if (!isOk) {
        m_curTipType = m_lastTipType;
        return;
    }
    SelectTipTypeButton(m_curTipType);
    // No separate reset is needed as with pages: loading the new type into the panel replaces the
    // edits.
    m_ui->m_messageTipPanel->SetTipType(m_curTipType);
}

void UIPersonalSettingWnd::SelectTipTypeButton(int type)
{
    const QList<SwitchButton*> buttons = TipTypeButtons();
    if (type >= 0 && type < buttons.size())
        SetSelectedButton(buttons.at(type)->objectName());
}

void UIPersonalSettingWnd::R_OnNewVisitorBtnClick()
{
    SwitchTipType(0);
}

void UIPersonalSettingWnd::R_OnNewQueueBtnClick()
{
    SwitchTipType(1);
}

void UIPersonalSettingWnd::R_OnNewChatBtnClick()
{
    SwitchTipType(2);
}

void UIPersonalSettingWnd::R_OnNewMessageBtnClick()
{
    SwitchTipType(3);
}

void UIPersonalSettingWnd::R_OnNewTransferBtnClick()
{
    SwitchTipType(4);
}

// Writes the whole list even though one event type was edited. The base is the custom list, or the
// defaults when there is none yet; the record of the same type is swapped for the panel's, so five
// defaults with one edited are stored as five records with the edited one last.
bool UIPersonalSettingWnd::SaveMessageTip()
{
    // Nothing changed, nothing written: the files keep what they hold.
    if (!m_ui->m_messageTipPanel->IsChanged())
        return true;
    UICommonDataModel* model = UISingleton<UICommonDataModel>::GetInstance();
    QList<UISystemTipData*> list = model->GetCustomSystemTipList();
    if (list.isEmpty())
        list = model->GetDefaultSystemTipList();
    UISystemTipData* tip = m_ui->m_messageTipPanel->GetSavedSystemTipData();
    for (int i = 0; i < list.size(); ++i) {
        if (list.at(i) && list.at(i)->GetType() == tip->GetType()) {
            // The replaced record leaves the list before it is released, so it is neither written
            // nor freed a second time below. The loop ends at once because takeAt shifts the
            // remaining positions.
            list.takeAt(i)->deleteLater();
            break;
        }
    }
    list.append(tip);
    const bool written = UISingleton<IUIController>::GetInstance()->SetCustomSystemTipList(list);
    // The panel's record is in this list too, so tip must not be used after this call. The result
    // of the write was kept beforehand for that reason.
    model->FreeSystemTipList(&list);
    return written;
}

// ---- chat tips ----

void UIPersonalSettingWnd::LoadChatTip()
{
    m_chatTip->Load();
}

bool UIPersonalSettingWnd::IsChatTipChanged() const
{
    return m_chatTip->IsChanged();
}

bool UIPersonalSettingWnd::SaveChatTip()
{
    return m_chatTip->Save();
}

// One slot serves all the chat tip boxes; sender() tells which of them changed, so it is meant to
// run only from their signal.
void UIPersonalSettingWnd::R_OnMaxLength()
{
    UITextLimiter::Cut(qobject_cast<QTextEdit*>(sender()));
}

// ---- password ----

void UIPersonalSettingWnd::ModifyPassword()
{
    // The texts are taken once, and the controller later gets them from this object, so what was
    // checked is also what is sent. Only the first fault is told per click.
    const UIPasswordCheck check(m_ui->m_oldPassword->text(), m_ui->m_newPassword->text(),
                                m_ui->m_secPassword->text());
    switch (check.FirstFault()) {
    case UIPasswordCheck::TooShort:
        UICommUtilsHelper::ShowMessageTip(SettingTipTitle(), QStringLiteral("密码不能低于6位!"));
        return;
    case UIPasswordCheck::Mismatch:
        UICommUtilsHelper::ShowMessageTip(SettingTipTitle(), QStringLiteral("新密码两次输入不一致，请重新填写!"));
        return;
    case UIPasswordCheck::WrongOld:
        UICommUtilsHelper::ShowMessageTip(SettingTipTitle(), QStringLiteral("旧密码不正确，请重新输入！"));
        return;
    case UIPasswordCheck::NoFault:
        break;
    }
    // The controller tells the outcome once the server has answered, and
    // then keeps the new password where the next login reads it.
    UISingleton<IUIController>::GetInstance()->ModifyPassword(check.OldPassword(), check.NewPassword());
}

// Blanks alone do not count as input, so a field holding three spaces raises no question on
// leaving.
bool UIPersonalSettingWnd::HasPasswordInput() const
{
    for (const QLineEdit* field : {m_ui->m_oldPassword, m_ui->m_newPassword, m_ui->m_secPassword}) {
        if (!field->text().trimmed().isEmpty())
            return true;
    }
    return false;
}

void UIPersonalSettingWnd::ClearPassword()
{
    for (QLineEdit* field : {m_ui->m_oldPassword, m_ui->m_newPassword, m_ui->m_secPassword})
        field->clear();
}

// ---- other settings ----

namespace {

// Ties a stored user option to the check box that shows it.
struct FlagBox
{
    const char* key;
    QCheckBox* box;
};

// Anything but "1" counts as off. A missing value with an unchecked box is therefore no
// difference, while the same value with a checked box is one.
bool FlagDiffers(const FlagBox& flag)
{
    return (UserValue(flag.key) == kOn) != flag.box->isChecked();
}

} // namespace

void UIPersonalSettingWnd::LoadOtherSetting()
{
    UILocalAccountSetting::Choice choice;
    if (UILocalAccountSetting::Read(&choice)) {
        UILocalAccountSetting::Show(choice, m_ui);
    } else {
        // Without readable local settings the page shows everything local as off and hides the
        // minutes field, so nothing from an earlier showing remains.
        for (QCheckBox* box : {m_ui->m_autoStartCBox, m_ui->m_autoLoginCBox, m_ui->m_saveUserNameCBox,
                               m_ui->m_autoLeaveCBox})
            box->setChecked(false);
        m_ui->m_timelineEdit->clear();
        m_ui->m_timelineEdit->hide();
        m_ui->m_timeTip->hide();
    }
    // One value holds both the switch and the number: empty means off, and "5" means on with 5 in
    // the field.
    const QString clearMinutes = UserValue("chatautoclear");
    m_ui->m_chatAutoClearCBox->setChecked(!clearMinutes.isEmpty());
    if (!clearMinutes.isEmpty())
        m_ui->m_time_chatAutoClearLine->setText(clearMinutes);
    for (const FlagBox& flag : {FlagBox{"autotelephone", m_ui->m_autoTelCBox},
                                FlagBox{"automobile", m_ui->m_autoMobileCBox},
                                FlagBox{"OnlyShowSpeakVisitor", m_ui->m_onlyShowSpeakCBox},
                                FlagBox{"systemlog", m_ui->m_systemLogCBox},
                                FlagBox{"intelligentinput", m_ui->m_intelligentInputCBox}})
        flag.box->setChecked(UserValue(flag.key) == kOn);
}

bool UIPersonalSettingWnd::IsOtherSettingChanged() const
{
    return IsLocalSettingChanged() || IsChatCardSettingChanged() || IsAssistSettingChanged();
}

bool UIPersonalSettingWnd::IsLocalSettingChanged() const
{
    if ((LocalValue("autostrat") == kOn) != m_ui->m_autoStartCBox->isChecked())
        return true;
    // A stored automatic login expects both boxes to be checked, so clearing either one is a
    // change. When it is not stored, only the login box matters here, and the other is compared on
    // its own below.
    if (LocalValue("autologin") == kOn) {
        if (!m_ui->m_autoLoginCBox->isChecked() || !m_ui->m_saveUserNameCBox->isChecked())
            return true;
    } else if (m_ui->m_autoLoginCBox->isChecked()) {
        return true;
    }
    if ((LocalValue("rememberpassword") == kOn) != m_ui->m_saveUserNameCBox->isChecked())
        return true;
    // Holds switch and number together. With "10" stored, unchecking the box or typing 15 is a
    // change; with nothing stored, the text is ignored and only a checked box counts.
    const QString leave = LocalValue("autoleavestate");
    if (leave.isEmpty())
        return m_ui->m_autoLeaveCBox->isChecked();
    return !m_ui->m_autoLeaveCBox->isChecked() || m_ui->m_timelineEdit->text() != leave;
}

bool UIPersonalSettingWnd::IsChatCardSettingChanged() const
{
    const QString clear = UserValue("chatautoclear");
    // The same rule as for "autoleavestate": the number is compared only if one is stored and the
    // box is still checked.
    if (clear.isEmpty() ? m_ui->m_chatAutoClearCBox->isChecked()
                        : !m_ui->m_chatAutoClearCBox->isChecked() || m_ui->m_time_chatAutoClearLine->text() != clear)
        return true;
    for (const FlagBox& flag : {FlagBox{"OnlyShowSpeakVisitor", m_ui->m_onlyShowSpeakCBox},
                                FlagBox{"automobile", m_ui->m_autoMobileCBox},
                                FlagBox{"autotelephone", m_ui->m_autoTelCBox}}) {
        if (FlagDiffers(flag))
            return true;
    }
    return false;
}

bool UIPersonalSettingWnd::IsAssistSettingChanged() const
{
    return FlagDiffers({"intelligentinput", m_ui->m_intelligentInputCBox})
        || FlagDiffers({"systemlog", m_ui->m_systemLogCBox});
}

// Local and user settings are stored separately, and each is written only when a comparison asks
// for it; with no change the result is true. SaveUserSetting stands before "&& written" so that it
// still runs after a failed local save, yet that failure stays in the result.
bool UIPersonalSettingWnd::SaveOtherSetting()
{
    bool written = true;
    if (IsLocalSettingChanged())
        written = SaveLocalSetting();
    // Asked again against the maps as they are now.
    if (IsOtherSettingChanged() || IsAssistSettingChanged())
        written = SaveUserSetting() && written;
    return written;
}

bool UIPersonalSettingWnd::SaveLocalSetting()
{
    if (UILocalAccountSetting::Write(UILocalAccountSetting::Chosen(m_ui)))
        return true;
    LogSettingError(__LINE__, QStringLiteral("本地设置未能保存"));
    return false;
}

// Writes all six values together, changed or not. An unchecked clearing box is stored as an empty
// string, which is how LoadOtherSetting and IsChatCardSettingChanged recognise it as off.
bool UIPersonalSettingWnd::SaveUserSetting()
{
    QMap<QString, QString> values;
    values.insert(QStringLiteral("chatautoclear"),
                  m_ui->m_chatAutoClearCBox->isChecked() ? m_ui->m_time_chatAutoClearLine->text() : QString());
    values.insert(QStringLiteral("OnlyShowSpeakVisitor"), SettingFlag(m_ui->m_onlyShowSpeakCBox->isChecked()));
    values.insert(QStringLiteral("automobile"), SettingFlag(m_ui->m_autoMobileCBox->isChecked()));
    values.insert(QStringLiteral("autotelephone"), SettingFlag(m_ui->m_autoTelCBox->isChecked()));
    values.insert(QStringLiteral("intelligentinput"), SettingFlag(m_ui->m_intelligentInputCBox->isChecked()));
    values.insert(QStringLiteral("systemlog"), SettingFlag(m_ui->m_systemLogCBox->isChecked()));
    if (DbUiService::GetInstance()->PersonalConfigService()->SetUserOtherValues(values))
        return true;
    LogSettingError(__LINE__, QStringLiteral("个人设置未能保存"));
    return false;
}
