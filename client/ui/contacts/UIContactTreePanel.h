#pragma once

#include "ClientEnums.h"
#include "IUIObserverImp.h"
#include "UIHoldTimes.h"
#include "UISlackTreeWidget.h"

#include <QMenu>
#include <QMetaType>
#include <QMultiHash>
#include <QPointer>
#include <QSet>
#include <QVector>


class MContactItemData;
class QTimer;
class UIContactTreeItemData;
class UIContactTreeRowItem;
class UIPointerHold;

// What a contact-tree menu entry carries: the action word and the node.
struct UIContactMenuData
{
    QString actionWord;
    int nodeType = 0;
    QString key;
};
Q_DECLARE_METATYPE(UIContactMenuData)

// The contact tree of editions 1 to 3: queued visitors, monitored chats,
// colleagues by department and website visitors. A node is its key together
// with its node type; the data stay the model's.
//
// Rows are painted by one delegate (UIContactTreeRowDelegate), all of one
// height, so a row costs no widget. A node is found at once, but its row goes
// into the tree, and a removed node's row out of it, with the next layout:
// the tree lays out all its rows after each change, so in a crowd changes are
// gathered, for longer the longer a layout takes (MinLayoutIntervalMs to
// MaxLayoutIntervalMs), and while the pointer rests over the tree they wait
// for it to leave or stand still (UIPointerHold); then the row under it
// holds still, the tree scrolling by the height that went in or out above.
// A new row that the room above the rows (UIScrollSlack) keeps below the
// bottom edge shows once its wait from when it came is over; a row only
// taken out and put back waits for the pointer to leave.
class UIContactTreePanel : public UISlackTreeWidget, public IUIObserverImp
{
    Q_OBJECT
public:
    // A click on a row is told from a double click after the interval.
    static constexpr int kClickIntervalMs = 200;

    // The hold for a resting pointer pauses holdTimes.pauseMs.
    explicit UIContactTreePanel(QWidget* parent = nullptr, int clickIntervalMs = kClickIntervalMs,
                                const UIHoldTimes& holdTimes = {});
    ~UIContactTreePanel() override;

    void InsertContactItem(QTreeWidgetItem* parent, int index, MContactItemData* data);
    void AppendContactItem(QTreeWidgetItem* parent, MContactItemData* data);
    void InsertFirstContactItem(QTreeWidgetItem* parent, MContactItemData* data);

    void UpdateObject(QString type, QObject* info) override;
    void doItemsLayout() override;
    // A row whose node was removed stands blank until the next layout: no
    // row is there, for a press, the pointer or the press guard.
    QModelIndex indexAt(const QPoint& point) const override;
    void UpdateValue(QString type, QString value) override;

    QTreeWidgetItem* FindContactTreeItem(const QString& key, int nodeType) const;
    UIContactTreeItemData* FindContactItemWidget(const QString& key, int nodeType) const;
    MContactItemData* FindContactItemData(const QString& key, int nodeType) const;
    // The row an item shows; null for an item that is not a node of the tree.
    UIContactTreeItemData* RowOf(QTreeWidgetItem* item) const;
    // Nodes that can be found, for checks that nothing dangles.
    int EntryCount() const;
    // Rows and removals that wait for the next layout.
    int PendingCount() const { return m_pendingAt.size(); }
    // How long changes gather before they go into the tree.
    static constexpr int MinLayoutIntervalMs = 100;
    static constexpr int MaxLayoutIntervalMs = 1000;
    QMenu* ContextMenu() const { return m_contextMenu; }
    // Holds the rows still while the pointer rests over the tree.
    UIPointerHold* Hold() const { return m_hold; }

signals:
    void S_OnContactSingleClick(MContactItemData* item);
    void S_OnContactDoubleClick(MContactItemData* item);
    void S_OnCommonTreeMenuClick(QString type, MContactItemData* item);

public slots:
    void R_OnContactTreeVeiwClicked(QTreeWidgetItem* item, int column);
    void R_OnContactDoubleClicked(QTreeWidgetItem* item, int column);
    void R_ContactTree_CustomContextMenu(const QPoint& pos);
    void R_TimerContactSingleClick();
    void R_TimerContactDoubleClick();
    void R_OnCommonTreeMenuClicked();
    void R_CurrentTabPageChanged(E_TABTYPE oldType, E_TABTYPE curType);

private:
    // A change of the tree that waits for the next layout.
    struct PendingChange
    {
        QTreeWidgetItem* parent = nullptr; // where the row goes in; null for a removal
        int index = 0;
        UIContactTreeRowItem* item = nullptr; // null once called off
        // When the change came, on the program's clock.
        qint64 cameAt = 0;
        // A node going back in that had only just left: it moves, it is no new row.
        bool putBack = false;
    };

