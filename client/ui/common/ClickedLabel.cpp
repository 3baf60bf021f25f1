#include "ClickedLabel.h"

#include "UIPlainText.h"

#include <QMouseEvent>

namespace {
const char* const kNormalStyle = "QLabel{background-color:rgba(0, 0, 255, 0);\tcolor: #279af2;}";
// The text of a selected row of the monitor tables (#333333 on #e6e9ef):
// the link stays readable on the light selection.
const char* const kSelectedStyle = "QLabel{background-color:rgba(0, 0, 255, 0);\tcolor: #333333;}";
}

ClickedLabel::ClickedLabel(QWidget* parent)
    : QLabel(parent)
{
    setStyleSheet(QString::fromLatin1(kNormalStyle));
    // Addresses come from visitors' pages: never read as markup.
    setTextFormat(Qt::PlainText);
}

void ClickedLabel::SetLink(const QString& link)
{
    if (link == m_link)
        return;
    m_link = link;
    setToolTip(UIPlainText::ToolTip(link));
    ShowElided();
}

void ClickedLabel::ShowElided()
{
    setText(fontMetrics().elidedText(m_link, Qt::ElideRight, contentsRect().width()));
}

void ClickedLabel::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    ShowElided();
}

void ClickedLabel::SetSelected(bool selected)
{
    // The tables call this as each row paints; a new style sheet asks for
    // another paint, so the same one is not set again.
    if (selected == m_selected)
        return;
    m_selected = selected;
    setStyleSheet(QString::fromLatin1(selected ? kSelectedStyle : kNormalStyle));
}

void ClickedLabel::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        emit S_OnClicked(m_link.trimmed());
    QLabel::mousePressEvent(event);
}

void ClickedLabel::enterEvent(QEvent* event)
{
    SetUnderline(true);
    QLabel::enterEvent(event);
}

void ClickedLabel::leaveEvent(QEvent* event)
{
    SetUnderline(false);
    QLabel::leaveEvent(event);
}

void ClickedLabel::SetUnderline(bool on)
{
    QFont f = font();
    f.setUnderline(on);
    setFont(f);
}
