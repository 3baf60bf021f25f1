#include "UISettingCommonWordWnd.h"

#include "CommonSignalController.h"
#include "UIAddCommonWord.h"
#include "UIAddCommonWordDir.h"
#include "UICommonDataModel.h"
#include "UICommonWordGroupRead.h"
#include "UICommonWordImportJob.h"
#include "UICommonWordImporter.h"
#include "UICommonWordRows.h"
#include "UIMenuButton.h"
#include "UIMessageBox.h"
#include "UIModifyCommonWord.h"
#include "UIModifyCommonWordDir.h"
#include "UIPhraseTreeFill.h"
#include "UISaveFileDialog.h"
#include "UISingleton.h"

#include "CommonWordLimits.h"
#include "CommonWordSnapshot.h"
#include "DbUiCommonWordService.h"
#include "DbUiService.h"
#include "DbUiUserInfoService.h"
#include "GlobalConstants.h"
#include "IProtocolAgent.h"
#include "LogHelper.h"
#include "UICommonWordInfo.h"
#include "UIUserInfo.h"
#include "UtilsHelper.h"

#include "ui_UISettingCommonWordWnd.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QProgressDialog>
#include <QTimer>
#include <QTreeWidgetItem>

#include <memory>
#include <utility>

namespace {

const QString kCompanyId = QStringLiteral("company");
const QString kRootParent = QStringLiteral("-1");
const QString kSaveFailed = QStringLiteral("保存常用语失败！");
constexpr int kImportProgressDelayMs = 300;

const QString kTplBtnStyle = QStringLiteral(
    "QToolButton{background-color: rgba(255, 255, 255, 0); border-image: url(:/Resources/Image/toolbtn_normal.png); "
    "color: %1;}\nQToolButton:hover, QToolButton:pressed{background-color: rgba(255, 255, 255, 0); "
    "border-image: url(:/Resources/Image/toolbtn_normal.png); color: #ffffff;}");
const QString kTplHoverStyle = QStringLiteral(
    "QToolButton{background-color: rgba(255, 255, 255, 0); border-image: url(:/Resources/Image/toolbtn_normal.png); "
    "color: %1;}");
const QString kImportBtnStyle = QStringLiteral(
    "QToolButton{background-color: %1; border-image: url(:/Resources/Image/toolbtn_normal.png); color: #ffffff;}");

DbUiCommonWordService* Store()
{
    return DbUiService::GetInstance()->CommonWordService();
}

UICommonDataModel* Cache()
{
    return UISingleton<UICommonDataModel>::GetInstance();
}

QString WordActionKey(QObject* sender)
{
    auto* action = qobject_cast<QAction*>(sender);
    return action ? action->data().toString() : QString();
}

// What the agent is told when an import takes nothing: the cause, so a
// broken installation or a workbook too large is not taken for a wrong file.
QString ImportFailureNote(int outcome)
{
    switch (outcome) {
    case UICommonWordImporter::TooLargeToSave:
        return QStringLiteral("常用语超过%1MB（常用语文件的上限），没有导入！").arg(CommonWordLimits::kMaxFileBytes >> 20);
    case UICommonWordImporter::TooLarge:
        return QStringLiteral("常用语超过%1层目录或%2条，没有导入！")
            .arg(CommonWordLimits::kMaxDepth)
            .arg(CommonWordLimits::kMaxEntries);
    case UICommonWordImporter::NoWorkbook:
        return QStringLiteral("文件不是Excel 97-2003工作簿(.xls)或已损坏，没有导入！");
    case UICommonWordImporter::ReaderMissing:
        return QStringLiteral("找不到表格读取程序ToviraExcelReader，无法导入表格，请重新安装客户端！");
    case UICommonWordImporter::ReaderOutOfMemory:
        return QStringLiteral("表格太大，读取时超出了内存限制，没有导入！");
    case UICommonWordImporter::ReaderFailed:
        return QStringLiteral("表格读取程序没能读完这个文件（程序出错或超时），没有导入！");
    default:
        return QStringLiteral("没有从文件中读到常用语，请检查文件格式！");
    }
}

} // namespace