    UIContactTreeRowItem* NewNode(MContactItemData* data);
    void AddNode(QTreeWidgetItem* parent, int index, MContactItemData* data);
    void AddRootContactItem(MContactItemData* data);
    void AddContactSubItem(MContactItemData* data, int parentType, const QString& parentKey);
    void AddUnderRoot(MContactItemData* data, int rootType);
    void InsertContactItemByName(QTreeWidgetItem* parent, MContactItemData* data, bool deferred);
    void UpdateNode(int nodeType, MContactItemData* data);
    void RemoveNode(const QString& key, int nodeType);
    void DropEntries(QTreeWidgetItem* item);
    // Drops what waits for the subtree of a removed item; true when the
    // item itself was still waiting to go in (it is deleted then).
    bool CancelPending(QTreeWidgetItem* item);
    void DeleteItem(QTreeWidgetItem* item);
    // The selected row's node leaves: the selection clears, and a visitor
    // who only moves to the other visitor group takes it to his new row.
    void LoseSelection(UIContactTreeRowItem* item);
    void FollowSelection(QTreeWidgetItem* item);
    // No row is current or selected.
    void ClearChoice();
    void Enqueue(const PendingChange& change);
    void CallOff(int index);
    QTreeWidgetItem* ParentOf(QTreeWidgetItem* item) const;
    bool HasPendingUnder(const QTreeWidgetItem* parent) const;
    // Puts the waiting rows into the tree and takes the removed ones out.
    void ApplyPending();
    // Whether a row the changes put in went above the row under the pointer.
    bool ArrivedAbove(const QVector<PendingChange>& changes, const QPersistentModelIndex& under) const;
    // A new row pushed out of sight below by the room above the rows shows
    // after its wait, counted from when it came.
    void ShowNewRowsBelow(const QVector<PendingChange>& changes);
    void NoteLeft(const QString& key, int nodeType);
    // Whether the node left the tree only just now: going back in, it moves.
    bool JustLeft(const MContactItemData* data);
    // The rows the changes take out, as the anchor of the view needs them.
    QList<QPersistentModelIndex> Leaving(const QVector<PendingChange>& changes) const;
    // Inserts the rows from changes[first] on that wait for the same place;
    // the index of the first change after them.
    int InsertRun(const QVector<PendingChange>& changes, int first);
    UIContactTreeRowItem* FindItem(const QString& key, int nodeType) const;
    MContactItemData* DataOfClicked() const;
    static void ShowTip(const QString& text);
    void AddContextMenuAction(QMenu* menu, const QString& icon, const QString& text, const QString& actionWord,
                              const QString& key, int nodeType, const QString& shortcut);

    QTimer* m_singleClickTimer = nullptr;
    QTimer* m_doubleClickTimer = nullptr;
    QTreeWidgetItem* m_clickedItem = nullptr;
    // Every node that can be found, by key; its item holds its row and data.
    QMultiHash<QString, UIContactTreeRowItem*> m_items;
    // Every item made and not yet deleted, found or waiting to go.
    QSet<const QTreeWidgetItem*> m_liveItems;
    QVector<PendingChange> m_pending;
    // Where each waiting item's change stands in m_pending, and how many
    // changes wait under each parent.
    QHash<const QTreeWidgetItem*, int> m_pendingAt;
    QHash<const QTreeWidgetItem*, int> m_pendingUnder;
    QTimer* m_layoutTimer = nullptr;
    // When the first change now waiting came, on the program's clock.
    qint64 m_firstPendingAt = -1;
    UIPointerHold* m_hold = nullptr;
    QPointer<QMenu> m_contextMenu;
    const int m_clickInterval;
    // Nodes that left, by node type and key, and when on the program's clock:
    // one going back in within the hold's pause is taken out and put back, not new.
    QHash<QPair<int, QString>, qint64> m_leftAt;
    // The visitor whose selected row left, until his new row goes in.
    QString m_followKey;
};
