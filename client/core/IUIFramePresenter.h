#pragma once

#include "UIServiceSlot.h"

class QString;
class QWidget;

// How a view below the frame shows a content of its own in one of the
// client's frames: a new parentless frame that takes the content's size and
// title and goes when the content emits S_Closed(). The frame's side provides it.
class IUIFramePresenter
{
public:
    virtual ~IUIFramePresenter();

    // The framed content, not yet shown but at its full size (with the frame's
    // own title bar where no window manager draws one): the caller places and shows it.
    virtual QWidget* Frame(QWidget* content, const QString& title) = 0;
    // Frames the content and shows the frame centred on the desktop, modal to
    // the whole application when asked.
    virtual QWidget* ShowCentred(QWidget* content, const QString& title, bool applicationModal) = 0;
};
