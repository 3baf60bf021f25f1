#pragma once

#include "DeferredPace.h"

#include <QObject>
#include <QThread>

class MContactItemData;
class QTreeWidgetItem;
class UIContactTreePanel;

// The worker of the deferred contact-tree rows: re-emits each request at the
// start of its turn, a turn every 8 ms, so one row per 8 ms reaches the GUI
// thread, kept on schedule.
class ProcessUiThread : public QThread
{
    Q_OBJECT

public:
    ProcessUiThread();

    static constexpr qint64 kPeriodMs = 8;

    DeferredPace& Pace() { return m_pace; }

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

private:
    DeferredPace m_pace;
};
