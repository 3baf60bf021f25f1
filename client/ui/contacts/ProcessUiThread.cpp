/*
 * Runs an event loop in a thread of its own and passes on each row request after waiting for its
 * turn, so the thread that asked is not held up.
 */
#include "ProcessUiThread.h"

ProcessUiThread::ProcessUiThread()
    : QThread(nullptr)
    , m_pace(0, kPeriodMs * 1000000)
{
    // A QThread object otherwise belongs to the thread that created it, and the slots with their
    // waits would run there.
    moveToThread(this);
}

void ProcessUiThread::run()
{
    exec();
}

void ProcessUiThread::R_ContactTree_AppendSubNode(UIContactTreePanel* contactTreePanel, QTreeWidgetItem* pNode,
                                                  MContactItemData* dataObj)
{
    m_pace.WaitForTurn();
    emit S_ContactTree_AppendSubNode_Lazy(contactTreePanel, pNode, dataObj);
}

void ProcessUiThread::R_ContactTree_InsertSubNode(UIContactTreePanel* contactTreePanel, QTreeWidgetItem* pNode,
                                                  int nPos, MContactItemData* dataObj)
{
    m_pace.WaitForTurn();
    emit S_ContactTree_InsertSubNode_Lazy(contactTreePanel, pNode, nPos, dataObj);
}
