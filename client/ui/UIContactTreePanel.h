#pragma once

#include "ClientEnums.h"
#include "IUIObserverImp.h"

#include <QMetaType>
#include <QMultiMap>
#include <QPointer>
#include <QTreeWidget>

#include <functional>

class MContactItemData;
#include <QMenu>
class QTimer;
class UIContactTreeItemData;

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
class UIContactTreePanel : public QTreeWidget, public IUIObserverImp
{
    Q_OBJECT
public:
    explicit UIContactTreePanel(QWidget* parent = nullptr);
    ~UIContactTreePanel() override;

    void InsertContactItem(QTreeWidgetItem* parent, int index, MContactItemData* data);
    void AppendContactItem(QTreeWidgetItem* parent, MContactItemData* data);
    void InsertFirstContactItem(QTreeWidgetItem* parent, MContactItemData* data);
    void UpdateContactItem(QString cmd, MContactItemData* data);
    void RemoveContactItem(QString cmd, MContactItemData* data);

    void UpdateObject(QString type, QObject* info) override;
    void UpdateValue(QString type, QString value) override;

    QTreeWidgetItem* FindContactTreeItem(const QString& key, int nodeType) const;
    UIContactTreeItemData* FindContactItemWidget(const QString& key, int nodeType) const;
    MContactItemData* FindContactItemData(const QString& key, int nodeType) const;
    // Lookup entries of all maps, for checks that nothing dangles.
    int EntryCount() const;
    QMenu* ContextMenu() const { return m_contextMenu; }
    // The double-click disambiguation interval; tests shorten it.
    void SetClickInterval(int ms) { m_clickInterval = ms; }
    // Shows a refusal tip; by default a non-modal tip titled "提示".
    static void SetTipPresenter(std::function<void(const QString&)> presenter);
    // Runs the context menu; by default modally at the mouse cursor.
    void SetMenuRunner(std::function<void(QMenu*)> runner) { m_menuRunner = std::move(runner); }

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
    QTreeWidgetItem* NewNode(MContactItemData* data);
    void AttachRow(QTreeWidgetItem* item, MContactItemData* data);
    void AddRootContactItem(MContactItemData* data);
    void AddContactSubItem(MContactItemData* data, int parentType, const QString& parentKey);
    void InsertContactItemByName(QTreeWidgetItem* parent, MContactItemData* data, bool deferred);
    void UpdateNode(int nodeType, MContactItemData* data);
    void RemoveNode(const QString& key, int nodeType);
    void DropEntries(QTreeWidgetItem* item);
    bool OwnsItem(const QTreeWidgetItem* item) const;
    UIContactTreeItemData* RowOf(QTreeWidgetItem* item) const;
    MContactItemData* DataOfClicked() const;
    static void ShowTip(const QString& text);
    void AddContextMenuAction(QMenu* menu, const QString& icon, const QString& text, const QString& actionWord,
                              const QString& key, int nodeType, const QString& shortcut);

    QTimer* m_singleClickTimer = nullptr;
    QTimer* m_doubleClickTimer = nullptr;
    QTreeWidgetItem* m_clickedItem = nullptr;
    QMultiMap<QString, MContactItemData*> m_nodeMap;
    QMultiMap<QString, UIContactTreeItemData*> m_rowMap;
    QMultiMap<QString, QTreeWidgetItem*> m_itemMap;
    QPointer<QMenu> m_contextMenu;
    int m_clickInterval = 200;
    std::function<void(QMenu*)> m_menuRunner;
};
