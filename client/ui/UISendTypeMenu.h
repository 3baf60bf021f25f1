#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class QAction;
class QMenu;
class UITwoPartMenuButton;

// The send-key choice on a send button's menu: "按Enter键发送消息" or
// "按Ctrl+Enter键发送消息". The chosen entry carries the mark; a pick is stored
// in the agent's other settings under "sendtype" and reported.
class UISendTypeMenu : public QObject
{
    Q_OBJECT
public:
    // The entries belong to owner, like the window's other actions.
    explicit UISendTypeMenu(QObject* owner);

    // Adds the entries to menu, marks the current choice (again each time the
    // menu opens) and, when button is given, hands it the menu. The caller
    // keeps the menu.
    void Attach(QMenu* menu, UITwoPartMenuButton* button);
    // Marks the entry of sendType; a value that is neither marks none.
    void Mark(const QString& sendType);
    QList<QAction*> Entries() const;

    // The agent's "sendtype", else the system's, else "enter"; read afresh.
    static QString Current();

    // A send box's button: white "发送" on the tool-button picture over
    // panelColour, the arrow, and menu with owner's entries. The caller keeps
    // the menu and connects the clicks.
    static void SetUpSendButton(QObject* owner, UITwoPartMenuButton* button, QMenu* menu,
                                const QString& panelColour);

signals:
    void S_SendTypeChosen(const QString& sendType);

private:
    void R_OnEntryTriggered();

    QList<QPointer<QAction>> m_entries;
};
