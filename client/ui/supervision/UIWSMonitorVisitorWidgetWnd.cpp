/*
 * Runs a page that lists visitors in a table, beside a side panel of track and card views that is
 * built piece by piece after the page itself. The table model is a shared singleton: searches,
 * filters, invitations and reloads are handed to it, and the table view is attached to it as an
 * observer. Init registers the parts before the relays that call for them, and the constructor
 * starts the builder last. A row click, a tab button or a model's notice that needs a part sooner
 * gets it through Ensure.
 */
#include "UIWSMonitorVisitorWidgetWnd.h"
#include "ui_UIWSMonitorVisitorCardPage.h"
#include "ui_UIWSMonitorVisitorSidePanel.h"
#include "ui_UIWSMonitorVisitorTrackPage.h"
#include "ui_UIWSMonitorVisitorWidgetWnd.h"

#include "IUIFramePresenter.h"
#include "CommonSignalController.h"
#include "DbUiPersonalConfigService.h"
#include "DbUiService.h"
#include "DbUiWaitVisitorService.h"
#include "GlobalConstants.h"
#include "IUIController.h"
#include "UIDeferredBuilder.h"
#include "UIMonitorVisitorFilterWnd.h"
#include "UIObserverRelay.h"
#include "UIMonitorVisitorTableModel.h"
#include "UIPermissionGuard.h"
#include "UISingleton.h"
#include "UIWSMonitorVisitorCardDataModel.h"
#include "UIWSMonitorVisitorInviteWnd.h"
#include "UIWSMonitorVisitorTableModel.h"
#include "UIWSMonitorVisitorTrackHistoryModel.h"

#include <QKeyEvent>

namespace {

// Read in Init and written in R_OnRefreshSetting, so both must use the same key; the value is "1"
// for automatic refresh and "0" otherwise.
const char kRefreshKey[] = "monitorvisitor_refresh";
// The hidden side, made one part a turn after the page.
// The hidden side, made one part a turn after the page; the last builds
// nothing of its own and stands for the whole side, by what it needs.
enum MonitorVisitorPart { VisitorFramePart, VisitorTrackPart, VisitorCardPart, VisitorSidePart };

DbUiPersonalConfigService* VisitorPersonalConfig()
{
    return DbUiService::GetInstance()->PersonalConfigService();
}

UIWSMonitorVisitorTableModel* Table()
{
    return UIWSMonitorVisitorTableModel::GetInstance();
}

// %1 is the resting image, %2 serves both hover and press, and %3 colours the text in each state.
// The three-argument arg() fills them in one pass, so a percent sign within a path is not taken
// for a place marker.
QString ColoredButtonStyle(const QString& normal, const QString& over, const QString& color)
{
    return QStringLiteral("QToolButton{border-image: url(%1);color: %3;}\n"
                          "QToolButton:hover{border-image: url(%2);color: %3;}\n"
                          "QToolButton:pressed{border-image: url(%2);color: %3;}")
        .arg(normal, over, color);
}

} // namespace

UIWSMonitorVisitorWidgetWnd::UIWSMonitorVisitorWidgetWnd(QWidget* parent)
    : QWidget(parent)
    , ui(new Ui::UIWSMonitorVisitorWidgetWnd)
{
    ui->setupUi(this);
    ui->m_mv_searchLine->installEventFilter(this);
    Init();
    m_parts->Start();
}

UIWSMonitorVisitorWidgetWnd::~UIWSMonitorVisitorWidgetWnd()
{
    // The models are singletons that were given plain pointers to the relays and the table view,
    // so they must let go of them before ui is deleted here and the relays go with the members.
    DetachObservers();
    delete m_filter;
    delete ui;
}