UISettingCommonWordWnd::UISettingCommonWordWnd(QWidget*, const QString& workbookReader)
    : QWidget(nullptr)
    , m_ui(new Ui::UISettingCommonWordWnd)
{
    m_ui->setupUi(this);
    setAttribute(Qt::WA_DeleteOnClose);
    CommonSignalController* bus = UISingleton<CommonSignalController>::GetInstance();
    connect(this, &UISettingCommonWordWnd::S_SaveCommonWordToLocal, bus, &CommonSignalController::S_SaveCommonWordToLocal);
    InitTree();
    InitDownloadTplMenu();
    InitImportMenu();
    InitButtons();
    m_importJob = new UICommonWordImportJob(this, workbookReader);
    connect(m_importJob, &UICommonWordImportJob::S_Read, this, &UISettingCommonWordWnd::R_OnImportRead);
}

UISettingCommonWordWnd* UISettingCommonWordWnd::Open(const QString& groupId)
{
    auto* window = new UISettingCommonWordWnd();
    window->InitCommonWordTree(groupId);
    window->show();
    return window;
}

UISettingCommonWordWnd::~UISettingCommonWordWnd()
{
    m_fill->Stop();
    // An import the tree had not shown whole is in the store all the same.
    if (m_importsShowing > 0)
        AnnounceImport();
    // Tens of thousands of rows freed at once held the GUI thread.
    UIPhraseTreeFill::FreeRows(m_ui->m_commonWordTree);
    delete m_downloadTplMenu;
    delete m_importMenu;
    delete m_ui;
}

void UISettingCommonWordWnd::InitTree()
{
    QTreeWidget* tree = m_ui->m_commonWordTree;
    tree->setDragEnabled(false);
    tree->setColumnWidth(0, 200);
    // Wide enough for the longest hot key, "Ctrl + Alt + Shift + B".
    tree->setColumnWidth(1, 160);
    tree->setExpandsOnDoubleClick(false);
    m_fill = new UIPhraseTreeFill(tree, this);
    m_groupRead = new UICommonWordGroupRead(this);
    connect(m_groupRead, &UICommonWordGroupRead::S_Read, this, &UISettingCommonWordWnd::R_OnGroupRead);
    connect(tree, &QTreeWidget::itemClicked, this, &UISettingCommonWordWnd::R_OnItemClicked);
    connect(tree, &QTreeWidget::itemDoubleClicked, this, &UISettingCommonWordWnd::R_OnItemDoubleClicked);
}

void UISettingCommonWordWnd::InitButtons()
{
    using W = UISettingCommonWordWnd;
    connect(m_ui->m_exportBtn, &QToolButton::clicked, this, &W::R_OnExportBtnClick);
    connect(m_ui->m_createDirBtn, &QToolButton::clicked, this, &W::R_OnCreateDirBtnClick);
    connect(m_ui->m_createCommonWordBtn, &QToolButton::clicked, this, &W::R_OnCreateCommonWordBtnClick);
    connect(m_ui->m_modifyBtn, &QToolButton::clicked, this, &W::R_OnModifyBtnClick);
    connect(m_ui->m_deleteBtn, &QToolButton::clicked, this, &W::R_OnDeleteBtnClick);
    connect(m_ui->m_moveUpBtn, &QToolButton::clicked, this, &W::R_OnMoveUpBtnClick);
    connect(m_ui->m_moveDownBtn, &QToolButton::clicked, this, &W::R_OnMoveDownBtnClick);
    connect(m_ui->m_saveLocBtn, &QToolButton::clicked, this, &W::R_OnSaveLocBtnClick);
    connect(m_ui->m_closeBtn, &QToolButton::clicked, this, &W::R_OnCloseBtnClick);
}

