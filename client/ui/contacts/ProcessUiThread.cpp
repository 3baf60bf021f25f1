#include "ProcessUiThread.h"

ProcessUiThread::ProcessUiThread()
    : QThread(nullptr)
{
    moveToThread(this);
}

void ProcessUiThread::run()
{
    exec();
}

void ProcessUiThread::R_ContactTree_AppendSubNode(UIContactTreePanel* contactTreePanel, QTreeWidgetItem* pNode,
                                                  MContactItemData* dataObj)
{
    emit S_ContactTree_AppendSubNode_Lazy(contactTreePanel, pNode, dataObj);
    msleep(kSleepAfterMs);
}

void ProcessUiThread::R_ContactTree_InsertSubNode(UIContactTreePanel* contactTreePanel, QTreeWidgetItem* pNode,
                                                  int nPos, MContactItemData* dataObj)
{
    emit S_ContactTree_InsertSubNode_Lazy(contactTreePanel, pNode, nPos, dataObj);
    msleep(kSleepAfterMs);
}
