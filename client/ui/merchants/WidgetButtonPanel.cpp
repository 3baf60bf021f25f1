#include "WidgetButtonPanel.h"

namespace {
const char kCreatedBorder[] = "border-width: 0.5px;   border-style: solid;   border-color: rgb(211, 228, 240);";
const char kHoverBorder[] = "border-width: 1px;   border-style: solid;   border-color: rgb(76, 160, 217);";
const char kLeftBorder[] = "border-width: 1px;   border-style: solid;   border-color: rgb(211, 228, 240);";
} // namespace

WidgetButtonPanel::WidgetButtonPanel(QWidget* parent)
    : QWidget(parent)
{
    setMouseTracking(true);
    setAttribute(Qt::WA_StyledBackground);
}

// The first border goes on when the panel first shows, after its owner's form
// has given it its own sheet: set here as well, a panel made inside a shown
// window kept the rules of this first sheet and painted no picture.
void WidgetButtonPanel::showEvent(QShowEvent* event)
{
    if (m_border.isEmpty())
        ApplyBorder(QLatin1String(kCreatedBorder));
    QWidget::showEvent(event);
}

void WidgetButtonPanel::ApplyBorder(const QString& border)
{
    QString sheet = styleSheet();
    if (!m_border.isEmpty() && sheet.endsWith(m_border))
        sheet.chop(m_border.size());
    // Alone the border is a bare declaration list; after an owner's rules it needs a rule of its own.
    m_border = sheet.trimmed().isEmpty() ? border : QStringLiteral("\nWidgetButtonPanel{%1}").arg(border);
    setStyleSheet(sheet + m_border);
}

void WidgetButtonPanel::enterEvent(QEvent* event)
{
    m_hover = true;
    ApplyBorder(QLatin1String(kHoverBorder));
    QWidget::enterEvent(event);
}

void WidgetButtonPanel::leaveEvent(QEvent* event)
{
    m_hover = false;
    ApplyBorder(QLatin1String(kLeftBorder));
    QWidget::leaveEvent(event);
}

void WidgetButtonPanel::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_hover)
        emit S_OnClicked();
    QWidget::mouseReleaseEvent(event);
}
