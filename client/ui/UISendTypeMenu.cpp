/*
 * Offers the two send-key choices as menu actions, with an icon marking the active one. The
 * constructor creates the actions, Attach puts them into a menu, and a triggered action is stored
 * as the agent's setting, marked and announced. The choice is read again whenever the menu opens,
 * so several menus stay in step.
 */
#include "UISendTypeMenu.h"

#include "IUIController.h"
#include "UITwoPartMenuButton.h"

#include "DbUiPersonalConfigService.h"
#include "DbUiService.h"

#include <QAction>
#include <QMenu>

namespace {
const char kSettingKey[] = "sendtype";
const char kMark[] = ":/Resources/Image/menu_select.png";
} // namespace

UISendTypeMenu::UISendTypeMenu(QObject* owner)
    : QObject(owner)
{
    const QPair<QString, QString> entries[] = {
        {QStringLiteral("按Enter键发送消息"), QStringLiteral("enter")},
        {QStringLiteral("按Ctrl+Enter键发送消息"), QStringLiteral("ctrl_enter")},
    };
    for (const auto& [text, sendType] : entries) {
        auto* action = new QAction(QIcon(), text, owner);
        // The action carries the stored value as data; the visible text can change without
        // touching saved settings.
        action->setData(sendType);
        connect(action, &QAction::triggered, this, &UISendTypeMenu::R_OnEntryTriggered);
        m_entries << action;
    }
}

void UISendTypeMenu::Attach(QMenu* menu, UITwoPartMenuButton* button)
{
    menu->addActions(Entries());
    // Marks the choice at once, so the entries are right even before the menu first opens.
    Mark(Current());
    // Another window's menu may have changed the choice since.
    connect(menu, &QMenu::aboutToShow, this, [this] { Mark(Current()); });
    if (button)
        button->SetMenu(menu);
}

void UISendTypeMenu::Mark(const QString& sendType)
{
    // Entries that do not match get an empty icon, which removes an earlier mark.
    for (QAction* action : Entries())
        action->setIcon(action->data().toString() == sendType ? QIcon(QLatin1String(kMark)) : QIcon());
}

QList<QAction*> UISendTypeMenu::Entries() const
{
    QList<QAction*> entries;
    for (const QPointer<QAction>& action : m_entries) {
        // The actions belong to the owner and may be deleted before this object; the QPointer is
        // then null and the entry is skipped.
        if (action)
            entries << action.data();
    }
    return entries;
}

// The menu object made here is not kept in a variable: it is a child of owner and lives as long as
// owner does. Unlike in Attach, button must not be null.
void UISendTypeMenu::SetUpSendButton(QObject* owner, UITwoPartMenuButton* button, QMenu* menu,
                                     const QString& panelColour)
{
    (new UISendTypeMenu(owner))->Attach(menu, button);
    // The placeholder takes the state, giving QToolButton, QToolButton:hover and
    // QToolButton:pressed the same picture and colour.
    const QString rule =
        QStringLiteral("QToolButton%1{border-image: url(:/Resources/Image/toolbtn_normal.png);color:#FFFFFF;}");
    button->SetMainBtnStyleSheet(rule.arg(QString()) + rule.arg(QStringLiteral(":hover"))
                                 + rule.arg(QStringLiteral(":pressed")));
    button->SetInnerPanelStyleSheet(QStringLiteral("background-color: %1;").arg(panelColour));
    button->SetMainBtnIconText(QString(), QStringLiteral("发送"), Qt::ToolButtonTextOnly);
    button->SetArrawBtnIcon(QStringLiteral(":/Resources/Image/a_arraw_1.png"));
}

QString UISendTypeMenu::Current()
{
    return UISingleton<IUIController>::GetInstance()->GetConfigValue(QLatin1String(kSettingKey),
                                                                    QStringLiteral("enter"));
}

void UISendTypeMenu::R_OnEntryTriggered()
{
    // The slot learns the choice from its sender, so a direct call has no action and does nothing.
    auto* action = qobject_cast<QAction*>(sender());
    if (!action)
        return;
    const QString sendType = action->data().toString();
    // The setting is stored before the signal goes out, so listeners are told of a choice already
    // handed over for saving.
    DbUiService::GetInstance()->PersonalConfigService()->SetUserOtherValue(QLatin1String(kSettingKey), sendType);
    Mark(sendType);
    emit S_SendTypeChosen(sendType);
}
