#pragma once

#include <QLayoutItem>

// A part a painted row draws itself, laid out by the box layouts as a label
// or button of a form would be: its sizes as such a widget gives them, and
// the place the layout gives it, centred as a widget's would be.
class UIWSRowPart : public QLayoutItem
{
public:
    // The part grows as far as maximum; a hidden part takes no room.
    UIWSRowPart(QRect* place, const QSize& hint, const QSize& minimum, const QSize& maximum, bool shown = true);

    // A hidden part has no size, as a hidden widget's item.
    QSize sizeHint() const override { return m_shown ? m_hint : QSize(0, 0); }
    QSize minimumSize() const override { return m_shown ? m_minimum : QSize(0, 0); }
    QSize maximumSize() const override { return m_shown ? m_maximum : QSize(0, 0); }
    Qt::Orientations expandingDirections() const override { return {}; }
    bool isEmpty() const override { return !m_shown; }
    void setGeometry(const QRect& rect) override;
    QRect geometry() const override { return *m_place; }

private:
    QRect* m_place;
    QSize m_hint;
    QSize m_minimum;
    QSize m_maximum;
    bool m_shown;
};
