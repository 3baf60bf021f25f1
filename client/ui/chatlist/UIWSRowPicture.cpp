#include "UIWSRowPicture.h"

#include "LogHelper.h"

#include <QPainter>
#include <QPixmapCache>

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
    m_pixmap = QPixmap();
    if (!path.isEmpty() && !QPixmapCache::find(path, &m_pixmap)) {
        if (m_pixmap.load(path))
            QPixmapCache::insert(path, m_pixmap);
        else
            LogHelper::GetInstance()->WriteErrorLog(QStringLiteral("UIWSRowPicture"), __LINE__,
                                                    QStringLiteral("no picture %1").arg(path));
    }
    update();
}

void UIWSRowPicture::paintEvent(QPaintEvent*)
{
    if (m_pixmap.isNull())
        return;
    QPainter painter(this);
    painter.drawPixmap(rect(), m_pixmap);
}
