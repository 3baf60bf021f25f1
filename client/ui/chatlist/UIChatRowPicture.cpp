/*
 * Draws a named image resource stretched over the label; a new name swaps the pixmap and schedules
 * the repaint that draws it.
 */
#include "UIChatRowPicture.h"

#include "UIRowPixmaps.h"

#include <QPainter>
#include <qdrawutil.h>

UIChatRowPicture::UIChatRowPicture(QWidget* parent)
    : QLabel(parent)
{
}

void UIChatRowPicture::SetPicture(const QString& name)
{
    if (name == m_name)
        return;
    m_name = name;
    // An empty name gives a null pixmap, so painting stops after the label's own drawing.
    m_pixmap = name.isEmpty() ? QPixmap() : UIRowPixmaps::Cached(QStringLiteral(":/Resources/Image/%1.png").arg(name));
    update();
}

void UIChatRowPicture::paintEvent(QPaintEvent* event)
{
    QLabel::paintEvent(event);
    if (m_pixmap.isNull())
        return;
    // As a style sheet's border image without slices: stretched, smoothly.
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    qDrawBorderPixmap(&painter, rect(), QMargins(), m_pixmap);
}
