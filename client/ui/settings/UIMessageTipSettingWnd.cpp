/*
 * Edits the notification records of six event types in one window, one list row for each. The
 * constructor copies the model's records into a working list and a list of defaults; changing rows
 * stores the controls into the record being left before the next is shown. OK sends the working
 * list out, the default button replaces it with copies of the defaults and sends that, and cancel
 * sends no records.
 */
#include "UIMessageTipSettingWnd.h"
#include "ui_UIMessageTipSettingWnd.h"

#include "LogHelper.h"
#include "UICommonDataModel.h"
#include "UIMessageTipControls.h"
#include "UISystemTipData.h"

namespace {

// Rows are matched to types by position, row 1 being "creatchat", so the entries of the form's
// list must stand in this order or edits go to the wrong type.
const char* const kTipTypeKeys[] = {"visitOnline",     "creatchat",   "receiveMessage", "receiveTransferMessage",
                                    "waitQueueVisitor", "innerContact"};
constexpr int kTipTypeKeyCount = int(sizeof(kTipTypeKeys) / sizeof(kTipTypeKeys[0]));

// Expands "%1" but leaves the file name alone otherwise, whatever the sound type. The caller owns
// the copy.
UISystemTipData* CopyWithAppFolder(const UISystemTipData* tip)
{
    auto* copy = new UISystemTipData(tip);
    UIMessageTipControls::AsShown(copy, UIMessageTipControls::FileBox::AsStored);
    return copy;
}

} // namespace

UIMessageTipSettingWnd::UIMessageTipSettingWnd(QWidget* parent)
    : QWidget(parent)
    , m_ui(new Ui::UIMessageTipSettingWnd)
{
    setWindowFlags(windowFlags() & ~Qt::WindowMinMaxButtonsHint & ~Qt::WindowCloseButtonHint);
    m_ui->setupUi(this);
    m_controls = new UIMessageTipControls(m_ui, UIMessageTipControls::FileBox::AsStored);
    connect(m_ui->m_okBtn, &QToolButton::clicked, this, &UIMessageTipSettingWnd::R_OnOkClick);
    connect(m_ui->m_defaultBtn, &QToolButton::clicked, this, &UIMessageTipSettingWnd::R_OnDefaultClick);
    connect(m_ui->m_cancelBtn, &QToolButton::clicked, this, &UIMessageTipSettingWnd::R_OnCancelClick);
    connect(m_ui->m_browserBtn, &QToolButton::clicked, this, &UIMessageTipSettingWnd::R_OnBrowserClick);
    connect(m_ui->m_enableRadioBtn, &QRadioButton::clicked, this, &UIMessageTipSettingWnd::R_OnEnableClick);
    connect(m_ui->m_disableRadioBtn, &QRadioButton::clicked, this, &UIMessageTipSettingWnd::R_OnDisableClick);
    connect(m_ui->m_auditionBtn, &QToolButton::clicked, this, &UIMessageTipSettingWnd::R_OnAuditionClick);
    connect(m_ui->m_listView, &QListWidget::currentItemChanged, this, &UIMessageTipSettingWnd::R_currentItemChanged);
    connect(m_ui->m_selectTypeCBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &UIMessageTipSettingWnd::R_currentIndexChanged);
    // Only the agent's own choice of the default sound puts its path in.
    connect(m_ui->m_selectTypeCBox, QOverload<int>::of(&QComboBox::activated), this, [this](int index) {
        // The activated signal comes from a user's choice, even of the entry already selected, and
        // not from setCurrentIndex. Showing a record of the default sound therefore leaves its
        // stored file name in the box.
        if (index == UIMessageTipControls::DefaultSound)
            m_ui->m_fileNameLineText->setText(DefaultVoiceFileName());
    });

    UICommonDataModel* model = UISingleton<UICommonDataModel>::GetInstance();
    QList<UISystemTipData*> defaults = model->GetDefaultSystemTipList();
    for (const UISystemTipData* tip : qAsConst(defaults)) {
        if (tip)
            m_defaultTipList.append(CopyWithAppFolder(tip));
    }
    // The model's list is released here, which is why the loop above keeps copies and not the
    // pointers.
    model->FreeSystemTipList(&defaults);
    QList<UISystemTipData*> custom = model->GetCustomSystemTipList();
    // With no custom records the working list starts as a second set of copies, so edits never
    // reach the defaults.
    AppendTipCopies(custom.isEmpty() ? m_defaultTipList : custom);
    model->FreeSystemTipList(&custom);
    // Stays last: selecting the row runs R_currentItemChanged, which looks in both lists and needs
    // the controls.
    m_ui->m_listView->setCurrentRow(0);
}

UIMessageTipSettingWnd::~UIMessageTipSettingWnd()
{
    ClearTipList();
    qDeleteAll(m_defaultTipList);
    m_defaultTipList.clear();
    delete m_controls;
    delete m_ui;
}

