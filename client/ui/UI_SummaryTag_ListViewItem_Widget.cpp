/*
 * Shows one summary tag as a colour patch and a title shortened to the width of its label. SetItem
 * keeps the tag's id, name and colour and fills the labels, and ElideTitle does the shortening.
 */
#include "UI_SummaryTag_ListViewItem_Widget.h"

#include "UIPlainText.h"

#include "ui_UI_SummaryTag_ListViewItem_Widget.h"

#include <QFontMetrics>

UI_SummaryTag_ListViewItem_Widget::UI_SummaryTag_ListViewItem_Widget(QWidget* parent)
    : QWidget(parent)
    , m_ui(new Ui::UI_SummaryTag_ListViewItem_WidgetClass)
{
    m_ui->setupUi(this);
    // Presses and moves over the row belong to the list under it.
    setMouseTracking(true);
}

UI_SummaryTag_ListViewItem_Widget::~UI_SummaryTag_ListViewItem_Widget()
{
    delete m_ui;
}

void UI_SummaryTag_ListViewItem_Widget::SetItem(SummaryTagItem item)
{
    m_id = item.Id;
    m_name = item.Title;
    m_color = item.Color;
    if (item.Title.isEmpty()) {
        m_ui->label_color->setText(QString());
        m_ui->label_text->setText(QString());
        return;
    }
    // A Color of "#ff0000" gives "QLabel{background-color:#ff0000;}".
    m_ui->label_color->setStyleSheet(QStringLiteral("QLabel{background-color:") + item.Color + QStringLiteral(";}"));
    ElideTitle(item.Title);
    m_ui->label_text->setToolTip(UIPlainText::ToolTip(item.Title));
}

void UI_SummaryTag_ListViewItem_Widget::ElideTitle(const QString& title)
{
    QLabel* label = m_ui->label_text;
    // Keeps a title that contains markup characters from being drawn as rich text.
    label->setTextFormat(Qt::PlainText);
    // Two limits apply in turn: the first takes a number of characters, the second cuts the result
    // to the label's width in pixels.
    label->setText(label->fontMetrics().elidedText(UIPlainText::Elided(title, UIPlainText::kTextChars), Qt::ElideRight, label->width()));
}

void UI_SummaryTag_ListViewItem_Widget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    ElideTitle(m_ui->label_text->toolTip());
}
