#include "UIWSRowPicture.h"

#include "UIRowPixmaps.h"

#include <QPainter>

UIWSRowPicture::UIWSRowPicture(QWidget* parent)
    : QWidget(parent)
{
    // Its style sheet draws as a plain widget's would (another state's picture).
    setAttribute(Qt::WA_StyledBackground, true);
}

void UIWSRowPicture::SetPicture(const QString& path)
{
    if (path == m_path)
        return;
    m_path = path;
    m_pixmap = UIRowPixmaps::Cached(path);
    update();
}

void UIWSRowPicture::paintEvent(QPaintEvent*)
{
    if (m_pixmap.isNull())
        return;
    QPainter painter(this);
    painter.drawPixmap(rect(), m_pixmap);
}