void UISettingCommonWordWnd::InitDownloadTplMenu()
{
    m_downloadTplMenu = new QMenu;
    AddDownloadTplMenuAction(m_downloadTplMenu, QString(), QStringLiteral("商务通格式"), QStringLiteral("swtimport"));
    AddDownloadTplMenuAction(m_downloadTplMenu, QString(), QStringLiteral("快商通格式"), QStringLiteral("kstimport"));
    AddDownloadTplMenuAction(m_downloadTplMenu, QString(), QStringLiteral("招商版格式"), QStringLiteral("wsimport"));
    UIMenuButton* button = m_ui->m_moreBtn;
    button->SetMenu(m_downloadTplMenu);
    button->SetMainBtnIconText(QString(), QStringLiteral("下载模版"), Qt::ToolButtonTextBesideIcon);
    button->SetMainBtnStyleSheet(kTplBtnStyle.arg(QStringLiteral("#1a8ce4")));
    button->SetArrawBtnStyleSheet(kTplBtnStyle.arg(QStringLiteral("#1a8ce4")));
    button->SetBkPanelStyleSheet(QStringLiteral("border-image: url(:/Resources/Image/m_normal_common.png);"));
    connect(button, &UIMenuButton::S_MoveOnButton, this, &UISettingCommonWordWnd::R_MoveOnDownLoadTplMenuButton);
    connect(button, &UIMenuButton::S_MainBtnClicked, this, &UISettingCommonWordWnd::R_OnDownLoadTplBtnClick);
    connect(button, &UIMenuButton::S_ArrawBtnClicked, this, &UISettingCommonWordWnd::R_OnDownLoadTplBtnClick);
}

void UISettingCommonWordWnd::InitImportMenu()
{
    m_importMenu = new QMenu;
    AddImportMenuAction(m_importMenu, QString(), QStringLiteral("Tovira通格式"), QStringLiteral("import"));
    AddImportMenuAction(m_importMenu, QString(), QStringLiteral("商务通格式"), QStringLiteral("swtimport"));
    AddImportMenuAction(m_importMenu, QString(), QStringLiteral("快商通格式"), QStringLiteral("kstimport"));
    AddImportMenuAction(m_importMenu, QString(), QStringLiteral("招商版格式"), QStringLiteral("wsimport"));
    UIMenuButton* button = m_ui->m_importBtn;
    button->SetMenu(m_importMenu);
    button->SetMainBtnIconText(QStringLiteral(":/Resources/Image/m_common_import.png"), QStringLiteral("导入"),
                               Qt::ToolButtonTextBesideIcon);
    button->SetArrawBtnVisible(true);
    button->SetBkPanelStyleSheet(QStringLiteral("background-color: #259de2;"));
    R_MoveOnImportMenuButton(false);
    button->SetArrawBtnIcon(QStringLiteral(":/Resources/Image/a_arraw_1.png"));
    connect(button, &UIMenuButton::S_MoveOnButton, this, &UISettingCommonWordWnd::R_MoveOnImportMenuButton);
    connect(button, &UIMenuButton::S_MainBtnClicked, this, &UISettingCommonWordWnd::R_OnImportBtnClick);
    connect(button, &UIMenuButton::S_ArrawBtnClicked, this, &UISettingCommonWordWnd::R_OnImportBtnClick);
}

void UISettingCommonWordWnd::AddDownloadTplMenuAction(QMenu* menu, const QString& iconFile, const QString& label,
                                                      const QString& key)
{
    auto* action = new QAction(QIcon(iconFile), label, this);
    action->setData(key);
    connect(action, &QAction::triggered, this, &UISettingCommonWordWnd::R_OnDownloadTplMenuClicked);
    menu->addAction(action);
}

void UISettingCommonWordWnd::AddImportMenuAction(QMenu* menu, const QString& iconFile, const QString& label,
                                                 const QString& key)
{
    auto* action = new QAction(QIcon(iconFile), label, this);
    action->setData(key);
    connect(action, &QAction::triggered, this, &UISettingCommonWordWnd::R_OnImportMenuClicked);
    menu->addAction(action);
}

// ---- tree ----

QTreeWidgetItem* UISettingCommonWordWnd::MakeItem(const UICommonWordInfo* record)
{
    QTreeWidgetItem* item = UIPhraseTreeFill::MakeItem(record->Id(), record->Title(), record->HotKey(), record->Content());
    for (const UICommonWordInfo* child : record->ChildList()) {
        if (child)
            item->addChild(MakeItem(child));
    }
    return item;
}

QString UISettingCommonWordWnd::ItemId(const QTreeWidgetItem* item)
{
    return item ? item->data(0, Qt::UserRole).toString() : QString();
}

void UISettingCommonWordWnd::InitCommonWordTree(QString groupId)
{
    m_rootId = groupId;
    // A small group is shown at once; a large one is read beside the GUI
    // thread and shown over later turns, the window open meanwhile.
    m_groupRead->Start(groupId);
}

