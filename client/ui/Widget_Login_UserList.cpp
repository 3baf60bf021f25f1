/*
 * One row of an account list, with two labels and a remove button. The row does not remove itself:
 * a press on the button reports the user name last given to SetAccount, and the receiver acts on
 * it.
 */
#include "Widget_Login_UserList.h"

#include "UIPlainText.h"

#include "ui_Widget_Login_UserList.h"

Widget_Login_UserList::Widget_Login_UserList(QWidget* parent, Qt::WindowFlags flags)
    : QWidget(parent, flags)
    , m_ui(new Ui::Widget_Login_UserListClass)
{
    m_ui->setupUi(this);
    connect(m_ui->pushButton, &QPushButton::clicked, this, &Widget_Login_UserList::Slot_RemoveCurItem);
}

Widget_Login_UserList::~Widget_Login_UserList()
{
    delete m_ui;
}

void Widget_Login_UserList::SetAccount(const QString& displayText, const QString& userName, int index)
{
    UIPlainText::Set(m_ui->label_user, displayText);
    UIPlainText::Set(m_ui->label_id, userName);
    // Kept apart from the label, so the signal carries the name exactly as it was given.
    m_userName = userName;
    m_index = index;
}

QString Widget_Login_UserList::DisplayText() const
{
    return m_ui->label_user->text();
}

QString Widget_Login_UserList::IdText() const
{
    return m_ui->label_id->text();
}

QWidget* Widget_Login_UserList::RemoveButton() const
{
    return m_ui->pushButton;
}

void Widget_Login_UserList::Slot_RemoveCurItem()
{
    emit Signal_DeleteRow(m_userName);
}