void UIWSMonitorVisitorWidgetWnd::Init()
{
    // Comes first because a relay attached next may be asked for its panel at once, and that calls
    // Ensure on m_parts.
    AddParts();
    AttachObservers();
    ConnectCommonSignals();
    ui->m_mv_acceptBtn->setEnabled(false);
    CommInfo* stored = VisitorPersonalConfig()->GetMonitorVisitorFilterSetting();
    // A copy, since the destructor and ReplaceFilter delete m_filter and must not free the
    // service's object. With nothing stored an empty filter takes its place, so DoSearch can
    // dereference it unchecked.
    m_filter = stored ? new CommInfo(*stored) : new CommInfo();
    ui->m_mv_tabPage->hide();
    ConnectButtons();
    // Visitors may already be queued when the page is built.
    SetAcceptBtnState(DbUiService::GetInstance()->WaitVisitorInfoService()->GetQueueVisitorCount());
    ui->m_refreshBtnPanel->SetRefreshSetting(
        UISingleton<IUIController>::GetInstance()->GetConfigValue(QLatin1String(kRefreshKey), QStringLiteral("1")));
}

void UIWSMonitorVisitorWidgetWnd::AddParts()
{
    m_parts = new UIDeferredBuilder(this);
    m_parts->Add(VisitorFramePart, [this] { BuildSide(); });
    // Track and card each name the frame as a need, because they are set up on pages inside
    // m_side. Ensure(VisitorSidePart) thus brings in frame, track and card before its own empty
    // step.
    m_parts->Add(VisitorTrackPart, {VisitorFramePart}, [this] { BuildTrackPage(); });
    m_parts->Add(VisitorCardPart, {VisitorFramePart}, [this] { BuildCardPage(); });
    m_parts->Add(VisitorSidePart, {VisitorTrackPart, VisitorCardPart}, [] {});
}

// The tab bar, the stack with its pages still empty, and the chat buttons.
void UIWSMonitorVisitorWidgetWnd::BuildSide()
{
    m_side = m_parts->SetUp<Ui::UIWSMonitorVisitorSidePanel>(ui->m_mv_tabPage);
    using W = UIWSMonitorVisitorWidgetWnd;
    connect(m_side->m_mv_closeBtn, &QToolButton::clicked, this, &W::R_OnMV_CloseBtnClick);
    connect(m_side->m_mv_trackBtn, &QToolButton::clicked, this, &W::R_OnMV_TrackBtnClick);
    connect(m_side->m_mv_cardBtn, &QToolButton::clicked, this, &W::R_OnMV_CardBtnClick);
    connect(m_side->m_mv_inviteChatBtn, &QToolButton::clicked, this, &W::R_OnMV_InviteChatBtnClick);
    connect(m_side->m_mv_directChatBtn, &QToolButton::clicked, this, &W::R_OnMV_DirectChatBtnClick);
    // Page 1 is the card and page 0 the track, as in the two tab button slots; this must agree
    // with the button checked below.
    m_side->m_visitorMonitorStackedWidget->setCurrentIndex(1);
    const QString normal = QStringLiteral(":/Resources/Ws/btn56x36_normal.png");
    const QString over = QStringLiteral(":/Resources/Ws/btn56x36_over.png");
    SetSwitchButtonStyle(m_side->m_mv_cardBtn, normal, over);
    SetSwitchButtonStyle(m_side->m_mv_trackBtn, normal, over);
    // Has to follow the two style calls, which each leave their button unchecked.
    SetCurrentTabButton(QStringLiteral("m_mv_cardBtn"));
}

void UIWSMonitorVisitorWidgetWnd::BuildTrackPage()
{
    m_trackPage = m_parts->SetUp<Ui::UIWSMonitorVisitorTrackPage>(m_side->m_mv_trackPage);
    m_trackPage->m_mv_tarckWidgetPanel->SetTabType(E_TAB_MONITORVISITOR);
}

void UIWSMonitorVisitorWidgetWnd::BuildCardPage()
{
    m_cardPage = m_parts->SetUp<Ui::UIWSMonitorVisitorCardPage>(m_side->m_mv_cardPage);
    m_cardPage->m_mv_cardPanel->SetTabType(E_TAB_MONITORVISITOR);
    // The card's columns may have come before its panel.
    UIWSMonitorVisitorCardDataModel::GetInstance()->ShowColumnsTo(m_cardPage->m_mv_cardPanel);
}

