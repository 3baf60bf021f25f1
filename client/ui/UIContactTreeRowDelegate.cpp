#include "UIContactTreeRowDelegate.h"

#include "UIContactTreeItemData.h"

#include <QHash>
#include <QIcon>
#include <QPainter>
#include <QPixmap>

namespace {
// The picture a style names ("image: url(...)" or "border-image: url(...)").
QString PicturePath(const QString& style)
{
    const int open = style.indexOf(QLatin1String("url("));
    const int close = style.indexOf(QLatin1Char(')'), open);
    return open < 0 || close < 0 ? QString() : style.mid(open + 4, close - open - 4);
}

// Pictures are read once and shared by every row that shows them.
template <class Picture>
const Picture& PictureOf(const QString& style)
{
    static QHash<QString, Picture> pictures;
    auto it = pictures.find(style);
    if (it == pictures.end())
        it = pictures.insert(style, Picture(PicturePath(style)));
    return *it;
}
} // namespace

UIContactTreeRowDelegate::UIContactTreeRowDelegate(RowLookup rowAt, QObject* parent)
    : QStyledItemDelegate(parent)
    , m_rowAt(std::move(rowAt))
{
}

void UIContactTreeRowDelegate::PaintIcon(QPainter* painter, const QRect& place, const QString& style)
{
    if (style.startsWith(QLatin1String("border-image"))) {
        // A border image fills its place.
        painter->setRenderHint(QPainter::SmoothPixmapTransform);
        painter->drawPixmap(place, PictureOf<QPixmap>(style));
        painter->setRenderHint(QPainter::SmoothPixmapTransform, false);
    } else {
        // An image keeps its size (shrunk only to fit), centred.
        PictureOf<QIcon>(style).paint(painter, place, Qt::AlignCenter);
    }
}

void UIContactTreeRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                     const QModelIndex& index) const
{
    // The item itself holds no text: this draws its selection and focus.
    QStyledItemDelegate::paint(painter, option, index);
    const UIContactTreeItemData* row = m_rowAt ? m_rowAt(index) : nullptr;
    if (!row)
        return;
    const QRect rect = option.rect;
    painter->save();
    painter->setClipRect(rect, Qt::IntersectClip);
    int x = rect.x();
    const int iconTop = rect.y() + (rect.height() - kIconHeight) / 2;
    const QString styles[] = {row->VisitorIconStyle(), row->SearchIconStyle(), row->MobileIconStyle()};
    for (int icon = 0; icon < UIContactTreeItemData::IconCount; ++icon) {
        if (!row->IsIconShown(UIContactTreeItemData::Icon(icon)))
            continue;
        PaintIcon(painter, QRect(x, iconTop, kIconWidth, kIconHeight), styles[icon]);
        x += kIconWidth + kSpacing;
    }
    // The text as a label of the row shows it: plain, left and centred
    // upright, in the row's text colour (not the selection's).
    const QColor colour = row->IsTextHighlighted() ? QColor(0, 85, 255)
                                                   : option.palette.color(QPalette::WindowText);
    painter->setPen(colour);
    painter->setFont(option.font);
    painter->drawText(QRect(x, rect.y(), rect.right() + 1 - x, rect.height()),
                      Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextForceLeftToRight,
                      row->ShownText());
    painter->restore();
}

QSize UIContactTreeRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    size.setHeight(qMax(size.height(), kRowHeight));
    if (const UIContactTreeItemData* row = m_rowAt ? m_rowAt(index) : nullptr) {
        int width = option.fontMetrics.horizontalAdvance(row->ShownText());
        for (int icon = 0; icon < UIContactTreeItemData::IconCount; ++icon) {
            if (row->IsIconShown(UIContactTreeItemData::Icon(icon)))
                width += kIconWidth + kSpacing;
        }
        size.setWidth(qMax(size.width(), width));
    }
    return size;
}
