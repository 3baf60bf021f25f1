/*
 * Draws a row in two layers: the style paints background, selection and hover, then the shared
 * template widget, filled from the index, is rendered into a transparent picture laid over them.
 * sizeHint asks the same style and template, so the height fits what paint draws.
 */
#include "UIPhraseRowDelegate.h"

#include "UICommonWordTreeItemData.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QLayout>
#include <QPainter>
#include <QPixmap>

UIPhraseRowDelegate::UIPhraseRowDelegate(QWidget* parent)
    : QStyledItemDelegate(parent)
    , m_template(new UICommonWordTreeItemData(parent))
{
    m_template->hide();
}

void UIPhraseRowDelegate::Fill(UICommonWordTreeItemData* row, const QModelIndex& index)
{
    row->SetEntry(index.data(Qt::UserRole).toString(), index.data(PidRole).toString(), index.data(DirRole).toBool(),
                  index.data(KindRole).toString(), index.data(Qt::DisplayRole).toString(),
                  index.data(ContentRole).toString(), index.data(HotKeyRole).toString());
}

void UIPhraseRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // The view's own background, selection and hover, without the title the row shows.
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    opt.text.clear();
    const QWidget* view = option.widget;
    QStyle* style = view ? view->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, view);

    auto* items = qobject_cast<const QAbstractItemView*>(view);
    if (!m_template || (items && items->indexWidget(index)))
        return;
    Fill(m_template, index);
    m_template->resize(option.rect.size());
    // A hidden widget's layout isn't run by the resize alone, so the children are placed here
    // before they are rendered.
    if (QLayout* layout = m_template->layout())
        layout->activate();
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    // The picture is in device pixels: a row of 200 x 30 at ratio 1.5 needs 300 x 45, and is still
    // drawn as 200 x 30.
    QPixmap picture(option.rect.size() * ratio);
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::transparent);
    // DrawChildren alone leaves out the template's own background, which would cover the selection
    // and hover.
    m_template->render(&picture, QPoint(), QRegion(), QWidget::DrawChildren);
    painter->drawPixmap(option.rect.topLeft(), picture);
}

QSize UIPhraseRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    opt.text.clear();
    const QWidget* view = option.widget;
    QStyle* style = view ? view->style() : QApplication::style();
    QSize size = style->sizeFromContents(QStyle::CT_ItemViewItem, &opt, QSize(), view);
    // The template can only raise the height; the width stays the style's.
    if (m_template)
        size.setHeight(qMax(size.height(), m_template->sizeHint().height()));
    return size;
}