void UISettingCommonWordWnd::R_OnGroupRead(const QVector<UICommonWordRow>& rows)
{
    m_fill->Add(rows, nullptr);
    m_fill->Continue();
}

UICommonWordInfo* UISettingCommonWordWnd::FindCurrentRecord() const
{
    QTreeWidgetItem* current = m_ui->m_commonWordTree->currentItem();
    return current ? Cache()->GetCommonWordGroupById(m_rootId, ItemId(current)) : nullptr;
}

void UISettingCommonWordWnd::R_OnItemClicked(QTreeWidgetItem*, int) {}

void UISettingCommonWordWnd::R_OnItemDoubleClicked(QTreeWidgetItem*, int)
{
    R_OnModifyBtnClick();
}

// ---- adding ----

void UISettingCommonWordWnd::R_OnCreateDirBtnClick()
{
    auto* dialog = new UIAddCommonWordDir();
    connect(dialog, &UIAddCommonWordDir::S_AddCommonWordDir, this, &UISettingCommonWordWnd::R_OnAddCommonWordDir);
    dialog->show();
}

void UISettingCommonWordWnd::R_OnCreateCommonWordBtnClick()
{
    auto* dialog = new UIAddCommonWord();
    connect(dialog, &UIAddCommonWord::S_OnAddCommonWord, this, &UISettingCommonWordWnd::R_OnAddCommonWord);
    dialog->show();
}

void UISettingCommonWordWnd::R_OnAddCommonWord(UICommonWordInfo* info)
{
    if (info)
        PlaceNewRecord(info);
}

void UISettingCommonWordWnd::R_OnAddCommonWordDir(UICommonWordInfo* info, bool isTopLevel)
{
    if (!info)
        return;
    m_groupRead->Finish();
    if (isTopLevel) {
        m_ui->m_commonWordTree->insertTopLevelItem(0, MakeItem(info));
        Store()->InsertNewCommonWord(*info, m_rootId, info->Id());
        return;
    }
    PlaceNewRecord(info);
}

void UISettingCommonWordWnd::PlaceNewRecord(UICommonWordInfo* info)
{
    // Not in the rows still being read as well: it would be shown twice.
    m_groupRead->Finish();
    QTreeWidgetItem* current = m_ui->m_commonWordTree->currentItem();
    std::unique_ptr<UICommonWordInfo> found(FindCurrentRecord());
    // With nothing current, a current row gone from the store, or a phrase
    // at the top level, the entry goes first at the top: its own id is not
    // in the group yet, so the store puts it first under the root as well.
    QTreeWidgetItem* parent = nullptr;
    if (found)
        parent = found->IsDir() ? current : current->parent();
    if (!parent) {
        m_ui->m_commonWordTree->insertTopLevelItem(0, MakeItem(info));
        Store()->InsertNewCommonWord(*info, m_rootId, info->Id());
        return;
    }
    parent->insertChild(0, MakeItem(info));
    Store()->InsertNewCommonWord(*info, m_rootId, ItemId(parent));
}

// ---- modifying and deleting ----

void UISettingCommonWordWnd::R_OnModifyBtnClick()
{
    std::unique_ptr<UICommonWordInfo> found(FindCurrentRecord());
    if (!found)
        return;
    if (found->IsDir()) {
        auto* dialog = new UIModifyCommonWordDir();
        dialog->SetCommonWordInfo(found.get());
        connect(dialog, &UIModifyCommonWordDir::S_OnModifyCommonWord, this,
                &UISettingCommonWordWnd::R_OnModifyCommonWord);
        dialog->show();
        return;
    }
    auto* dialog = new UIModifyCommonWord();
    dialog->SetCommonWordInfo(found.get());
    connect(dialog, &UIModifyCommonWord::S_OnModifyCommonWord, this, &UISettingCommonWordWnd::R_OnModifyCommonWord);
    dialog->show();
}

void UISettingCommonWordWnd::R_OnModifyCommonWord(UICommonWordInfo* info)
{
    if (!info)
        return;
    m_groupRead->Finish();
    Store()->ModifyCommonWord(*info, m_rootId);
    if (QTreeWidgetItem* current = m_ui->m_commonWordTree->currentItem()) {
        current->setText(0, info->Title());
        current->setText(1, info->HotKey());
        current->setText(2, info->Content());
    }
}

