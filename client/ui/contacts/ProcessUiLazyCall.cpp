/*
 * Sends contact-tree row requests to the worker thread and applies them to the panel when they
 * come back. Each request leaves a Guard in m_pending before its signal is emitted, and StillAlive
 * takes one guard off for each delivery, which works because requests and deliveries share one
 * order. The queue has no lock, so requests must be made on the thread this object lives in, where
 * the returning slots run too. Start has to be called before the first request.
 */
#include "ProcessUiLazyCall.h"

#include "ClientMetaTypes.h"
#include "LogHelper.h"
#include "MContactItemData.h"
#include "ProcessUiThread.h"
#include "UIContactTreePanel.h"

#include <QMetaType>
#include <QTreeWidgetItem>

// QTreeWidgetItem is no QObject, so Qt does not declare the metatype of its pointer by itself.
Q_DECLARE_METATYPE(QTreeWidgetItem*)

ProcessUiLazyCall* ProcessUiLazyCall::GetInstance()
{
    // Made on the first call and never deleted. It lives in the thread of that first caller, and
    // the returning rows are delivered there.
    static ProcessUiLazyCall* instance = new ProcessUiLazyCall();
    return instance;
}

ProcessUiLazyCall::ProcessUiLazyCall()
    : QObject(nullptr)
    , m_worker(new ProcessUiThread())
{
    ClientMetaTypes::Register();
    // Queued connections look up argument types by name, so these strings must match the types as
    // spelled in the SIGNAL and SLOT signatures below.
    qRegisterMetaType<UIContactTreePanel*>("UIContactTreePanel*");
    qRegisterMetaType<QTreeWidgetItem*>("QTreeWidgetItem*");
    qRegisterMetaType<MContactItemData*>("MContactItemData*");
}

int ProcessUiLazyCall::Start()
{
    // Connecting a second time would send each request through twice, and each row would come back
    // more than once.
    if (m_started)
        return 0;
    m_started = true;
    // String-based connections: the relay passes records it never looks into.
    connect(this, SIGNAL(S_ContactTree_AppendSubNode(UIContactTreePanel*, QTreeWidgetItem*, MContactItemData*)),
            m_worker, SLOT(R_ContactTree_AppendSubNode(UIContactTreePanel*, QTreeWidgetItem*, MContactItemData*)));
    connect(this,
            SIGNAL(S_ContactTree_InsertSubNode(UIContactTreePanel*, QTreeWidgetItem*, int, MContactItemData*)),
            m_worker,
            SLOT(R_ContactTree_InsertSubNode(UIContactTreePanel*, QTreeWidgetItem*, int, MContactItemData*)));
    connect(m_worker,
            SIGNAL(S_ContactTree_AppendSubNode_Lazy(UIContactTreePanel*, QTreeWidgetItem*, MContactItemData*)),
            this, SLOT(R_ContactTree_AppendSubNode_Lazy(UIContactTreePanel*, QTreeWidgetItem*, MContactItemData*)));
    connect(m_worker,
            SIGNAL(S_ContactTree_InsertSubNode_Lazy(UIContactTreePanel*, QTreeWidgetItem*, int, MContactItemData*)),
            this,
            SLOT(R_ContactTree_InsertSubNode_Lazy(UIContactTreePanel*, QTreeWidgetItem*, int, MContactItemData*)));
    m_worker->start(QThread::InheritPriority);
    return 0;
}

void ProcessUiLazyCall::Enqueue(UIContactTreePanel* panel, MContactItemData* record)
{
    // Without a road the request is lost, so nothing waits for it.
    if (!m_started)
        return;
    Guard guard;
    // The raw address is kept beside the QPointer because the QPointer turns null on deletion: the
    // address still matches the guard to its delivery, and the QPointer tells whether the object
    // lives.
    guard.panel = panel;
    guard.panelGuard = panel;
    guard.record = record;
    guard.recordGuard = record;
    m_pending.enqueue(guard);
}

bool ProcessUiLazyCall::StillAlive(UIContactTreePanel* panel, MContactItemData* record)
{
    // Both hops keep their order, so the oldest guard belongs to this delivery.
    if (m_pending.isEmpty() || m_pending.head().panel != panel || m_pending.head().record != record) {
        LogHelper::GetInstance()->WriteErrorLog(__FILE__, __LINE__, "contact tree row out of step, dropped");
        // One guard is used up even on a mismatch, so the queue still shrinks by one for each
        // delivery.
        if (!m_pending.isEmpty())
            m_pending.dequeue();
        return false;
    }
    const Guard guard = m_pending.dequeue();
    if (!panel || guard.panelGuard.isNull())
        return false;
    // A null record passes this test, since it never had an object to lose; the panel ignores such
    // a request itself.
    if (record && guard.recordGuard.isNull()) {
        LogHelper::GetInstance()->WriteLog(__FILE__, __LINE__, "contact tree row for a deleted record, dropped");
        return false;
    }
    return true;
}

void ProcessUiLazyCall::ContactTree_AppendSubNode(UIContactTreePanel* contactTreePanel, QTreeWidgetItem* pNode,
                                                  MContactItemData* dataObj)
{
    Enqueue(contactTreePanel, dataObj);
    emit S_ContactTree_AppendSubNode(contactTreePanel, pNode, dataObj);
}

void ProcessUiLazyCall::ContactTree_InsertSubNode(UIContactTreePanel* contactTreePanel, QTreeWidgetItem* pNode,
                                                  int nPos, MContactItemData* dataObj)
{
    Enqueue(contactTreePanel, dataObj);
    // The position was worked out at request time. Rows may have come or gone before it is used,
    // so the panel fits it to the parent's child count when the row goes in.
    emit S_ContactTree_InsertSubNode(contactTreePanel, pNode, nPos, dataObj);
}

void ProcessUiLazyCall::R_ContactTree_AppendSubNode_Lazy(UIContactTreePanel* contactTreePanel,
                                                         QTreeWidgetItem* pNode, MContactItemData* dataObj)
{
    // pNode has no guard of its own and may dangle by now; the panel looks the pointer up among
    // its live items before using it.
    if (StillAlive(contactTreePanel, dataObj))
        contactTreePanel->AppendContactItem(pNode, dataObj);
}

void ProcessUiLazyCall::R_ContactTree_InsertSubNode_Lazy(UIContactTreePanel* contactTreePanel,
                                                         QTreeWidgetItem* pNode, int nPos,
                                                         MContactItemData* dataObj)
{
    if (StillAlive(contactTreePanel, dataObj))
        contactTreePanel->InsertContactItem(pNode, nPos, dataObj);
}
