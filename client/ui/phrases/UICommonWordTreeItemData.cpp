/*
 * Paints one phrase tree entry and turns its buttons into requests. SetEntry stores the entry and
 * picks icon and button page; SetButtonVisible then shows or hides that page. Add and edit open a
 * dialog whose answer comes back to a slot here, and the slot passes it on as a signal, as does a
 * confirmed delete. The row saves nothing itself: whoever listens to its signals does.
 */
#include "UICommonWordTreeItemData.h"

#include "UIPlainText.h"

#include "GlobalConstants.h"
#include "MCommonWordData.h"
#include "UIAddCommonWord.h"
#include "UICommonDataModel.h"
#include "UIMessageBox.h"
#include "UIModifyCommonWord.h"
#include "UISettingCommonWordWnd.h"
#include "UISingleton.h"

#include "UICommonWordInfo.h"

#include "ui_UICommonWordTreeItemData.h"

#include <memory>

namespace {
const QString kDirIcon = QStringLiteral("QLabel{ border-image: url(:/Resources/Ws/comm_dir.png);}");
const QString kPhraseIcon = QStringLiteral("QLabel{ border-image: url(:/Resources/Ws/comm_node.png);}");
} // namespace

UICommonWordTreeItemData::UICommonWordTreeItemData(QWidget* parent)
    : QWidget(parent)
    , m_ui(new Ui::UICommonWordTreeItemData)
{
    m_ui->setupUi(this);
    connect(m_ui->m_btn_add, &QToolButton::clicked, this, &UICommonWordTreeItemData::R_OnAddBtnClick);
    connect(m_ui->m_btn_addMore, &QToolButton::clicked, this, &UICommonWordTreeItemData::R_OnAddMoreBtnClick);
    connect(m_ui->m_btn_delete, &QToolButton::clicked, this, &UICommonWordTreeItemData::R_OnDeleteBtnClick);
    connect(m_ui->m_btn_modify, &QToolButton::clicked, this, &UICommonWordTreeItemData::R_OnModifyBtnClick);
    m_ui->m_nameLable->setText(QString());
}

UICommonWordTreeItemData::~UICommonWordTreeItemData()
{
    delete m_ui;
}

void UICommonWordTreeItemData::SetCommonWordData(MCommonWordData* data)
{
    if (!data)
        return;
    SetEntry(data->GetId(), data->GetPid(), data->IsDir(), data->GetTreeType(), data->GetTitle(), data->GetContent(),
             data->GetHotKey());
}

void UICommonWordTreeItemData::SetEntry(const QString& id, const QString& pid, bool isDir, const QString& kind,
                                        const QString& title, const QString& content, const QString& hotKey)
{
    // All fields are replaced before anything is shown, because one row object may stand for many
    // entries in turn and must carry nothing over from the last.
    m_id = id;
    m_isDir = isDir;
    m_pid = pid;
    m_content = content;
    m_hotKey = hotKey;
    m_title = title;
    m_kind = kind;
    ShowTitle();
    // The buttons start hidden for each new entry, until SetButtonVisible asks for them.
    m_ui->stackedWidget->hide();
    // An entry of any other kind gets the folder icon, even when it is not a folder.
    const bool known = m_kind == QLatin1String("company") || m_kind == QLatin1String("personal");
    // One row may be filled again and again to paint a tree: styled only on a change.
    const QString& icon = known && !m_isDir ? kPhraseIcon : kDirIcon;
    if (m_ui->m_iconLabel->styleSheet() != icon)
        m_ui->m_iconLabel->setStyleSheet(icon);
    // Page 0 has the folder's buttons, page 1 the phrase's. Other kinds keep the page set before,
    // which does no harm as SetButtonVisible does not show it for them.
    if (m_kind == QLatin1String("personal"))
        m_ui->stackedWidget->setCurrentIndex(m_isDir ? 0 : 1);
}

void UICommonWordTreeItemData::ShowTitle()
{
    UIPlainText::Set(m_ui->m_nameLable, m_title);
    m_ui->m_nameLable->setToolTip(UIPlainText::ToolTip(QStringLiteral("内容：%1\n快捷键：%2").arg(m_content, m_hotKey)));
}