void UISettingCommonWordWnd::R_OnDeleteBtnClick()
{
    QTreeWidgetItem* current = m_ui->m_commonWordTree->currentItem();
    std::unique_ptr<UICommonWordInfo> found(FindCurrentRecord());
    if (!found)
        return;
    if (!found->IsDir()) {
        m_fill->Finish();
        Store()->RemoveCommonWordGroupById(m_rootId, found->Id());
        delete current;
        return;
    }
    auto* box = new UIMessageBox();  // deletes itself when closed
    box->setWindowTitle(QStringLiteral("提示"));
    box->SetContent(QStringLiteral("您要删除的是一个快捷回复目录，该目录里面有快捷回复，\r\n"
                                  "如果您删除，将会删除该目录的所有快捷回复，您确定吗？"));
    box->SetCancelBtnVisible(true);
    connect(box, &UIMessageBox::S_ResultOK, this, &UISettingCommonWordWnd::R_ResultOK);
    box->exec();
}

void UISettingCommonWordWnd::R_ResultOK(bool ok)
{
    QTreeWidgetItem* current = m_ui->m_commonWordTree->currentItem();
    if (!ok || !current)
        return;
    m_fill->Finish();
    Store()->RemoveCommonWordGroupById(m_rootId, ItemId(current));
    delete current;
}

// ---- moving ----

void UISettingCommonWordWnd::R_OnMoveUpBtnClick()
{
    MoveCurrentItem(true);
}

void UISettingCommonWordWnd::R_OnMoveDownBtnClick()
{
    MoveCurrentItem(false);
}

void UISettingCommonWordWnd::MoveCurrentItem(bool up)
{
    QTreeWidget* tree = m_ui->m_commonWordTree;
    QTreeWidgetItem* current = tree->currentItem();
    if (!current)
        return;
    // Among siblings not all shown yet the tree's neighbour is not the store's.
    m_fill->Finish();
    QTreeWidgetItem* parent = current->parent();
    const int index = parent ? parent->indexOfChild(current) : tree->indexOfTopLevelItem(current);
    const int count = parent ? parent->childCount() : tree->topLevelItemCount();
    const int target = up ? index - 1 : index + 1;
    if (target < 0 || target >= count)
        return;
    Store()->MoveCommonWordIndex(m_rootId, parent ? ItemId(parent) : kRootParent, ItemId(current), up);
    const bool expanded = current->isExpanded();
    if (parent) {
        parent->takeChild(index);
        parent->insertChild(target, current);
    } else {
        tree->takeTopLevelItem(index);
        tree->insertTopLevelItem(target, current);
    }
    current->setExpanded(expanded);
    tree->setCurrentItem(current);
}

// ---- saving and closing ----

void UISettingCommonWordWnd::R_OnSaveLocBtnClick()
{
    // The library announces a save but never a failure: the store's own
    // write tells whether the phrases reached the file. The window and the
    // phrases in it stay as they are after a failure: the agent may save again.
    // The file is written off the GUI thread; the answer comes when it is done.
    WritePhraseFile([](bool written) {
        if (!written)
            return;
        IProtocolAgent::GetInstance()->SaveCommonWordToLocal();
        ShowNote(QStringLiteral("保存常用语成功！"));
    });
}

void UISettingCommonWordWnd::WritePhraseFile(std::function<void(bool written)> then)
{
    QPointer<UISettingCommonWordWnd> window(this);
    // The note does not need the window: it comes also when it was closed meanwhile.
    Store()->SaveCommonWordInBackground(IProtocolAgent::GetInstance(), [window, then](bool written) {
        if (!written)
            ShowNote(kSaveFailed);
        then(written);
        if (window)
            emit window->S_SaveFinished(written);
    });
}

void UISettingCommonWordWnd::R_OnCloseBtnClick()
{
    close();
}

void UISettingCommonWordWnd::ShowNote(const QString& text)
{
    auto* box = new UIMessageBox();  // deletes itself when closed
    box->setWindowTitle(QStringLiteral("提示"));
    box->SetContent(text);
    box->SetCancelBtnVisible(false);
    box->exec();
}

