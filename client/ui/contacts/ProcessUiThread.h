#pragma once

#include <QObject>
#include <QThread>

class MContactItemData;
class QTreeWidgetItem;
class UIContactTreePanel;

// The worker of the deferred contact-tree rows: re-emits each request at once
// and then rests, so at most one row per 8 ms reaches the GUI thread.
class ProcessUiThread : public QThread
{
    Q_OBJECT

public:
    ProcessUiThread();

    static constexpr unsigned long kSleepAfterMs = 8;

signals:
    void S_ContactTree_AppendSubNode_Lazy(UIContactTreePanel* contactTreePanel, QTreeWidgetItem* pNode,
                                          MContactItemData* dataObj);
    void S_ContactTree_InsertSubNode_Lazy(UIContactTreePanel* contactTreePanel, QTreeWidgetItem* pNode, int nPos,
                                          MContactItemData* dataObj);

public slots:
    void R_ContactTree_AppendSubNode(UIContactTreePanel* contactTreePanel, QTreeWidgetItem* pNode,
                                     MContactItemData* dataObj);
    void R_ContactTree_InsertSubNode(UIContactTreePanel* contactTreePanel, QTreeWidgetItem* pNode, int nPos,
                                     MContactItemData* dataObj);

protected:
    void run() override;
};
