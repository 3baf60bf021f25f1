#pragma once

#include "CommInfo.h"
#include "MMonitorVisitorData.h"
#include "UIWaitVisitorInfo.h"

#include <QWidget>

#include <memory>
#include <vector>

class QKeyEvent;
class SwitchButton;
class UIDeferredBuilder;
class UIObserverRelay;

namespace Ui {
class UIWSMonitorVisitorWidgetWnd;
class UIWSMonitorVisitorSidePanel;
class UIWSMonitorVisitorTrackPage;
class UIWSMonitorVisitorCardPage;
}

// The edition-4 page on which a supervisor watches the visitors on the
// company's sites: the table with search and filters, batch invitation,
// one-click acceptance of a queued visitor, and the chosen visitor's card
// and track. The chosen visitor's side stays hidden until one is picked: it
// is made on later turns of its own, or at once when anything needs it first.
class UIWSMonitorVisitorWidgetWnd : public QWidget
{
    Q_OBJECT

public:
    explicit UIWSMonitorVisitorWidgetWnd(QWidget* parent = nullptr);
    ~UIWSMonitorVisitorWidgetWnd() override;

    bool eventFilter(QObject* watched, QEvent* event) override;
    UIDeferredBuilder* PartBuilder() const { return m_parts; }

private slots:
    void R_OnMV_SearchBtnClick();
    void R_OnMV_MoreFilterBtnClick();
    void R_OnMV_ClearFilterBtnClick();
    void R_OnMV_InviteBtnClick();
    void R_OnMV_AcceptBtnClick();
    void R_OnMV_CloseBtnClick();
    void R_OnMV_TrackBtnClick();
    void R_OnMV_CardBtnClick();
    void R_OnMV_InviteChatBtnClick();
    void R_OnMV_DirectChatBtnClick();
    void R_OnMV_RefreshBtnClick();
    void R_OnRefreshSetting(bool isAuto);
    void R_OnViewCountChanged(int number);
    void R_OnClickMonitorVisitorItem(MMonitorVisitorData* dataObj);
    void R_AddWaitQueueInfo(UIWaitVisitorInfo* pinfo);
    void R_RemoveWaitQueueInfoByVid(QString fromId);
    void R_OnSettingMVFilter(bool isSave, CommInfo info);
    void R_OnInviteVisitor(QString strFirstUrl, QString strActiveUrl, QString strType);

private:
    void Init();
    void AddParts();
    void BuildSide();
    void BuildTrackPage();
    void BuildCardPage();
    void AttachObservers();
    void DetachObservers();
    void ConnectCommonSignals();
    void ConnectButtons();
    static void SetSwitchButtonStyle(SwitchButton* button, const QString& normal, const QString& over);
    void SetCurrentTabButton(const QString& name);
    bool OnSearchLineKeyRelease(QKeyEvent* event);
    void DoSearch();
    void SetAcceptBtnState(int count);
    void ReplaceFilter(const CommInfo& filter);

    Ui::UIWSMonitorVisitorWidgetWnd* ui;
    // Each set up on its place once that is in the page or the stack; null until
    // made. The part builder keeps them.
    Ui::UIWSMonitorVisitorSidePanel* m_side = nullptr;
    Ui::UIWSMonitorVisitorTrackPage* m_trackPage = nullptr;
    Ui::UIWSMonitorVisitorCardPage* m_cardPage = nullptr;
    UIDeferredBuilder* m_parts = nullptr;
    std::unique_ptr<UIObserverRelay> m_trackRelay;
    std::unique_ptr<UIObserverRelay> m_cardRelay;
    CommInfo* m_filter = nullptr;
};