// The side's panels are not made yet: relays stand for them in their models'
// lists from the start, so whatever a model tells first has its panel made.
void UIWSMonitorVisitorWidgetWnd::AttachObservers()
{
    // The page pointer is read only after Ensure, which is what sets it; capturing the panel when
    // the relay is made would capture nothing, as the page does not exist yet.
    m_trackRelay = std::make_unique<UIObserverRelay>([this]() -> IUIObserver* {
        m_parts->Ensure(VisitorTrackPart);
        return m_trackPage ? m_trackPage->m_mv_tarckWidgetPanel : nullptr;
    });
    m_cardRelay = std::make_unique<UIObserverRelay>([this]() -> IUIObserver* {
        m_parts->Ensure(VisitorCardPart);
        return m_cardPage ? m_cardPage->m_mv_cardPanel : nullptr;
    });
    UIWSMonitorVisitorTrackHistoryModel::GetInstance()->Attach(m_trackRelay.get());
    UIWSMonitorVisitorCardDataModel::GetInstance()->Attach(m_cardRelay.get());
    Table()->Attach(ui->m_mv_tableView);
    connect(ui->m_mv_tableView, &UIMonitorVisitorTableView::S_OnViewCountChanged, this,
            &UIWSMonitorVisitorWidgetWnd::R_OnViewCountChanged);
    // The page may be built after visitors came: the table starts with them.
    Table()->ShowHeldRows(ui->m_mv_tableView);
}

void UIWSMonitorVisitorWidgetWnd::DetachObservers()
{
    UIWSMonitorVisitorTrackHistoryModel::GetInstance()->Detach(m_trackRelay.get());
    UIWSMonitorVisitorCardDataModel::GetInstance()->Detach(m_cardRelay.get());
    Table()->Detach(ui->m_mv_tableView);
}

void UIWSMonitorVisitorWidgetWnd::ConnectCommonSignals()
{
    CommonSignalController* bus = CommonSignalController::GetInstance();
    using W = UIWSMonitorVisitorWidgetWnd;
    connect(bus, &CommonSignalController::S_OnClickMonitorVisitorItem, this, &W::R_OnClickMonitorVisitorItem);
    connect(bus, &CommonSignalController::S_AddWaitQueueInfo, this, &W::R_AddWaitQueueInfo);
    connect(bus, &CommonSignalController::S_RemoveWaitQueueInfoByVid, this, &W::R_RemoveWaitQueueInfoByVid);
}

void UIWSMonitorVisitorWidgetWnd::ConnectButtons()
{
    using W = UIWSMonitorVisitorWidgetWnd;
    connect(ui->m_mv_searchBtn, &QToolButton::clicked, this, &W::R_OnMV_SearchBtnClick);
    connect(ui->m_mv_moreFilterBtn, &QToolButton::clicked, this, &W::R_OnMV_MoreFilterBtnClick);
    connect(ui->m_mv_clearFilterBtn, &QToolButton::clicked, this, &W::R_OnMV_ClearFilterBtnClick);
    connect(ui->m_mv_inviteBtn, &QToolButton::clicked, this, &W::R_OnMV_InviteBtnClick);
    connect(ui->m_mv_acceptBtn, &QToolButton::clicked, this, &W::R_OnMV_AcceptBtnClick);
    connect(ui->m_refreshBtnPanel, &UIRefreshButtonPanel::S_OnRefreshClicked, this, &W::R_OnMV_RefreshBtnClick);
    connect(ui->m_refreshBtnPanel, &UIRefreshButtonPanel::S_OnRefreshSetting, this, &W::R_OnRefreshSetting);
}

void UIWSMonitorVisitorWidgetWnd::SetSwitchButtonStyle(SwitchButton* button, const QString& normal,
                                                       const QString& over)
{
    // The checked style passes the over image for rest as well, so a checked button looks the same
    // resting, hovered or pressed, while an unchecked one changes from normal to over.
    button->SetCheckedStyle(ColoredButtonStyle(over, over, QStringLiteral("#333333")));
    button->SetUncheckedStyle(ColoredButtonStyle(normal, over, QStringLiteral("#333333")));
    button->SetChecked(false);
    button->RefreshStyle();
}

void UIWSMonitorVisitorWidgetWnd::SetCurrentTabButton(const QString& name)
{
    const bool track = name == QLatin1String("m_mv_trackBtn");
    // Ignores the call while the side is not built and for any name but the two tabs, leaving both
    // buttons as they were. Otherwise one ends up checked: "m_mv_trackBtn" makes track true, so
    // the track button is set and the card button cleared.
    if (!m_side || (!track && name != QLatin1String("m_mv_cardBtn")))
        return;
    m_side->m_mv_trackBtn->SetChecked(track);
    m_side->m_mv_cardBtn->SetChecked(!track);
}

