/*
 * Turns an MChatItemData into a visible chat row: its ids and flags are copied first, then
 * SetChatState works out the picture, the source icon and the auto-close countdown from them. The
 * item pointer is kept and read again on later state changes, so the item must stay valid while
 * the row uses it. A click on the close button goes through UIChatCloseFlow, whereas the
 * auto-close countdown reports the close directly, with no question or summary.
 */
#include "UIChatItemData.h"

#include "UIChatRowPicture.h"
#include "UIPlainText.h"
#include "ui_UIChatItemData.h"

#include "IUIController.h"
#include "MChatItemData.h"
#include "UIChatBlinkClock.h"
#include "UIChatCloseFlow.h"
#include "UISingleton.h"

#include "CommInfo.h"
#include "DbUiColleagueService.h"
#include "DbUiPersonalConfigService.h"
#include "DbUiService.h"
#include "DbUiSystemConfigService.h"
#include "LogHelper.h"

#include <QTimer>

#include <climits>
#include <utility>

namespace {
const QString kNameHighlight = QStringLiteral("background-color: rgba(255, 255, 0, 255);");
const QString kImageStyle = QStringLiteral("border-image: url(:/Resources/Image/%1.png);");
const int kMinuteMs = 60000;

DbUiService* ChatItemDb()
{
    return DbUiService::GetInstance();
}
} // namespace

UIChatItemData::UIChatItemData(QWidget* parent)
    : UIChatListRow(parent)
    , m_ui(new Ui::UIChatItemData)
    , m_closeFlow(new UIChatCloseFlow(this))
{
    m_ui->setupUi(this);
    m_ui->m_lpicture->SetPicture(QStringLiteral("a_portrait"));
    // The picture blinks by showing and hiding, its place kept, so a blink
    // restyles nothing.
    QSizePolicy keepPlace = m_ui->m_lpicture->sizePolicy();
    keepPlace.setRetainSizeWhenHidden(true);
    m_ui->m_lpicture->setSizePolicy(keepPlace);
    connect(m_ui->m_closeBtn, &QToolButton::clicked, this, &UIChatItemData::R_OnCloseClick);
    connect(m_closeFlow, &UIChatCloseFlow::S_Close, this, &UIChatItemData::EmitClose);
    SetTwinkle(false);
}

UIChatItemData::~UIChatItemData()
{
    // Keeps the list's blinking total right when a blinking row goes.
    if (m_twinkling) {
        UIChatBlinkClock::GetInstance()->Leave();
        // Listeners still get this, because QObject drops the connections in its own destructor,
        // which runs after this one.
        emit S_MsgNumberChanged(-1);
    }
    // The timer is made without a parent, so the row has to free it here.
    if (m_autoCloseTimer) {
        m_autoCloseTimer->stop();
        m_autoCloseTimer->deleteLater();
    }
    delete m_ui;
}

void UIChatItemData::SetChatItemData(MChatItemData* item)
{
    if (!item)
        return;
    m_item = item;
    m_userId = item->GetUserId();
    m_itemType = item->GetItemType();
    m_chatId = item->GetChatId();
    m_name = item->GetName();
    m_takeOver = item->IsTakeOver();
    if (m_itemType == E_CHATITEMTYPE_VISITOR) {
        // Text that is not a number gives 0, so 0 and 1 count as a new visitor and 2 does not.
        m_newVisitor = item->GetValueByKey(QStringLiteral("visitorCount")).toInt() <= 1;
        m_hasChatRecord = UISingleton<IUIController>::GetInstance()->HasChatRecord(m_chatId, m_userId);
    }
    UIPlainText::Set(m_ui->m_lName, m_name);
    SetChatState(item->GetChatState());
}

void UIChatItemData::Renew(MChatItemData* item)
{
    if (!item)
        return;
    SetTwinkle(false);
    SetHighlight(false);
    // SetChatItemData writes these two flags for visitors only, so a reused row would otherwise
    // carry them over to another type.
    m_hasChatRecord = false;
    m_newVisitor = true;
    // A row just made shows no source until its chat names one.
    const QString sourceBefore = std::exchange(m_sourceStyle, QString());
    SetChatItemData(item);
    // UpdateSourceIcon sets an icon but does not clear one, so the previous item's icon is removed
    // here when the new item named none.
    if (m_sourceStyle.isEmpty() && !sourceBefore.isEmpty())
        ShowPicture(m_ui->m_searchIcon, QString());
}

// The selectors name the row's class and the button's object name, so a sheet on the parent
// reaches the rows; renaming either breaks the match.
QString UIChatItemData::ListStyle()
{
    return QStringLiteral(
        "UIChatItemData, UIChatItemData * { background-color: rgba(255, 255, 255, 0); }"
        "UIChatItemData QToolButton#m_closeBtn { border: none; border-image: url(:/Resources/Image/d_close_normal.png); }"
        "UIChatItemData QToolButton#m_closeBtn:hover { border-image: url(:/Resources/Image/d_close_over.png); }"
        "UIChatItemData QToolButton#m_closeBtn:pressed { border-image: url(:/Resources/Image/d_close_over.png); }");
}

