#pragma once

#include <QPoint>
#include <QWidget>

class FaceLabel;

namespace Ui {
class UIEmotionWnd;
}

// The emoticon picker: a frameless grid of 3 x 5 cells in key order. A
// chosen cell's key is reported and the picker hides; it also hides when its
// window loses activation. Its opener keeps it and shows it again.
class UIEmotionWnd : public QWidget
{
    Q_OBJECT

public:
    static const int kRows = 3;
    static const int kColumns = 5;

    explicit UIEmotionWnd(QWidget* parent = nullptr);
    ~UIEmotionWnd() override;

    // The cell at row and column; null for an empty cell.
    FaceLabel* CellAt(int row, int column) const;
    // Where the picker goes for an emoticon button whose position maps to buttonGlobalPos.
    static QPoint PopupPosition(const QPoint& buttonGlobalPos);

signals:
    void SelectFace(QString tagName);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void R_SelectFace(QString tagName);

private:
    void BuildCells();

    Ui::UIEmotionWnd* m_ui;
};