bool UIWSMonitorVisitorWidgetWnd::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ui->m_mv_searchLine && event->type() == QEvent::KeyRelease)
        return OnSearchLineKeyRelease(static_cast<QKeyEvent*>(event));
    return QWidget::eventFilter(watched, event);
}

bool UIWSMonitorVisitorWidgetWnd::OnSearchLineKeyRelease(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Enter || event->key() == Qt::Key_Return)
        DoSearch();
    // Every key release in the search line is swallowed, not just Enter; typing still works
    // because text goes in on key press, which eventFilter passes on.
    return true;
}

void UIWSMonitorVisitorWidgetWnd::DoSearch()
{
    Table()->ApplyFilter(ui->m_mv_searchLine->text().trimmed(), *m_filter);
}

void UIWSMonitorVisitorWidgetWnd::ReplaceFilter(const CommInfo& filter)
{
    // The old filter goes before the copy is made, so the argument must not refer to *m_filter;
    // the callers pass objects of their own.
    delete m_filter;
    m_filter = new CommInfo(filter);
}

void UIWSMonitorVisitorWidgetWnd::R_OnMV_SearchBtnClick()
{
    DoSearch();
}

void UIWSMonitorVisitorWidgetWnd::R_OnMV_MoreFilterBtnClick()
{
    auto* dialog = new UIMonitorVisitorFilterWnd();
    connect(dialog, &UIMonitorVisitorFilterWnd::S_OnSettingMVFilter, this,
            &UIWSMonitorVisitorWidgetWnd::R_OnSettingMVFilter);
    dialog->SetFilterInfo(m_filter->GetValueByKey(QStringLiteral("isSave")) == QLatin1String("1"), *m_filter);
    if (IUIFramePresenter* frames = UIServiceSlot<IUIFramePresenter>::Get())
        frames->ShowCentred(dialog, QStringLiteral("访客监测过滤设置"), true);
}

void UIWSMonitorVisitorWidgetWnd::R_OnSettingMVFilter(bool isSave, CommInfo info)
{
    // Without isSave the filter serves this page until it is replaced, and the stored one stays as
    // it was.
    if (isSave)
        VisitorPersonalConfig()->SetMonitorVisitorFilterSetting(info);
    ReplaceFilter(info);
    DoSearch();
}

void UIWSMonitorVisitorWidgetWnd::R_OnMV_ClearFilterBtnClick()
{
    CommInfo cleared;
    // The save choice is the one value carried over, so the filter window still opens with it. The
    // emptied filter is stored whatever that choice is, and the text in the search line still
    // counts in the search that follows.
    cleared.SetValueByKey(QStringLiteral("isSave"), m_filter->GetValueByKey(QStringLiteral("isSave")));
    ReplaceFilter(cleared);
    VisitorPersonalConfig()->SetMonitorVisitorFilterSetting(cleared);
    DoSearch();
}

void UIWSMonitorVisitorWidgetWnd::R_OnMV_InviteBtnClick()
{
    // Refused once here rather than once per matching visitor.
    if (!UIPermissionGuard::Permitted(GlobalConst::PermInviteChat))
        return;
    auto* dialog = new UIWSMonitorVisitorInviteWnd();
    connect(dialog, &UIWSMonitorVisitorInviteWnd::S_OnInviteVisitor, this,
            &UIWSMonitorVisitorWidgetWnd::R_OnInviteVisitor);
    if (IUIFramePresenter* frames = UIServiceSlot<IUIFramePresenter>::Get())
        frames->ShowCentred(dialog, QStringLiteral("一键邀请"), true);
}

void UIWSMonitorVisitorWidgetWnd::R_OnInviteVisitor(QString strFirstUrl, QString strActiveUrl, QString strType)
{
    Table()->InviteVisitorsByUrl(strFirstUrl, strActiveUrl, strType);
}

void UIWSMonitorVisitorWidgetWnd::R_OnMV_AcceptBtnClick()
{
    // The controller checks the right to accept before asking the service.
    emit CommonSignalController::GetInstance()->S_OnRandomAcceptWaitVisitor();
}

