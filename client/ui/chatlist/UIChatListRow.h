#pragma once

#include <QWidget>

// A chat list's row widget. The list view shows every row widget it takes,
// wherever the row lands; a row made to wait for its place stays hidden
// through that show until the list places it in sight (UIChatRowList).
// Showing a row polishes it and its widgets and tells the pointer's enter and
// leave and the accessibility layer: as dear as making the row, for rows that
// land out of sight and may never come in sight.
class UIChatListRow : public QWidget
{
    Q_OBJECT
public:
    explicit UIChatListRow(QWidget* parent = nullptr);

    void setVisible(bool visible) override;

    // Shows wait until the list places the row.
    void WaitForPlace() { m_waitsForPlace = true; }
    // The list placed the row: it shows.
    void Placed() { m_waitsForPlace = false; }

private:
    bool m_waitsForPlace = false;
};
