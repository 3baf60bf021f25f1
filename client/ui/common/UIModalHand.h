#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QTimer>

class QWidget;

// A box of the program's own that opens modal (a 提示 after an invitation)
// blocks the window under the pointer, and the window system tells the rows
// there that the pointer left, though the hand has not moved: the agent reads
// the box and comes back to the row he was on. Rows of lists, trees and
// tables are told nothing then while the pointer stays over them; they are
// told it left once it does (the box open or gone), as they would have been
// without the box.
class UIModalHand : public QObject
{
    Q_OBJECT

public:
    // Watches every item view of the program from now on.
    static void Install();

    // How often the pointer is looked for while a modal box blocks its moves.
    static constexpr int LookMs = 100;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    UIModalHand();
    // Whether a modal window other than that widget's own stands.
    static bool ModalOver(const QWidget* widget);
    static bool PointerOn(const QWidget* widget);
    // A widget of an item view's rows: its viewport or inside it.
    static bool InRows(const QWidget* widget);
    void Look();
    void Leave(QWidget* widget);

    QList<QPointer<QWidget>> m_kept;
    QTimer m_look;
    bool m_leaving = false;
};