void UIWSMonitorVisitorWidgetWnd::R_OnMV_CloseBtnClick()
{
    // Hides the side but keeps what is built, so the next row click shows it again on the tab last
    // used.
    ui->m_mv_tabPage->hide();
}

void UIWSMonitorVisitorWidgetWnd::R_OnMV_TrackBtnClick()
{
    // The frame can be up while this page is still waiting its turn, so the page is built before
    // the stack turns to it.
    m_parts->Ensure(VisitorTrackPart);
    m_side->m_visitorMonitorStackedWidget->setCurrentIndex(0);
    SetCurrentTabButton(QStringLiteral("m_mv_trackBtn"));
}

void UIWSMonitorVisitorWidgetWnd::R_OnMV_CardBtnClick()
{
    m_parts->Ensure(VisitorCardPart);
    m_side->m_visitorMonitorStackedWidget->setCurrentIndex(1);
    SetCurrentTabButton(QStringLiteral("m_mv_cardBtn"));
}

void UIWSMonitorVisitorWidgetWnd::R_OnMV_InviteChatBtnClick()
{
    Table()->InviteSelectedVisitor();
}

void UIWSMonitorVisitorWidgetWnd::R_OnMV_DirectChatBtnClick()
{
    Table()->ForceInviteSelectedVisitor();
}

void UIWSMonitorVisitorWidgetWnd::R_OnMV_RefreshBtnClick()
{
    Table()->ReloadAllVisitors();
}

void UIWSMonitorVisitorWidgetWnd::R_OnRefreshSetting(bool isAuto)
{
    VisitorPersonalConfig()->SetUserOtherValue(QLatin1String(kRefreshKey), isAuto ? QStringLiteral("1") : QStringLiteral("0"));
}

void UIWSMonitorVisitorWidgetWnd::R_OnViewCountChanged(int number)
{
    // Keeps the second number from falling below the first: 12 shown with 10 held gives "12/12",
    // while 5 shown of 10 gives "5/10".
    const int total = qMax(number, Table()->GetItemCount());
    ui->m_mv_numberLabel->setText(QStringLiteral("%1/%2").arg(number).arg(total));
}

void UIWSMonitorVisitorWidgetWnd::R_OnClickMonitorVisitorItem(MMonitorVisitorData*)
{
    // Builds what is left of the side before showing it, so it does not appear half made.
    m_parts->Ensure(VisitorSidePart);
    ui->m_mv_tabPage->show();
}

void UIWSMonitorVisitorWidgetWnd::R_AddWaitQueueInfo(UIWaitVisitorInfo*)
{
    // The count is read afresh from the service, not stepped up by one, so a repeated signal
    // cannot make the button's state drift; the removal slot works the same way.
    SetAcceptBtnState(DbUiService::GetInstance()->WaitVisitorInfoService()->GetQueueVisitorCount());
}

void UIWSMonitorVisitorWidgetWnd::R_RemoveWaitQueueInfoByVid(QString)
{
    SetAcceptBtnState(DbUiService::GetInstance()->WaitVisitorInfoService()->GetQueueVisitorCount());
}

void UIWSMonitorVisitorWidgetWnd::SetAcceptBtnState(int count)
{
    // Added last in both styles, so it wins over the hover rule of equal weight while the button
    // is disabled.
    const QString disabled = QStringLiteral(
        "\nQToolButton:disabled{border-image: url(:/Resources/Ws/btn86x32_noraml.png);color: #bbbbbb;}");
    if (count != 0) {
        ui->m_mv_acceptBtn->setStyleSheet(ColoredButtonStyle(QStringLiteral(":/Resources/Ws/accept_more_normal.png"),
                                                      QStringLiteral(":/Resources/Ws/accept_more_over.png"),
                                                      QStringLiteral("#333333"))
                                          + disabled);
    } else {
        ui->m_mv_acceptBtn->setStyleSheet(ColoredButtonStyle(QStringLiteral(":/Resources/Ws/btn86x32_noraml.png"),
                                                      QStringLiteral(":/Resources/Ws/btn86x32_over.png"),
                                                      QStringLiteral("#333333"))
                                          + disabled);
    }
    ui->m_mv_acceptBtn->setEnabled(count != 0);
}
