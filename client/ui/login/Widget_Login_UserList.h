#pragma once

#include <QString>
#include <QWidget>

namespace Ui {
class Widget_Login_UserListClass;
}

// One saved account in the login window's account list, with its remove button.
class Widget_Login_UserList : public QWidget
{
    Q_OBJECT
public:
    explicit Widget_Login_UserList(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~Widget_Login_UserList() override;

    void SetAccount(const QString& displayText, const QString& userName, int index);
    QString GetUserName() const { return m_userName; }
    int Index() const { return m_index; }
    QString DisplayText() const;
    QString IdText() const;
    // The remove button, for tests that click it.
    QWidget* RemoveButton() const;

signals:
    void Signal_DeleteRow(QString userName);

public slots:
    void Slot_RemoveCurItem();

private:
    Ui::Widget_Login_UserListClass* m_ui;
    int m_index = -1;
    QString m_userName;
};
