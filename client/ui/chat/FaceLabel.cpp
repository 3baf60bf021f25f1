/*
 * Emits the stored tag name when a mouse button, whichever it is, is released while the hover flag
 * is set. Enter and leave events keep that flag and switch the border between a strong and a pale
 * blue. Each handler then passes its event on to QLabel.
 */
#include "FaceLabel.h"

FaceLabel::FaceLabel(QWidget* parent)
    : QLabel(parent)
{
    setMouseTracking(true);
    setStyleSheet(QStringLiteral("border-width: 0.5px;   border-style: solid;   border-color: rgb(211, 228, 240);"));
}

void FaceLabel::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_hovered)
        emit SelectFace(m_tagName);
    QLabel::mouseReleaseEvent(event);
}

void FaceLabel::enterEvent(QEvent* event)
{
    m_hovered = true;
    setStyleSheet(QStringLiteral("border-width: 1px;   border-style: solid;   border-color: rgb(76, 160, 217);"));
    QLabel::enterEvent(event);
}

void FaceLabel::leaveEvent(QEvent* event)
{
    m_hovered = false;
    setStyleSheet(QStringLiteral("border-width: 1px;   border-style: solid;   border-color: rgb(211, 228, 240);"));
    QLabel::leaveEvent(event);
}