QString UIMessageTipSettingWnd::GetTipTypeKey(int row)
{
    if (row < 0 || row >= kTipTypeKeyCount)
        return QString();
    return QLatin1String(kTipTypeKeys[row]);
}

QString UIMessageTipSettingWnd::DefaultVoiceFileName()
{
    return UIMessageTipControls::DefaultVoiceFileName();
}

UISystemTipData* UIMessageTipSettingWnd::FindTipByType(const QList<UISystemTipData*>& list, const QString& type)
{
    for (UISystemTipData* tip : list) {
        if (tip && tip->GetType() == type)
            return tip;
    }
    return nullptr;
}

// The working record wins over the default one. The result stays owned by its list, and is null
// when neither has the type.
UISystemTipData* UIMessageTipSettingWnd::GetTipByType(const QString& type) const
{
    if (UISystemTipData* tip = FindTipByType(m_tipList, type))
        return tip;
    return FindTipByType(m_defaultTipList, type);
}

UISystemTipData* UIMessageTipSettingWnd::WorkingTipByRow(int row)
{
    const QString type = GetTipTypeKey(row);
    if (type.isEmpty())
        return nullptr;
    if (UISystemTipData* tip = FindTipByType(m_tipList, type))
        return tip;
    // A type found only among the defaults gets a working copy at its first store, so that the
    // default button can still bring the original back.
    auto* tip = new UISystemTipData(FindTipByType(m_defaultTipList, type));
    tip->SetType(type);
    m_tipList.append(tip);
    return tip;
}

void UIMessageTipSettingWnd::AppendTipCopies(const QList<UISystemTipData*>& list)
{
    for (const UISystemTipData* tip : list) {
        if (tip)
            m_tipList.append(CopyWithAppFolder(tip));
    }
}

void UIMessageTipSettingWnd::ClearTipList()
{
    // S_MessageTipSetting hands these pointers out. Deferred deletion keeps them valid until
    // control is back in the event loop, while the defaults are not sent and can be deleted at
    // once.
    for (UISystemTipData* tip : qAsConst(m_tipList))
        tip->deleteLater();
    m_tipList.clear();
}

void UIMessageTipSettingWnd::StoreRow(int row)
{
    // A row outside the table has no record, and nothing is stored for it.
    if (UISystemTipData* tip = WorkingTipByRow(row))
        m_controls->Store(tip);
}

void UIMessageTipSettingWnd::ShowSystemTipData(const UISystemTipData* tip)
{
    if (!tip)
        LogHelper::GetInstance()->WriteErrorLog(QStringLiteral("UIMessageTipSettingWnd.cpp"), __LINE__,
                                                QStringLiteral("不应该走到这！"));
    m_controls->Show(tip);
}

void UIMessageTipSettingWnd::R_currentIndexChanged(int index)
{
    // With AsStored this only switches the browse and audition buttons; the file name is left to
    // the activated handler.
    m_controls->SoundChoiceChanged(index);
}

void UIMessageTipSettingWnd::R_currentItemChanged(QListWidgetItem* current, QListWidgetItem* previous)
{
    const int previousRow = previous ? m_ui->m_listView->row(previous) : -1;
    // The first selection has no previous item, so the controls' initial state is not stored into
    // any record. Storing must precede showing, which overwrites the controls.
    if (previousRow != -1)
        StoreRow(previousRow);
    const int currentRow = current ? m_ui->m_listView->row(current) : -1;
    ShowSystemTipData(GetTipByType(GetTipTypeKey(currentRow)));
}

void UIMessageTipSettingWnd::R_OnOkClick()
{
    const int row = m_ui->m_listView->currentRow();
    // Row changes store only the row being left, so the edits of the row still selected would be
    // lost without this.
    if (row != -1)
        StoreRow(row);
    emit S_MessageTipSetting(m_tipList);
    emit S_Closed();
}

void UIMessageTipSettingWnd::R_OnDefaultClick()
{
    // Drops the edits of every row, not just the selected one.
    ClearTipList();
    AppendTipCopies(m_defaultTipList);
    emit S_MessageTipSetting(m_tipList);
    emit S_Closed();
}

// The working list is not sent, so edits made since opening go no further than this window.
void UIMessageTipSettingWnd::R_OnCancelClick()
{
    emit S_Closed();
}

void UIMessageTipSettingWnd::R_OnBrowserClick()
{
    m_controls->Browse(this);
}

void UIMessageTipSettingWnd::R_OnAuditionClick()
{
    m_controls->Audition();
}

// Only switches the controls; the record takes over the new state when its row is stored.
void UIMessageTipSettingWnd::R_OnEnableClick()
{
    m_controls->SetGroupEnabled(true);
}

void UIMessageTipSettingWnd::R_OnDisableClick()
{
    m_controls->SetGroupEnabled(false);
}
