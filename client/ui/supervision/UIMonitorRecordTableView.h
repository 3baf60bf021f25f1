#pragma once

#include "ObserverCommands.h"
#include "UIMonitorTableViewBase.h"
#include "UIViewAnchor.h"

#include <QPersistentModelIndex>
#include <QStringList>

#include <algorithm>
#include <initializer_list>
#include <utility>
#include <vector>

// The model bookkeeping both supervisor tables share: the view owns its
// model, adds the records its command words bring, and copies a link
// column's full address from the row's record. Model is the table model,
// Record the row record it points at; both must be complete where a view
// derives from this.
template <class Model, class Record>
class UIMonitorRecordTableView : public UIMonitorTableViewBase
{
public:
    Model* TableModel() const { return m_model; }

protected:
    // addWords: the commands that add or refresh a row; idColumn: the column
    // whose user value is the row's id; linkKeys: the columns drawn as links.
    UIMonitorRecordTableView(QWidget* parent, QStringList addWords, int idColumn,
                             QStringList linkKeys)
        : UIMonitorTableViewBase(parent)
        , m_model(new Model(this))
        , m_addWords(std::move(addWords))
        , m_idColumn(idColumn)
        , m_linkKeys(std::move(linkKeys))
    {
    }

    bool AddRecord(const QString& type, QObject* info) override
    {
        if (std::none_of(m_addWords.begin(), m_addWords.end(),
                         [&](const QString& word) { return ObserverCmd::Is(type, word); }))
            return false;
        auto* record = qobject_cast<Record*>(info);
        if (!record)
            return false;
        // Under a resting pointer the row under it holds still.
        const UIViewAnchor anchor(this, UIViewAnchor::Keep::ForHand);
        m_model->AddData(record);
        return true;
    }

    void ClearRows() override { m_model->ClearData(); }
    void RemoveRow(const QString& id) override
    {
        // A row leaving above those in sight moves none of them, nor the
        // row under a resting pointer, unless it is the one leaving.
        const QModelIndex leaving = CellOfRowId(id, m_idColumn);
        const UIViewAnchor anchor(this, UIViewAnchor::Keep::ForHand, {QPersistentModelIndex(leaving)});
        const bool hadCurrent = currentIndex().isValid();
        const QPersistentModelIndex current = currentIndex();
        m_model->RemoveDataById(id);
        // The current row left: the view hands it and the selection to a
        // neighbour, and the agent's next action would reach another visitor.
        if (hadCurrent && !current.isValid())
            selectionModel()->clear();
    }

    QString CopyText(const QModelIndex& index) const override
    {
        if (Record* record = RecordOfRow(index.row())) {
            const QString key = m_model->GetColumnKey(index.column());
            if (m_linkKeys.contains(key))
                return record->GetInfoByKey(key);
        }
        return UIMonitorTableViewBase::CopyText(index);
    }

    int IdColumn() const override { return m_idColumn; }

    Record* RecordOfRow(int row) const
    {
        return m_model->GetDataById(m_model->index(row, m_idColumn).data(Qt::UserRole).toString());
    }

private:
    Model* m_model;
    QStringList m_addWords;
    int m_idColumn;
    QStringList m_linkKeys;
};