// ---- templates, import and export ----

void UISettingCommonWordWnd::R_OnDownLoadTplBtnClick()
{
    m_ui->m_moreBtn->ShowMenu();
}

void UISettingCommonWordWnd::R_MoveOnDownLoadTplMenuButton(bool isOn)
{
    UIMenuButton* button = m_ui->m_moreBtn;
    const QString style = kTplHoverStyle.arg(isOn ? QStringLiteral("#ffffff") : QStringLiteral("#1a8ce4"));
    button->SetMainBtnStyleSheet(style);
    button->SetArrawBtnStyleSheet(style);
    button->SetBkPanelStyleSheet(isOn ? QStringLiteral("border-image: url(:/Resources/Image/m_over_common.png);")
                                      : QStringLiteral("border-image: url(:/Resources/Image/m_normal_common.png);"));
}

void UISettingCommonWordWnd::R_OnImportBtnClick()
{
    m_ui->m_importBtn->ShowMenu();
}

void UISettingCommonWordWnd::R_MoveOnImportMenuButton(bool isOn)
{
    // The parts carry the panel's colour themselves: the window's white
    // background reaches them otherwise.
    const QString colour = isOn ? QStringLiteral("#45ace6") : QStringLiteral("#259de2");
    UIMenuButton* button = m_ui->m_importBtn;
    button->SetBkPanelStyleSheet(QStringLiteral("background-color: %1;").arg(colour));
    button->SetMainBtnStyleSheet(kImportBtnStyle.arg(colour));
    button->SetArrawBtnStyleSheet(kImportBtnStyle.arg(colour));
}

void UISettingCommonWordWnd::R_OnDownloadTplMenuClicked()
{
    const QString key = WordActionKey(sender());
    QString templateName;
    if (key.compare(QLatin1String("kstimport"), Qt::CaseInsensitive) == 0)
        templateName = QStringLiteral("kst.xls");
    else if (key.compare(QLatin1String("swtimport"), Qt::CaseInsensitive) == 0)
        templateName = QStringLiteral("swt.xls");
    else if (key.compare(QLatin1String("wsimport"), Qt::CaseInsensitive) == 0)
        templateName = QStringLiteral("zsb.xls");
    else
        return;
    const QString target =
        UISaveFileDialog::Ask(this, QStringLiteral("另存为"), QDir::currentPath(), QStringLiteral("All file(*.xls)"));
    if (target.isEmpty())
        return;
    CopyOut(QStringLiteral("%1/%2").arg(UtilsHelper::GetAppDirPath(), templateName), target);
}

void UISettingCommonWordWnd::R_OnExportBtnClick()
{
    QString target =
        UISaveFileDialog::Ask(this, QStringLiteral("另存为"), QDir::currentPath(), QStringLiteral("All file(*.conf)"));
    if (target.isEmpty())
        return;
    // A name typed without the suffix still gives a file the import lists.
    if (QFileInfo(target).suffix().isEmpty())
        target += QStringLiteral(".conf");
    const UIUserInfo* user = DbUiService::GetInstance()->UserInfoService()->UserInfo();
    if (!user) {
        ShowNote(QStringLiteral("导出失败！"));
        return;
    }
    // The file on disk must hold the changes not saved yet.
    const QString source =
        QStringLiteral("%1/%2").arg(UtilsHelper::GetUserDataDir(user->UserId()), QStringLiteral("commonword.conf"));
    WritePhraseFile([source, target](bool written) {
        if (written)
            CopyOut(source, target);
    });
}

bool UISettingCommonWordWnd::CopyOut(const QString& source, const QString& target)
{
    // As QFile::copy does, an existing file is left as it was.
    if (QFile::copy(source, target))
        return true;
    LogHelper::GetInstance()->WriteErrorLog(__FILE__, __LINE__,
                                            QStringLiteral("复制文件失败: %1 -> %2").arg(source, target));
    ShowNote(QStringLiteral("文件保存失败，请确认该文件不存在且目录可写！"));
    return false;
}

