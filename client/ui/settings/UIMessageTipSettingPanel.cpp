/*
 * Edits the notification setting of one event type at a time. SetTipType selects the type and
 * shows a copy of its stored record; the host then asks IsChanged and takes the record to save
 * from GetSavedSystemTipData. The stored record is looked up anew each time through m_tipType, so
 * nothing here holds a pointer into the model between calls.
 */
#include "UIMessageTipSettingPanel.h"
#include "ui_UIMessageTipSettingPanel.h"

#include "IUIController.h"
#include "UIMessageTipControls.h"
#include "UISingleton.h"
#include "UISystemTipData.h"

#include <QListView>

namespace {

struct TipType
{
    const char* key;
    const char* heading;
};

// The position is the index the host passes to SetTipType. The notification dialog has its own
// table in another order, with "creatchat" at 1 there and 2 here, so indexes must not be exchanged
// between the two.
const TipType kTipTypes[] = {
    {"visitOnline", "页面新到访客设置："},           {"waitQueueVisitor", "新到排队访客设置："},
    {"creatchat", "访客建立对话设置："},             {"receiveMessage", "收到访客消息设置："},
    {"receiveTransferMessage", "页面对话转移设置："}, {"innerContact", "页面同事对话设置："},
};
constexpr int kTipTypesCount = int(sizeof(kTipTypes) / sizeof(kTipTypes[0]));

bool IsTipType(int index)
{
    return index >= 0 && index < kTipTypesCount;
}

} // namespace

UIMessageTipSettingPanel::UIMessageTipSettingPanel(QWidget* parent)
    : QWidget(parent)
    , m_ui(new Ui::UIMessageTipSettingPanel)
{
    m_ui->setupUi(this);
    m_controls = new UIMessageTipControls(m_ui, UIMessageTipControls::FileBox::FollowChoice);
    connect(m_ui->m_browserBtn, &QToolButton::clicked, this, &UIMessageTipSettingPanel::R_OnBrowserClick);
    connect(m_ui->m_enableRadioBtn, &QRadioButton::clicked, this, &UIMessageTipSettingPanel::R_OnEnableClick);
    connect(m_ui->m_disableRadioBtn, &QRadioButton::clicked, this, &UIMessageTipSettingPanel::R_OnDisableClick);
    connect(m_ui->m_auditionBtn, &QToolButton::clicked, this, &UIMessageTipSettingPanel::R_OnAuditionClick);
    connect(m_ui->m_selectTypeCBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &UIMessageTipSettingPanel::R_currentIndexChanged);
    // A plain view, so the style sheet's item rules apply to the pop-up.
    m_ui->m_selectTypeCBox->setView(new QListView(m_ui->m_selectTypeCBox));
}

UIMessageTipSettingPanel::~UIMessageTipSettingPanel()
{
    // The controls object only points at widgets of the form. The widgets themselves are children
    // of this panel and go with it, not with m_ui.
    delete m_controls;
    delete m_ui;
}

QString UIMessageTipSettingPanel::GetTipTypeKey(int index)
{
    return IsTipType(index) ? QLatin1String(kTipTypes[index].key) : QString();
}

void UIMessageTipSettingPanel::SetTipType(int index)
{
    // Has to be set first, since StoredTip looks the record up by it.
    m_tipType = index;
    if (IsTipType(index))
        m_ui->m_label->setText(QString::fromUtf8(kTipTypes[index].heading));
    // The record is the model's cache entry: shown from a copy, never kept.
    const UISystemTipData* stored = StoredTip();
    if (!stored) {
        ShowSystemTipData(nullptr);
        return;
    }
    UISystemTipData shown(stored);
    // Only the folder is expanded here. The controls were built with FollowChoice, so showing the
    // record then empties the file box for type "0" or puts the default path in for type "1".
    UIMessageTipControls::AsShown(&shown, UIMessageTipControls::FileBox::AsStored);
    ShowSystemTipData(&shown);
}

const UISystemTipData* UIMessageTipSettingPanel::StoredTip() const
{
    return UISingleton<IUIController>::GetInstance()->GetSystemTipByKey(GetTipTypeKey(m_tipType));
}

void UIMessageTipSettingPanel::ShowSystemTipData(const UISystemTipData* tip)
{
    m_controls->Show(tip);
}

UISystemTipData* UIMessageTipSettingPanel::GetSystemTipData() const
{
    auto* tip = new UISystemTipData();
    // Store leaves the type alone, so it is set here.
    tip->SetType(GetTipTypeKey(m_tipType));
    m_controls->Store(tip);
    return tip;
}

UISystemTipData* UIMessageTipSettingPanel::GetSavedSystemTipData() const
{
    UISystemTipData* tip = GetSystemTipData();
    const UISystemTipData* stored = StoredTip();
    if (!stored)
        return tip;
    // The box empties itself for "no sound" and shows the default sound's
    // full path: neither is a file the agent chose.
    UISystemTipData shownOnLoad(stored);
    UIMessageTipControls::AsShown(&shownOnLoad, UIMessageTipControls::FileBox::FollowChoice);
    const QString file = tip->GetVoiceFileName();
    // A stored "%1/wav/msg.wav" of type "1" is shown as "C:/App/wav/msg.wav"; as the box still
    // holds that text, the form with "%1" is written back. Switching a custom sound to no sound
    // empties the box, and the stored name is kept as well.
    if (file == shownOnLoad.GetVoiceFileName() || file.isEmpty())
        tip->SetVoiceFileName(stored->GetVoiceFileName());
    return tip;
}

bool UIMessageTipSettingPanel::IsChanged()
{
    const UISystemTipData* stored = StoredTip();
    // Without a stored record even untouched controls count as changed.
    if (!stored)
        return true;
    // Against the stored record as loading shows it: a file name the sound
    // choice replaces on showing is no edit of the agent's.
    UISystemTipData expected(stored);
    UIMessageTipControls::AsShown(&expected, UIMessageTipControls::FileBox::FollowChoice);
    // GetSystemTipData hands over a new record, which the scoped pointer frees on return.
    const QScopedPointer<UISystemTipData> shown(GetSystemTipData());
    return !expected.IsEqual(shown.data());
}

void UIMessageTipSettingPanel::R_OnBrowserClick()
{
    m_controls->Browse(this);
}

void UIMessageTipSettingPanel::R_OnAuditionClick()
{
    m_controls->Audition();
}

// Follows clicked, so it answers the agent's clicks, while Show sets the group itself when a
// record is loaded.
void UIMessageTipSettingPanel::R_OnEnableClick()
{
    m_controls->SetGroupEnabled(true);
}

void UIMessageTipSettingPanel::R_OnDisableClick()
{
    m_controls->SetGroupEnabled(false);
}

void UIMessageTipSettingPanel::R_currentIndexChanged(int index)
{
    m_controls->SoundChoiceChanged(index);
}
