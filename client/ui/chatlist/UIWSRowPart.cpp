#include "UIWSRowPart.h"

UIWSRowPart::UIWSRowPart(QRect* place, const QSize& hint, const QSize& minimum, const QSize& maximum, bool shown)
    : m_place(place)
    , m_hint(hint)
    , m_minimum(minimum)
    , m_maximum(maximum)
    , m_shown(shown)
{
    *m_place = QRect();
}

void UIWSRowPart::setGeometry(const QRect& rect)
{
    if (!m_shown)
        return;
    // A widget without alignment is centred in a cell larger than its
    // maximum.
    const QSize size = rect.size().boundedTo(m_maximum);
    *m_place = QRect(rect.x() + (rect.width() - size.width()) / 2, rect.y() + (rect.height() - size.height()) / 2,
                     size.width(), size.height());
}
