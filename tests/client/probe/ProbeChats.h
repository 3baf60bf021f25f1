#pragma once

// What the probes' hands share to reach the main window's chats: the frame,
// its widgets on show, the open-chat list of either window style and a chat's
// row in it, and mouse events sent straight to a widget.

#include "BaseWnd.h"
#include "UIChatTreePanel.h"
#include "UIChatItemData.h"
#include "UIMainController.h"
#include "UIWSChatRowBase.h"

#include <QApplication>
#include <QListWidget>
#include <QMouseEvent>
#include <QWidget>

inline QWidget* ProbeFrame()
{
    return UIMainController::GetInstance()->GetMainFrame();
}

// A widget of the main frame by object name, the first on show.
template <class T>
T* ProbeInFrame(const QString& name = QString())
{
    QWidget* frame = ProbeFrame();
    for (T* child : frame ? frame->findChildren<T*>(name) : QList<T*>()) {
        if (child->isVisible())
            return child;
    }
    return nullptr;
}

// The open-chat list on show, of either window style.
inline QListWidget* ProbeChatList()
{
    QWidget* frame = ProbeFrame();
    for (QListWidget* list : frame ? frame->findChildren<QListWidget*>() : QList<QListWidget*>()) {
        const char* kind = list->metaObject()->className();
        if (list->isVisible() && (qstrcmp(kind, "UIChatTreePanel") == 0 || qstrcmp(kind, "UIWSChatTreePanel") == 0))
            return list;
    }
    return nullptr;
}

// The list row of a visitor's chat.
inline QListWidgetItem* ProbeChatRow(const QString& vid)
{
    QListWidget* list = ProbeChatList();
    auto* standard = qobject_cast<UIChatTreePanel*>(list);
    QWidget* standardRow = standard ? standard->RowWidget(vid) : nullptr;
    for (int i = 0; list && i < list->count(); ++i) {
        QWidget* row = list->itemWidget(list->item(i));
        auto* merchantsRow = qobject_cast<UIWSChatRowBase*>(row);
        if ((standardRow && row == standardRow) || (merchantsRow && merchantsRow->GetId() == vid))
            return list->item(i);
    }
    return nullptr;
}

// A mouse event of the left button sent to the widget at a point of it.
inline void ProbeSendMouse(QWidget* w, QEvent::Type type, const QPoint& pos)
{
    const Qt::MouseButtons held = type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick
                                      ? Qt::LeftButton
                                      : Qt::NoButton;
    QMouseEvent event(type, pos, w->mapToGlobal(pos), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                      held, Qt::NoModifier);
    QApplication::sendEvent(w, &event);
}

// In the capture overlay: a rectangle dragged out, then finished by a double click inside it.
inline void ProbeFinishCapture(QWidget* overlay)
{
    ProbeSendMouse(overlay, QEvent::MouseButtonPress, QPoint(100, 100));
    ProbeSendMouse(overlay, QEvent::MouseMove, QPoint(200, 160));
    ProbeSendMouse(overlay, QEvent::MouseMove, QPoint(300, 220));
    ProbeSendMouse(overlay, QEvent::MouseButtonRelease, QPoint(300, 220));
    ProbeSendMouse(overlay, QEvent::MouseButtonPress, QPoint(200, 160));
    ProbeSendMouse(overlay, QEvent::MouseButtonRelease, QPoint(200, 160));
    ProbeSendMouse(overlay, QEvent::MouseButtonDblClick, QPoint(200, 160));
    ProbeSendMouse(overlay, QEvent::MouseButtonRelease, QPoint(200, 160));
}
