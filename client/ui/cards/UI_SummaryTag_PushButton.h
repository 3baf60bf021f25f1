#pragma once

#include <QMap>
#include <QPushButton>

// One round colour button of the add-tag palette; the chosen one carries a
// check mark.
class UI_SummaryTag_PushButton : public QPushButton
{
    Q_OBJECT

public:
    explicit UI_SummaryTag_PushButton(QWidget* parent = nullptr);

    void SetColorIndex(int index);
    void SetSelectedMark(int index, bool selected);
    int ColorIndex() const { return m_index; }
    // The palette colour of index 1 to 24; empty for any other index.
    static QString PaletteColor(int index);

signals:
    void Signal_Clicked(int index, QString color);

public slots:
    void Slot_Clicked();

private:
    QString DiscStyle(bool selected) const;

    int m_index = -1;
    QMap<int, QString> m_colorMap;
};
