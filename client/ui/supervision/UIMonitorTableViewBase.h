#pragma once

#include "ClientEnums.h"
#include "IUIObserverImp.h"

#include <QModelIndex>
#include <QTableView>

class QMenu;
class UIScrollSlack;

// What the supervisor's tables share: the copy menu on a right click, the row
// report on any click, the cell tool-tip and the row count after a command.
class UIMonitorTableViewBase : public QTableView, public IUIObserverImp
{
    Q_OBJECT

public:
    explicit UIMonitorTableViewBase(QWidget* parent = nullptr);

    // "CLEAR_TABLE" and "REMOVE_ITEM" are common to both tables; a view adds
    // its own words for new rows.
    void UpdateObject(QString type, QObject* info) override;
    void UpdateValue(QString type, QString value) override;

signals:
    void S_OnViewCountChanged(int number);
    // A row the model took away (not a whole table cleared for a reload).
    void S_OnRowRemoved(QString id);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

    // The settings both tables share; call once the model is set.
    void SetUpTable();

    // True when the command word adds or refreshes a row and the record was taken.
    virtual bool AddRecord(const QString& type, QObject* info) = 0;
    virtual void ClearRows() = 0;
    virtual void RemoveRow(const QString& id) = 0;

    // The text the copy menu puts on the clipboard.
    virtual QString CopyText(const QModelIndex& index) const;
    virtual bool HasCopyMenu(const QModelIndex& index) const;
    // Announces the record of the clicked row.
    virtual void ReportRow(const QModelIndex& index) = 0;
    // The column whose user value is the row's id.
    virtual int IdColumn() const = 0;
    // The cell in column of the row whose id is id, wherever the row is now;
    // invalid once it left.
    QModelIndex CellOfRowId(const QString& id, int column) const;
    bool viewportEvent(QEvent* event) override;
    // The room above the first row (UIScrollSlack) stays blank: the table
    // draws no row whose top it cannot find.
    void paintEvent(QPaintEvent* event) override;

private slots:
    void Slot_RBtnClicked(QModelIndex index);
    void Slot_ItemCopy_Clicked();
    void R_CurrentTabPageChanged(E_TABTYPE oldType, E_TABTYPE curType);
    void R_OnClicked(QModelIndex index);
    void R_ShowToolTip(QModelIndex index);

private:
    void ReportRowCount();
    QString RowIdOf(const QModelIndex& index) const;

    bool m_rightPress = false;
    QMenu* m_copyMenu = nullptr;
    // The menu's row by its id: rows come, go and are refilled while it is open.
    QString m_menuRowId;
    int m_menuColumn = -1;
    QPersistentModelIndex m_rightPressIndex;
    // Room to scroll past the ends while the pointer rests, so the row under
    // it holds still as visitors come and go above it.
    UIScrollSlack* m_slack = nullptr;
};
