/*
 * Lists the saved accounts in a frameless tool window that drops down from the login form. A click
 * looks the account up again by user name, emits it and hides the list. A deletion goes to the
 * configuration service first, then to the listeners, and the rows are rebuilt afterwards. Losing
 * activation hides the window and starts a timer that HiddenWithin reads.
 */
#include "UILoginUserListWnd.h"

#include <QKeyEvent>

#include "CommInfo.h"
#include "DbUiService.h"
#include "DbUiSystemConfigService.h"
#include "UIPlainText.h"
#include "Widget_Login_UserList.h"
#include "ui_UILoginUserListWnd.h"

#include <QEvent>

UILoginUserListWnd::UILoginUserListWnd(QWidget* parent)
    : QWidget(parent)
    , m_ui(new Ui::UILoginUserListWnd)
{
    m_ui->setupUi(this);
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    connect(m_ui->m_userWordListWidget, &QListWidget::itemClicked, this, &UILoginUserListWnd::R_OnItemClicked);
    m_ui->m_userWordListWidget->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_ui->m_userWordListWidget->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The window filters its own events; eventFilter depends on this to see the deactivation.
    installEventFilter(this);
    LoadAccounts();
}

UILoginUserListWnd::~UILoginUserListWnd()
{
    delete m_ui;
}

QListWidget* UILoginUserListWnd::ListWidget() const
{
    return m_ui->m_userWordListWidget;
}

// Appends rows without clearing old ones, so a reload has to empty the list first. Null entries
// are skipped and use up no index.
void UILoginUserListWnd::LoadAccounts()
{
    int index = 0;
    const QList<CommInfo*> accounts = DbUiService::GetInstance()->SystemConfigService()->GetAccountList();
    for (CommInfo* account : accounts) {
        if (account)
            AddAccountRow(account, index++);
    }
}

void UILoginUserListWnd::AddAccountRow(CommInfo* account, int index)
{
    QListWidgetItem* item = new QListWidgetItem(m_ui->m_userWordListWidget);
    item->setSizeHint(QSize(260, 54));
    Widget_Login_UserList* row = new Widget_Login_UserList();
    const QString userName = account->GetValueByKey(QStringLiteral("username"));
    const QString display =
        QStringLiteral("%1(%2)").arg(UIPlainText::Name(userName),
                                    UIPlainText::Name(account->GetValueByKey(QStringLiteral("nickname"))));
    // The display text goes through UIPlainText, while the plain user name is kept as the key for
    // lookup and deletion.
    row->SetAccount(display, userName, index);
    m_ui->m_userWordListWidget->setItemWidget(item, row);
    connect(row, &Widget_Login_UserList::Signal_DeleteRow, this, &UILoginUserListWnd::Slot_DeleteRow);
}

void UILoginUserListWnd::R_OnItemClicked(QListWidgetItem* item)
{
    auto* row = qobject_cast<Widget_Login_UserList*>(m_ui->m_userWordListWidget->itemWidget(item));
    if (!row)
        return;
    CommInfo* account = DbUiService::GetInstance()->SystemConfigService()->GetAccountById(row->GetUserName());
    // The account may be null if the lookup finds nothing, so receivers have to test it.
    emit S_OnItemClick(account);
    hide();
}

void UILoginUserListWnd::Slot_DeleteRow(QString userName)
{
    // The removal is saved at once by the data library, so the account and its
    // password do not come back at the next start.
    DbUiService::GetInstance()->SystemConfigService()->DelectAccount(userName);
    emit S_AccountRemoved(userName);
    // The row widget that asked is among those cleared; let it finish first.
    QMetaObject::invokeMethod(
        this,
        [this]() {
            m_ui->m_userWordListWidget->clear();
            LoadAccounts();
        },
        Qt::QueuedConnection);
}

bool UILoginUserListWnd::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == this && event->type() == QEvent::WindowDeactivate) {
        // Lets the login form tell that its arrow button's press has just closed the list,
        // although the list is already hidden when the click arrives.
        m_hiddenAt.start();
        hide();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void UILoginUserListWnd::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        hide();
        return;
    }
    QWidget::keyPressEvent(event);
}

// False as long as the window has never been hidden by losing activation, since the timer is
// invalid until then.
bool UILoginUserListWnd::HiddenWithin(qint64 milliseconds) const
{
    return m_hiddenAt.isValid() && m_hiddenAt.elapsed() <= milliseconds;
}
