#pragma once

#include <QObject>
#include <QPointer>
#include <QQueue>

class MContactItemData;
class ProcessUiThread;
class QTreeWidgetItem;
class UIContactTreePanel;

// Carries the contact tree's row insertions through a worker thread and
// performs them on the panel, on the GUI thread, in request order.
//
// Requests made before Start have no road and are lost. A delivery whose
// panel or record was deleted on the way is dropped; the panel itself checks
// that the parent row is still its own.
class ProcessUiLazyCall : public QObject
{
    Q_OBJECT

public:
    static ProcessUiLazyCall* GetInstance();

    // Wires the road and starts the worker; returns 0.
    int Start();

    void ContactTree_AppendSubNode(UIContactTreePanel* contactTreePanel, QTreeWidgetItem* pNode,
                                   MContactItemData* dataObj);
    void ContactTree_InsertSubNode(UIContactTreePanel* contactTreePanel, QTreeWidgetItem* pNode, int nPos,
                                   MContactItemData* dataObj);

signals:
    void S_ContactTree_AppendSubNode(UIContactTreePanel* contactTreePanel, QTreeWidgetItem* pNode,
                                     MContactItemData* dataObj);
    void S_ContactTree_InsertSubNode(UIContactTreePanel* contactTreePanel, QTreeWidgetItem* pNode, int nPos,
                                     MContactItemData* dataObj);

public slots:
    void R_ContactTree_AppendSubNode_Lazy(UIContactTreePanel* contactTreePanel, QTreeWidgetItem* pNode,
                                          MContactItemData* dataObj);
    void R_ContactTree_InsertSubNode_Lazy(UIContactTreePanel* contactTreePanel, QTreeWidgetItem* pNode, int nPos,
                                          MContactItemData* dataObj);

private:
    ProcessUiLazyCall();

    struct Guard
    {
        const void* panel = nullptr;
        QPointer<QObject> panelGuard;
        const void* record = nullptr;
        QPointer<QObject> recordGuard;
    };
    void Enqueue(UIContactTreePanel* panel, MContactItemData* record);
    bool StillAlive(UIContactTreePanel* panel, MContactItemData* record);

    ProcessUiThread* m_worker;
    bool m_started = false;
    QQueue<Guard> m_pending;
};
