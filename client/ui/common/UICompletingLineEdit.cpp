/*
 * Each change to a non-empty text refills the model through FillCandidates and, when rows come
 * back, sizes, places and shows the popup. A clicked row, or Enter on the current one, goes
 * through CompleteText: TakeCandidate turns the index into text and ApplyCandidateText puts it in
 * the box. That is a text change too, so the search runs again before the popup is closed. While
 * the popup is visible, the arrow, Escape and Enter keys serve the list.
 */
#include "UICompletingLineEdit.h"

#include "UIPlainText.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QListView>
#include <QScreen>
#include <QStandardItem>
#include <QStandardItemModel>

namespace {
// As many rows as a combo box's list shows before it scrolls.
constexpr int kMostRowsShown = 7;
} // namespace

UICompletingLineEdit::UICompletingLineEdit(QWidget* parent)
    : QLineEdit(parent)
    , m_popup(new QListView(this))
    , m_model(new QStandardItemModel(this))
{
    // A tool-tip window takes no keyboard focus, so typing stays in the box.
    m_popup->setWindowFlags(Qt::ToolTip);
    m_popup->setModel(m_model);
    m_popup->hide();
    connect(this, &QLineEdit::textChanged, this, &UICompletingLineEdit::SetSearchKey);
    connect(m_popup, &QListView::clicked, this, &UICompletingLineEdit::CompleteText);
}

UICompletingLineEdit::~UICompletingLineEdit() = default;

void UICompletingLineEdit::SetSearchKey(QString text)
{
    if (text.isEmpty()) {
        HidePopup();
        return;
    }
    m_model->clear();
    FillCandidates(text);
    m_popup->setModel(m_model);
    if (m_model->rowCount() == 0)
        return;
    m_popup->setMinimumWidth(width());
    m_popup->setMaximumWidth(width());
    PlacePopup();
    m_popup->show();
}

int UICompletingLineEdit::PopupHeightFor(int rows) const
{
    // No rows still get one row's height and 20 get seven: with 18-pixel rows and a 1-pixel frame,
    // 7 * 18 + 2 = 128.
    const int shown = qBound(1, rows, kMostRowsShown);
    // The rows' own height: an empty list view asks for a box far taller than one entry.
    const int rowHeight = qMax(1, m_popup->sizeHintForRow(0));
    return shown * rowHeight + 2 * m_popup->frameWidth();
}

void UICompletingLineEdit::PlacePopup()
{
    const int popupHeight = PopupHeightFor(m_model->rowCount());
    m_popup->setFixedHeight(popupHeight);
    QPoint at = mapToGlobal(QPoint(0, height())) + QPoint(0, 1);
    // Above the box when the screen ends below it.
    const QScreen* shown = screen() ? screen() : QGuiApplication::primaryScreen();
    // QRect::bottom() is the last pixel row inside, hence the + 1: with bottom() at 1039, a
    // 40-pixel popup at y 1000 ends at 1040 and stays below.
    if (shown && at.y() + popupHeight > shown->availableGeometry().bottom() + 1)
        at.setY(mapToGlobal(QPoint(0, 0)).y() - 1 - popupHeight);
    m_popup->move(at);
}

void UICompletingLineEdit::CompleteText(QModelIndex index)
{
    // The index must be read before the text is set: setting it can refill the model, which
    // removes the row.
    ApplyCandidateText(TakeCandidate(index));
}

void UICompletingLineEdit::ApplyCandidateText(const QString& text)
{
    setText(text);
    HidePopup();
}

void UICompletingLineEdit::AddCandidate(const QString& name, const QString& id)
{
    auto* row = new QStandardItem(name);
    row->setData(id, Qt::UserRole + 1);
    row->setToolTip(UIPlainText::ToolTip(name));
    m_model->appendRow(row);
}

void UICompletingLineEdit::HidePopup()
{
    m_popup->hide();
}

void UICompletingLineEdit::MoveCurrentRow(int step)
{
    const int rows = m_model->rowCount();
    if (rows == 0)
        return;
    const QModelIndex current = m_popup->currentIndex();
    // Wraps at both ends: of 3 rows, Down from row 2 gives 3, then 0, and Up from 0 gives -1, then
    // 2. With no current row, Down takes the first and Up the last.
    int row = current.isValid() ? current.row() + step : (step > 0 ? 0 : rows - 1);
    if (row >= rows)
        row = 0;
    if (row < 0)
        row = rows - 1;
    m_popup->setCurrentIndex(m_model->index(row, 0));
}

void UICompletingLineEdit::keyPressEvent(QKeyEvent* event)
{
    if (!m_popup->isVisible()) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
    case Qt::Key_Down:
        MoveCurrentRow(1);
        return;
    case Qt::Key_Up:
        MoveCurrentRow(-1);
        return;
    case Qt::Key_Escape:
        HidePopup();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        const QModelIndex current = m_popup->currentIndex();
        if (current.isValid())
            CompleteText(current);
        HidePopup();
        return;
    }
    default:
        // Closed before the key is handled: if the key changes the text, SetSearchKey can open the
        // popup again with new rows.
        HidePopup();
        QLineEdit::keyPressEvent(event);
    }
}

void UICompletingLineEdit::focusOutEvent(QFocusEvent*)
{
    // Losing the focus to the popup must neither close it nor end the edit.
}
