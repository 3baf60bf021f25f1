#pragma once

#include <QElapsedTimer>
#include <QWidget>

class CommInfo;
class QListWidget;
class QListWidgetItem;

namespace Ui {
class UILoginUserListWnd;
}

// Drop-down list of the accounts saved on this machine. A chosen row hands
// the account's settings map to the login window; a removed row is gone from
// the saved accounts for good.
class UILoginUserListWnd : public QWidget
{
    Q_OBJECT
public:
    explicit UILoginUserListWnd(QWidget* parent = nullptr);
    ~UILoginUserListWnd() override;

    QListWidget* ListWidget() const;
    // True when losing the focus hid the list no longer than the given time
    // ago: a click on the opener that took the focus has just closed it.
    bool HiddenWithin(qint64 milliseconds) const;

signals:
    // The data library's record (not a copy), or null when it no longer knows the account.
    void S_OnItemClick(CommInfo* account);
    // A saved account was removed from the machine's accounts.
    void S_AccountRemoved(QString userName);

public slots:
    void Slot_DeleteRow(QString userName);
    void R_OnItemClicked(QListWidgetItem* item);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Escape closes the list.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void LoadAccounts();
    void AddAccountRow(CommInfo* account, int index);

    Ui::UILoginUserListWnd* m_ui;
    QElapsedTimer m_hiddenAt;
};
