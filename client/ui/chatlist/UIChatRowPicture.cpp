#include "UIChatRowPicture.h"

#include "LogHelper.h"

#include <QPainter>
#include <QPixmapCache>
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
    m_pixmap = QPixmap();
    const QString path = QStringLiteral(":/Resources/Image/%1.png").arg(name);
    if (!name.isEmpty() && !QPixmapCache::find(path, &m_pixmap)) {
        if (m_pixmap.load(path))
            QPixmapCache::insert(path, m_pixmap);
        else
            LogHelper::GetInstance()->WriteErrorLog(QStringLiteral("UIChatRowPicture"), __LINE__,
                                                    QStringLiteral("no picture %1").arg(path));
    }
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
