/*
 * Fills a table with one animated label per emoticon and turns a label's choice into one signal
 * followed by closing. The cells are made once, in the constructor, from the map the emoticon
 * service returns at that time. The widget filters its own events, which is how it notices that
 * its window was deactivated.
 */
#include "UIEmotionWnd.h"

#include "ui_UIEmotionWnd.h"

#include "FaceLabel.h"

#include "DbUiEmotionService.h"
#include "DbUiService.h"
#include "UIEmotion.h"

#include <QHeaderView>
#include <QMovie>

namespace {

const int kColumnWidth = 54;
const int kEmotionRowHeight = 64;
const QPoint kOffsetFromButton(112, 198);

} // namespace

UIEmotionWnd::UIEmotionWnd(QWidget* parent)
    : QWidget(parent)
    , m_ui(new Ui::UIEmotionWnd)
{
    m_ui->setupUi(this);
    setWindowFlags(Qt::FramelessWindowHint);
    setStyleSheet(QStringLiteral("background-color:white; border: 1px solid  rgb(217, 217, 217);"));
    QTableWidget* table = m_ui->tableWidget;
    table->horizontalHeader()->hide();
    table->verticalHeader()->hide();
    table->setRowCount(kRows);
    table->setColumnCount(kColumns);
    BuildCells();
    for (int column = 0; column < kColumns; ++column)
        table->setColumnWidth(column, kColumnWidth);
    for (int row = 0; row < kRows; ++row)
        table->setRowHeight(row, kEmotionRowHeight);
    installEventFilter(this);
}

UIEmotionWnd::~UIEmotionWnd()
{
    delete m_ui;
}

// The index moves on only for a non-null emoticon, so a null entry leaves no gap, and emoticons
// past the 15th are left out. Index 7 goes to row 7 / 5 = 1, column 7 % 5 = 2.
void UIEmotionWnd::BuildCells()
{
    const QMap<QString, UIEmotion*> emotions = DbUiService::GetInstance()->EmotionService()->GetEmtionMap();
    int i = 0;
    for (auto it = emotions.cbegin(); it != emotions.cend() && i < kRows * kColumns; ++it) {
        const UIEmotion* emotion = it.value();
        if (!emotion)
            continue;
        auto* cell = new FaceLabel();
        m_ui->tableWidget->setCellWidget(i / kColumns, i % kColumns, cell);
        cell->SetTagName(emotion->Key());
        cell->setToolTip(emotion->Tip());
        connect(cell, &FaceLabel::SelectFace, this, &UIEmotionWnd::R_SelectFace);
        // The movie is the label's child, so it is deleted with the label.
        auto* movie = new QMovie(QStringLiteral(":/Resources/Emotion/%1").arg(emotion->IconName()), QByteArray(), cell);
        cell->setMovie(movie);
        movie->start();
        ++i;
    }
}

FaceLabel* UIEmotionWnd::CellAt(int row, int column) const
{
    return qobject_cast<FaceLabel*>(m_ui->tableWidget->cellWidget(row, column));
}

QPoint UIEmotionWnd::PopupPosition(const QPoint& buttonGlobalPos)
{
    // A button at (500, 600) puts the picker at (388, 402).
    return buttonGlobalPos - kOffsetFromButton;
}

void UIEmotionWnd::R_SelectFace(QString tagName)
{
    emit SelectFace(tagName);
    close();
}

bool UIEmotionWnd::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == this && event->type() == QEvent::WindowDeactivate) {
        hide();
        return true;
    }
    return false;
}