void UISettingCommonWordWnd::R_OnImportMenuClicked()
{
    const QString key = WordActionKey(sender());
    if (key.compare(QLatin1String("kstimport"), Qt::CaseInsensitive) == 0)
        ImportFromFile(QStringLiteral("kst"));
    else if (key.compare(QLatin1String("swtimport"), Qt::CaseInsensitive) == 0)
        ImportFromFile(QStringLiteral("swt"));
    else if (key.compare(QLatin1String("import"), Qt::CaseInsensitive) == 0)
        ImportFromFile(QStringLiteral("me"));
    else if (key.compare(QLatin1String("wsimport"), Qt::CaseInsensitive) == 0)
        ImportFromFile(QStringLiteral("ws"));
}

void UISettingCommonWordWnd::ImportFromFile(const QString& kind)
{
    const QString filter = kind == QLatin1String("me") ? QStringLiteral("*.conf") : QStringLiteral("*.xls");
    const QString fileName = UISaveFileDialog::AskOpen(this, QStringLiteral("打开"), QString(), filter);
    if (fileName.isEmpty())
        return;
    ImportCommonWord(fileName, kind);
}

bool UISettingCommonWordWnd::ImportCommonWord(const QString& fileName, const QString& kind)
{
    if (!m_importJob->Start(fileName, kind, m_rootId))
        return false;
    ShowImportProgress(true);
    return true;
}

void UISettingCommonWordWnd::ShowImportProgress(bool on)
{
    m_ui->m_importBtn->setEnabled(!on);
    if (!on) {
        delete m_importProgress;
        return;
    }
    // Shown only when the import takes more than a moment.
    m_importProgress = new QProgressDialog(QStringLiteral("正在导入常用语，请稍候……"), QString(), 0, 0, this);
    m_importProgress->setWindowTitle(QStringLiteral("导入"));
    m_importProgress->setWindowModality(Qt::WindowModal);
    m_importProgress->setCancelButton(nullptr);
    m_importProgress->setMinimumDuration(kImportProgressDelayMs);
    m_importProgress->setValue(0);
}

void UISettingCommonWordWnd::R_OnImportRead(int outcome, const QList<UICommonWordInfo*>& records,
                                            const QVector<UICommonWordRow>& rows,
                                            const std::shared_ptr<const CommonWordSnapshot>& copy)
{
    // The group's rows go first: the import is shown above them, as stored.
    m_groupRead->Finish();
    if (outcome != UICommonWordImporter::Read) {
        qDeleteAll(records);
        ShowImportProgress(false);
        ShowNote(ImportFailureNote(outcome));
        emit S_ImportFinished(false);
        return;
    }
    // The store takes the records at once, so a save or a close while the
    // rows are still being put in loses none of them; what the group held
    // already is not taken twice. The tree shows the rest over the next
    // turns, where the store put it, and the window stays usable.
    const QVector<UICommonWordRow> shown = UICommonWordRows::Merged(rows, UICommonWordImporter::StoreInGroup(records, m_rootId));
    // Rows that go into folders the tree has: those must be in it first.
    if (UICommonWordRows::AnyShown(shown))
        m_fill->Finish();
    ++m_importsShowing;
    m_fill->Add(shown, m_ui->m_commonWordTree->topLevelItem(0), [this] {
        --m_importsShowing;
        AnnounceImport();
        emit S_ImportFinished(true);
    });
    KeepImport(copy);
    ShowImportProgress(false);
    m_fill->Continue();
}

void UISettingCommonWordWnd::KeepImport(const std::shared_ptr<const CommonWordSnapshot>& copy)
{
    // The chat page's phrase tree shows an import of the agent's own phrases
    // without a save: the phrase file takes it too, so the next start shows
    // it, whether he pressed "保存" or not. Only the import: his other
    // changes are his to save or leave.
    if (m_rootId != GlobalConst::OwnPhraseGroup)
        return;
    // Said even when the window was closed meanwhile, as a save's failure is.
    Store()->SaveImportInBackground(copy, IProtocolAgent::GetInstance(), [](bool written) {
        if (!written)
            ShowNote(kSaveFailed);
    });
}

void UISettingCommonWordWnd::AnnounceImport()
{
    // The chat page's phrase tree shows the agent's own phrases as the store
    // holds them now, not only after a save; it is rebuilt once this window
    // has put the rows in, not in the same turns.
    if (m_rootId == GlobalConst::OwnPhraseGroup)
        emit S_SaveCommonWordToLocal();
}