void UIChatItemData::ShowPicture(UIChatRowPicture* label, const QString& name)
{
    // A colleague's state set by a sheet of its own gives way to the picture.
    if (!label->styleSheet().isEmpty())
        label->setStyleSheet(QString());
    label->SetPicture(name);
}

QString UIChatItemData::PictureName() const
{
    switch (m_itemType) {
    case 1:
        return ChatItemDb()->ColleagueService()->GetPresenceStatusByID(m_userId) == E_PRESENCE_OFFLINE
                   ? QStringLiteral("a_colleague_offline_state")
                   : QStringLiteral("a_colleague_online_state");
    case 2:
        if (m_chatState == E_CHATITEM_VISITOR)
            return QStringLiteral("c_visitor_webbrowser");
        // Past this test the chat is in state 2 and has an id. A chat record outranks the visit
        // count: without one, a visitorCount of 1 gives c_visitor_online and 5 gives
        // a_source_oftenvisitor_often.
        if (m_chatState != 2 || m_chatId.isEmpty())
            return QStringLiteral("a_source_oftenvisitor_offline");
        if (m_hasChatRecord)
            return QStringLiteral("a_source_talk_visitor");
        return m_newVisitor ? QStringLiteral("c_visitor_online") : QStringLiteral("a_source_oftenvisitor_often");
    case 3:
        return QStringLiteral("a_source_setup");
    case 4:
        return m_chatState == 6 ? QStringLiteral("a_monitor_online")
               : m_chatState == 7 ? QStringLiteral("a_monitor_offline")
                                  : QStringLiteral("a_portrait");
    case 5:
        return QStringLiteral("a_source_system_group_20");
    default:
        return QStringLiteral("a_portrait");
    }
}

void UIChatItemData::UpdateSourceIcon()
{
    if (m_itemType != E_CHATITEMTYPE_VISITOR || m_chatState == E_CHATITEM_VISITOR || !m_item)
        return;
    const QString engine =
        ChatItemDb()->SystemConfigService()->GetEngineNameById(m_item->GetValueByKey(QStringLiteral("SearchEngineId")));
    // An engine without a name leaves the present icon and m_sourceStyle as they are.
    if (engine.isEmpty())
        return;
    // The match is exact: "google" gives a_source_google_online, while "Google" falls back to the
    // keyword icon.
    QString icon = QStringLiteral("a_source_keyword_online");
    if (engine == QLatin1String("google") || engine == QLatin1String("baidu") || engine == QLatin1String("sogou")
        || engine == QLatin1String("soso"))
        icon = QStringLiteral("a_source_%1_online").arg(engine);
    // Kept as text for GetSourceStyle and the check in Renew; the label gets the picture by name,
    // not this sheet.
    m_sourceStyle = kImageStyle.arg(icon);
    ShowPicture(m_ui->m_searchIcon, icon);
}

void UIChatItemData::UpdateAutoClose()
{
    const bool ended = m_chatState == 3 || m_chatState == 5 || m_chatState == 7;
    if (!ended || (m_itemType != E_CHATITEMTYPE_VISITOR && m_itemType != E_CHATITEMTYPE_MONITOR)) {
        // A chat that leaves the ended states must not be closed by a countdown begun earlier.
        if (m_autoCloseTimer)
            m_autoCloseTimer->stop();
        return;
    }
    const CommInfo* other = ChatItemDb()->PersonalConfigService()->GetUserOtherSetting();
    if (!other || other->GetValueByKey(QStringLiteral("isautoclosechat")) != QLatin1String("1"))
        return;
    // The interval is an int of milliseconds, so the limit is 2147483647 / 60000 = 35791 minutes;
    // 35792 would overflow the multiplication below.
    bool ok = false;
    const int minutes = other->GetValueByKey(QStringLiteral("autoclosechattime")).toInt(&ok);
    // A delay that is not a positive number never closes the chat at once.
    if (!ok || minutes <= 0 || minutes > INT_MAX / kMinuteMs) {
        LogHelper::GetInstance()->WriteLog(QStringLiteral(__FILE__), __LINE__,
                                           QStringLiteral("autoclosechattime is not a usable number; chat kept open"));
        return;
    }
    if (!m_autoCloseTimer) {
        m_autoCloseTimer = new QTimer;
        connect(m_autoCloseTimer, &QTimer::timeout, this, &UIChatItemData::R_ClearChatTimer);
    }
    m_autoCloseTimer->setInterval(minutes * kMinuteMs);
    // Starting a running timer begins the wait again: going from state 3 to 5 with a delay of 10
    // minutes counts the full 600000 ms from the second change.
    m_autoCloseTimer->start();
}