void UICommonWordTreeItemData::SetButtonVisible(bool visible)
{
    // Other kinds need no hiding here: SetEntry has already hidden the buttons.
    if (m_kind != QLatin1String("personal"))
        return;
    // The root of the agent's phrases never offers buttons.
    m_ui->stackedWidget->setVisible(visible && !m_pid.isEmpty());
}

bool UICommonWordTreeItemData::IsButtonAreaVisible() const
{
    // isHidden() tells whether the area itself was hidden, so the answer holds even while the row
    // or its window is not on screen; isVisible() would be false then.
    return !m_ui->stackedWidget->isHidden();
}

int UICommonWordTreeItemData::ButtonPage() const
{
    return m_ui->stackedWidget->currentIndex();
}

QString UICommonWordTreeItemData::IconStyle() const
{
    return m_ui->m_iconLabel->styleSheet();
}

QString UICommonWordTreeItemData::NameToolTip() const
{
    return m_ui->m_nameLable->toolTip();
}

void UICommonWordTreeItemData::R_OnAddBtnClick()
{
    auto* dialog = new UIAddCommonWord();
    // The row is the receiver: if it is deleted while the dialog is open, the connection goes with
    // it and the new phrase is lost. HasOpenDialog lets an owner check for this first.
    connect(dialog, &UIAddCommonWord::S_OnAddCommonWord, this, &UICommonWordTreeItemData::R_OnAddCommonWord);
    // A QPointer, so it turns null by itself once the dialog is deleted.
    m_dialog = dialog;
    dialog->show();
}

void UICommonWordTreeItemData::R_OnAddCommonWord(UICommonWordInfo* info)
{
    // The row's own id goes along as the folder that the new phrase belongs to.
    if (info)
        emit S_OnAddCommonWord(m_id, info);
}

void UICommonWordTreeItemData::R_OnAddMoreBtnClick()
{
    UISettingCommonWordWnd::Open(GlobalConst::OwnPhraseGroup);
}

void UICommonWordTreeItemData::R_OnModifyBtnClick()
{
    // The record is looked up afresh by id and freed when this method returns, while the dialog
    // stays open. SetCommonWordInfo therefore has to take over the texts and not keep the pointer.
    std::unique_ptr<UICommonWordInfo> found(
        UISingleton<UICommonDataModel>::GetInstance()->GetCommonWordGroupById(GlobalConst::OwnPhraseGroup, m_id));
    if (!found)
        return;
    auto* dialog = new UIModifyCommonWord();
    connect(dialog, &UIModifyCommonWord::S_OnModifyCommonWord, this, &UICommonWordTreeItemData::R_OnModifyCommonWord);
    dialog->SetCommonWordInfo(found.get());
    m_dialog = dialog;
    dialog->show();
}

void UICommonWordTreeItemData::R_OnModifyCommonWord(UICommonWordInfo* info)
{
    if (!info)
        return;
    // The phrase tree's model stores and saves the change, and shows it in
    // every phrase tree without rebuilding them.
    const QString title = info->Title();
    // The texts are copied before the signal goes out, so the row does not depend on the record
    // once receivers have run.
    const QString content = info->Content();
    const QString hotKey = info->HotKey();
    emit S_OnModifyCommonWord(info);
    ShowTexts(title, content, hotKey);
}

void UICommonWordTreeItemData::ShowTexts(const QString& title, const QString& content, const QString& hotKey)
{
    m_title = title;
    m_content = content;
    m_hotKey = hotKey;
    ShowTitle();
}

void UICommonWordTreeItemData::R_OnDeleteBtnClick()
{
    auto* box = new UIMessageBox();  // deletes itself when closed
    // The answer comes through the signal, not through the result of exec(), so the delete request
    // is sent from the slot.
    connect(box, &UIMessageBox::S_ResultOK, this, &UICommonWordTreeItemData::R_OnDeleteResultOK);
    box->setWindowTitle(QStringLiteral("提示"));
    box->SetContent(QStringLiteral("确定删除此条常用语吗？"));
    box->SetCancelBtnVisible(true);
    box->exec();
}

void UICommonWordTreeItemData::R_OnDeleteResultOK(bool isOk)
{
    if (isOk)
        emit S_OnDeleteCommonWord(m_pid, m_id);
}