void UIChatItemData::SetChatState(int state)
{
    // Must come before PictureName, which chooses the picture for state 2 by this flag.
    if (state == 2)
        m_hasChatRecord = UISingleton<IUIController>::GetInstance()->HasChatRecord(m_chatId, m_userId);
    m_chatState = state;
    const QString picture = PictureName();
    m_pictureStyle = kImageStyle.arg(picture);
    ShowPicture(m_ui->m_lpicture, picture);
    UpdateSourceIcon();
    UpdateAutoClose();
}

bool UIChatItemData::IsTwinkling() const
{
    return m_twinkling;
}

void UIChatItemData::SetTwinkle(bool on)
{
    // Keeps Join and Leave paired and the listeners' total right: on, on, off sends +1 and -1, not
    // +1 twice.
    if (on == m_twinkling)
        return;
    m_twinkling = on;
    UIChatBlinkClock* clock = UIChatBlinkClock::GetInstance();
    if (on) {
        connect(clock, &UIChatBlinkClock::S_Tick, this, &UIChatItemData::R_OnTimer);
        clock->Join();
        emit S_MsgNumberChanged(1);
        return;
    }
    disconnect(clock, &UIChatBlinkClock::S_Tick, this, &UIChatItemData::R_OnTimer);
    clock->Leave();
    emit S_MsgNumberChanged(-1);
    // The blink can stop in its hidden half, so the picture is brought back and the next blink
    // starts by hiding it.
    m_blinkHidden = false;
    m_ui->m_lpicture->show();
}

void UIChatItemData::R_OnTimer()
{
    m_blinkHidden = !m_blinkHidden;
    m_ui->m_lpicture->setVisible(!m_blinkHidden);
}

void UIChatItemData::SetHighlight(bool on)
{
    if (on == m_highlighted)
        return;
    m_highlighted = on;
    // Unmarked, the name takes the list's rules for the rows: a sheet of its
    // own would be parsed and matched again for every row.
    m_ui->m_lName->setStyleSheet(on ? kNameHighlight : QString());
}

void UIChatItemData::SetName(const QString& name)
{
    // An empty name keeps the old one, unlike SetChatItemData, which takes whatever name the item
    // holds.
    if (name.isEmpty())
        return;
    m_name = name;
    UIPlainText::Set(m_ui->m_lName, name);
}

// The sheet lasts until the next SetChatState, where ShowPicture clears it and puts the row's own
// picture back.
void UIChatItemData::SetPictureStyle(const QString& style)
{
    if (style.isEmpty())
        return;
    m_pictureStyle = style;
    // The row's own picture would show under this one.
    m_ui->m_lpicture->SetPicture(QString());
    m_ui->m_lpicture->setStyleSheet(style);
}

// Both ways of closing end here. The row does not remove itself; it reports the state it has now,
// which may differ from the one at the click.
void UIChatItemData::EmitClose()
{
    emit S_CloseClicked(m_userId, EUSERTYPE(m_itemType), ECHATITEMSTATE(m_chatState));
}

void UIChatItemData::R_OnCloseClick()
{
    // S_Close may come before this call returns, later from the summary window, or not at all if
    // the close is refused or cancelled.
    m_closeFlow->Start(m_userId, m_chatId, m_itemType, m_chatState);
}

void UIChatItemData::R_SummaryResultOK(bool ok)
{
    m_closeFlow->R_SummaryResultOK(ok);
}

void UIChatItemData::R_SummaryResult(bool ok)
{
    m_closeFlow->R_SummaryResult(ok);
}

void UIChatItemData::R_ClearChatTimer()
{
    // A QTimer repeats by default, so without the stop the close would be reported again after
    // each interval while the row exists.
    if (m_autoCloseTimer)
        m_autoCloseTimer->stop();
    EmitClose();
}

// Ranks by state: 0, then 1, then 2 and 6 together, then 5 and 7, then the rest. Two rows in state
// 0 each go before the other, so this suits placing one new row but not std::sort, which needs a
// strict order.
bool UIChatItemData::IsSortBefore(const UIChatItemData* other) const
{
    if (!other)
        return false;
    const int n = m_chatState;
    const int e = other->m_chatState;
    if (n == 0)
        return true;
    if (n == 1)
        return e != 0;
    // Between two rows in state 2, a chat record or a takeover that the other lacks puts the new
    // row first; against state 6 only the takeover counts. Equal rows give false, so the new one
    // goes after.
    if (n == 2 || n == 6) {
        if (e == 0 || e == 1)
            return false;
        if (e == 2) {
            if (m_hasChatRecord && !other->m_hasChatRecord)
                return true;
            return m_takeOver && !other->m_takeOver;
        }
        if (e == 6)
            return m_takeOver && !other->m_takeOver;
        return true;
    }
    // State 5 against 3 gives true and against 2 false; against another 5 it gives true, so the
    // newer ended row goes first.
    if (n == 5 || n == 7)
        return !(e == 0 || e == 1 || e == 2 || e == 6);
    return false;
}
