#include "UIWSChatTreeItemData.h"

#include "UIPlainText.h"
#include "UIRowPixmaps.h"
#include "UIWSRowPart.h"

#include "IUIController.h"
#include "UIChatCloseFlow.h"

#include "LogHelper.h"

#include <QBoxLayout>
#include <QHelpEvent>
#include <QHash>
#include <QIcon>
#include <QPainter>
#include <QRegularExpression>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <qdrawutil.h>

#include <climits>

namespace {
const int kMessageLimit = 10;
const QString kNoReplyPicture = QStringLiteral(":/Resources/Ws/noreply_over.png");
const QString kBadgePicture = QStringLiteral(":/Resources/Ws/noread.png");
const QColor kNameColor(0x33, 0x33, 0x33);
const QColor kGreyText(0x99, 0x99, 0x99);
const int kMargin = 10;
const int kPicture = 40;
const int kOpenRowTextHeight = 15;
const int kSmall = 15;
const QSize kDevice(12, 16);

// An "image:" of a style sheet: the picture whole, centred, never enlarged.
void PaintOpenRowImage(QPainter* painter, const QRect& rect, const QString& path)
{
    static QHash<QString, QIcon> icons;
    auto found = icons.find(path);
    if (found == icons.end())
        found = icons.insert(path, QIcon(path));
    found->paint(painter, rect, Qt::AlignCenter);
}

// A "border-image:" without slices: the picture stretched over the rect.
void PaintOpenRowBorderImage(QPainter* painter, const QRect& rect, const QString& path)
{
    const QPixmap pixmap = UIRowPixmaps::Cached(path);
    if (pixmap.isNull())
        return;
    painter->save();
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    qDrawBorderPixmap(painter, rect, QMargins(), pixmap);
    painter->restore();
}

Qt::LayoutDirection OpenRowTextDirection(const QString& text)
{
    return text.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight;
}

// A plain text label's flags for its text.
int OpenRowTextFlags(const QString& text, Qt::Alignment align)
{
    const Qt::LayoutDirection direction = OpenRowTextDirection(text);
    return int(QStyle::visualAlignment(direction, QFlag(int(align) | Qt::TextExpandTabs)))
           | (direction == Qt::LeftToRight ? Qt::TextForceLeftToRight : Qt::TextForceRightToLeft);
}

// A plain text label of at most kOpenRowTextHeight, sized as the label sizes itself.
UIWSRowPart* OpenRowLabel(QRect* place, const QFont& font, const QString& text, int minimumWidth = 0)
{
    const int flags = OpenRowTextFlags(text, Qt::AlignLeft | Qt::AlignVCenter) & ~(Qt::AlignVCenter | Qt::AlignBottom);
    const QSize maximum(QWIDGETSIZE_MAX, kOpenRowTextHeight);
    const QSize textSize = QFontMetrics(font).boundingRect(0, 0, 2000, 2000, flags, text).size().boundedTo(maximum);
    // A label's own minimum width stands in for its text's.
    QSize minimum = textSize;
    if (minimumWidth > 0)
        minimum.setWidth(minimumWidth);
    return new UIWSRowPart(place, textSize.expandedTo(QSize(minimumWidth, 0)), minimum, maximum);
}

// One picture for every row's close button: an icon read from its file per
// row leaves its own pixmap in the pixmap cache once the row is painted, and
// the cache keeps it after the row goes, one for every chat.
const QIcon& CloseIcon()
{
    static const QIcon icon(QStringLiteral(":/Resources/Ws/btn_close_chat.png"));
    return icon;
}

UIWSRowPart* OpenRowFixed(QRect* place, const QSize& size, bool shown = true)
{
    return new UIWSRowPart(place, size, size, size, shown);
}

QBoxLayout* OpenRowBox(QBoxLayout::Direction direction, int spacing)
{
    auto* box = new QBoxLayout(direction);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(spacing);
    return box;
}
} // namespace

UIWSChatTreeItemData::UIWSChatTreeItemData(QWidget* parent)
    : UIWSChatRowBase(parent)
    , m_closeFlow(new UIChatCloseFlow(this))
{
    // The size and width limit its form had.
    resize(240, 71);
    setMaximumWidth(240);
    MakeCloseButton();
    connect(m_closeFlow, &UIChatCloseFlow::S_Close, this, &UIWSChatTreeItemData::R_Close);
    SetUnreadNumber(0);
    SetNoReplyState(false);
}

UIWSChatTreeItemData::~UIWSChatTreeItemData() = default;

QString UIWSChatTreeItemData::ListStyle()
{
    return QStringLiteral(
        "UIWSChatTreeItemData QToolButton#m_closeBtn{border-image: url(:/Resources/Ws/btn56x36_normal.png);color: #333333;}"
        "UIWSChatTreeItemData QToolButton#m_closeBtn:hover{border-image: url(:/Resources/Ws/btn56x36_normal.png);color: #333333;}"
        "UIWSChatTreeItemData QToolButton#m_closeBtn:pressed{border-image: url(:/Resources/Ws/btn56x36_normal.png);"
        "color: #333333;}");
}

void UIWSChatTreeItemData::MakeCloseButton()
{
    m_closeBtn = new QToolButton(this);
    m_closeBtn->setObjectName(QStringLiteral("m_closeBtn"));
    m_closeBtn->setMinimumSize(kSmall, kSmall);
    m_closeBtn->setMaximumSize(kSmall, kSmall);
    m_closeBtn->setToolTip(QStringLiteral("关闭对话"));
    m_closeBtn->setIcon(CloseIcon());
    m_closeBtn->setIconSize(QSize(kSmall, kSmall));
    m_closeBtn->setToolButtonStyle(Qt::ToolButtonIconOnly);
    connect(m_closeBtn, &QToolButton::clicked, this, &UIWSChatTreeItemData::R_OnCloseClick);
}

void UIWSChatTreeItemData::KeptStateChanged()
{
    m_partsDirty = true;
    update();
}

QFont UIWSChatTreeItemData::TimeFont() const
{
    QFont time = font();
    if (!(time.resolve() & QFont::SizeResolved))
        time.setPointSize(8);
    return time;
}

void UIWSChatTreeItemData::LayParts()
{
    // The form's boxes: the picture beside a column of name and time over
    // message, badge and close button, with spacers above and below.
    ensurePolished();
    m_partsDirty = false;
    QBoxLayout row(QBoxLayout::LeftToRight);
    row.setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    row.setSpacing(kMargin);
    row.addItem(OpenRowFixed(&m_pictureRect, QSize(kPicture, kPicture)));
    QBoxLayout* column = OpenRowBox(QBoxLayout::TopToBottom, 5);
    row.addLayout(column);
    column->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    QBoxLayout* top = OpenRowBox(QBoxLayout::LeftToRight, kMargin);
    column->addLayout(top);
    top->addItem(OpenRowLabel(&m_nameRect, font(), ShownName()));
    top->addItem(new QSpacerItem(40, kOpenRowTextHeight, QSizePolicy::Expanding, QSizePolicy::Minimum));
    top->addItem(OpenRowLabel(&m_timeRect, TimeFont(), ShownTime()));
    QBoxLayout* bottom = OpenRowBox(QBoxLayout::LeftToRight, 5);
    column->addLayout(bottom);
    bottom->addItem(OpenRowLabel(&m_messageRect, font(), m_message, 50));
    bottom->addItem(new QSpacerItem(0, kOpenRowTextHeight, QSizePolicy::Expanding, QSizePolicy::Minimum));
    bottom->addItem(OpenRowFixed(&m_badgeRect, QSize(kSmall, kSmall), m_unreadNumber != 0));
    bottom->addItem(OpenRowFixed(&m_closeRect, QSize(kSmall, kSmall), m_closeShown));
    column->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    row.setGeometry(rect());
    if (m_closeShown)
        m_closeBtn->setGeometry(m_closeRect);
}

void UIWSChatTreeItemData::paintEvent(QPaintEvent*)
{
    if (m_partsDirty)
        LayParts();
    QPainter painter(this);
    PaintPicture(&painter);
    PaintTexts(&painter);
}

void UIWSChatTreeItemData::PaintPicture(QPainter* painter)
{
    if (!ShownPicture().isEmpty()) {
        const QPixmap source = UIRowPixmaps::Cached(ShownPicture());
        if (!source.isNull())
            painter->drawPixmap(m_pictureRect, source);
    } else {
        static const QRegularExpression image(QStringLiteral("image:\\s*url\\(\\s*([^)]*?)\\s*\\)"));
        const QRegularExpressionMatch named = image.match(PictureSheet());
        if (named.hasMatch())
            PaintOpenRowImage(painter, m_pictureRect, named.captured(1));
    }
    if (ShowsNoReply())
        PaintOpenRowBorderImage(painter, m_pictureRect, kNoReplyPicture);
    const QString device = ShownDevicePicture();
    if (!device.isEmpty()) {
        const QRect place = DevicePlace();
        painter->fillRect(place, Qt::white);
        PaintOpenRowImage(painter, place, device);
    }
}

QRect UIWSChatTreeItemData::DevicePlace() const
{
    // At the picture's right, centred in its lowest 20 px: the form's spacer
    // beside it was 20 px high.
    const int cell = 20;
    return QRect(m_pictureRect.right() + 1 - kDevice.width(),
                 m_pictureRect.bottom() + 1 - cell + (cell - kDevice.height()) / 2, kDevice.width(), kDevice.height());
}

void UIWSChatTreeItemData::PaintTexts(QPainter* painter)
{
    const auto text = [painter](const QRect& place, const QColor& color, const QString& shown, Qt::Alignment align) {
        if (shown.isEmpty() || !place.isValid())
            return;
        // Kept within its place, as a label's text is within the label.
        painter->setClipRect(place);
        painter->setPen(color);
        painter->drawText(place, OpenRowTextFlags(shown, align), shown);
        painter->setClipping(false);
    };
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    painter->setFont(font());
    text(m_nameRect, kNameColor, ShownName(), left);
    text(m_messageRect, kGreyText, m_message, left);
    if (m_unreadNumber != 0) {
        PaintOpenRowBorderImage(painter, m_badgeRect, kBadgePicture);
        text(m_badgeRect, Qt::white, ShownUnread(), Qt::AlignCenter);
    }
    painter->setFont(TimeFont());
    text(m_timeRect, kGreyText, ShownTime(), left);
}

void UIWSChatTreeItemData::resizeEvent(QResizeEvent* event)
{
    UIWSChatRowBase::resizeEvent(event);
    LayParts();
}

void UIWSChatTreeItemData::changeEvent(QEvent* event)
{
    UIWSChatRowBase::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        KeptStateChanged();
}

QString UIWSChatTreeItemData::ToolTipAt(const QPoint& pos, QRect* area) const
{
    const QString device = ShownDevicePicture();
    const QRect devicePlace = DevicePlace();
    const struct
    {
        QRect place;
        QString tip;
    } parts[] = {{device.isEmpty() ? QRect() : devicePlace, QStringLiteral("手机访客")},
                 {m_nameRect, NameTip()},
                 {m_messageRect, m_messageTip}};
    for (const auto& part : parts) {
        if (part.place.contains(pos)) {
            *area = part.place;
            return part.tip;
        }
    }
    return QString();
}

bool UIWSChatTreeItemData::event(QEvent* event)
{
    if (event->type() != QEvent::ToolTip)
        return UIWSChatRowBase::event(event);
    if (m_partsDirty)
        LayParts();
    auto* help = static_cast<QHelpEvent*>(event);
    QRect area;
    const QString tip = ToolTipAt(help->pos(), &area);
    if (tip.isEmpty())
        return UIWSChatRowBase::event(event);
    QToolTip::showText(help->globalPos(), tip, this, area);
    return true;
}

void UIWSChatTreeItemData::SetChatState(int state)
{
    m_chatState = state;
    if (m_itemType == E_CHATITEMTYPE_VISITOR) {
        SetSearchEngineIcon(m_searchEngineId);
        SetAutoClearTimer(state);
    }
    SetDeviceIcon(m_device);
}

void UIWSChatTreeItemData::Clear()
{
    // A timer left running would mark or remove the next chat of the row.
    if (m_noReplyTimer)
        m_noReplyTimer->stop();
    if (m_autoClearTimer)
        m_autoClearTimer->stop();
    UIWSChatRowBase::Clear();
    m_messageTip.clear();
    SetUnreadNumber(0);
    SetCloseButtonVisible(true);
}

void UIWSChatTreeItemData::SetCloseButtonVisible(bool visible)
{
    m_closeShown = visible;
    m_closeBtn->setVisible(visible);
    KeptStateChanged();
}

bool UIWSChatTreeItemData::IsSortBefore(const UIWSChatTreeItemData* other, int sortType) const
{
    if (!other)
        return false;
    const bool ended = m_chatState == E_CHATITEM_CLOSED;
    const bool otherEnded = other->m_chatState == E_CHATITEM_CLOSED;
    if (ended != otherEnded)
        return otherEnded;
    // The creation time as a time, not as milliseconds: turning a local time
    // into milliseconds asks the system for its time zone each time, and a
    // row's place is found by comparing it with each row above. Lines and
    // activity by when they came: the wall clock may have been set back.
    switch (sortType) {
    case 1:
        return m_createTime > other->m_createTime;
    case 2:
        return m_received.IsAfter(other->m_received);
    case 3:
        return m_active.IsAfter(other->m_active);
    default:
        return false;
    }
}

void UIWSChatTreeItemData::UpdateMessageTime()
{
    const ChatMoment now = ChatMoment::Now();
    m_active = now;
    m_received = now;
    SetTimeText(now.Shown());
}

QString UIWSChatTreeItemData::MessageText(const QString& content)
{
    return content.size() > kMessageLimit ? content.left(kMessageLimit) + QStringLiteral("...") : content;
}

void UIWSChatTreeItemData::SetMessageContent(const QString& content)
{
    // As the label showed it: a tool tip set once stays until the row clears.
    const QString text = MessageText(content);
    m_message = UIPlainText::Elided(text, UIPlainText::kTextChars);
    if (m_message.size() != text.size())
        m_messageTip = UIPlainText::ToolTip(text);
    KeptStateChanged();
}

QString UIWSChatTreeItemData::UnreadText(int n)
{
    return n >= 10 ? QStringLiteral("9+") : QString::number(n);
}

void UIWSChatTreeItemData::SetUnreadNumber(int n)
{
    m_unreadNumber = n;
    KeptStateChanged();
}

QString UIWSChatTreeItemData::ShownUnread() const
{
    return m_unreadNumber == 0 ? QString() : UnreadText(m_unreadNumber);
}

void UIWSChatTreeItemData::ClearUnreadNumber()
{
    SetUnreadNumber(0);
    emit S_UnReadMessageNumberChanged(m_id, 0);
}

void UIWSChatTreeItemData::AddUnreadMessage(const QString& content)
{
    const int count = m_unreadNumber < INT_MAX ? m_unreadNumber + 1 : m_unreadNumber;
    SetUnreadNumber(count);
    SetMessageContent(content);
    emit S_UnReadMessageNumberChanged(m_id, count);
    emit S_ActiveTimeChanged(m_id);
    emit S_MessageTimeChanged(m_id);
    emit S_MessageContentChanged(m_id, content);
}

void UIWSChatTreeItemData::SetNoReplyTimer(bool start)
{
    if (!start) {
        if (m_noReplyTimer)
            m_noReplyTimer->stop();
        SetNoReplyIconStyle(QString());
        return;
    }
    if (!m_noReplyTimer) {
        m_noReplyTimer = new QTimer(this);
        m_noReplyTimer->setInterval(m_noReplySeconds * 1000);
        connect(m_noReplyTimer, &QTimer::timeout, this, &UIWSChatTreeItemData::R_NoReplyMsg);
    }
    // The seconds count from the first unanswered message.
    if (!m_noReplyTimer->isActive())
        m_noReplyTimer->start();
}

void UIWSChatTreeItemData::R_NoReplyMsg()
{
    emit S_NoReplyStateChanged(m_id, true);
    SetNoReplyState(true);
}

void UIWSChatTreeItemData::SetNoReplyState(bool on)
{
    // The marker shows once per start of the timer.
    if (on && m_noReplyTimer)
        m_noReplyTimer->stop();
    UIWSChatRowBase::SetNoReplyState(on);
}

void UIWSChatTreeItemData::SetLastMessage(const QString& content)
{
    emit S_NoReplyStateChanged(m_id, false);
    emit S_ActiveTimeChanged(m_id);
    emit S_MessageContentChanged(m_id, content);
    SetNoReplyState(false);
    SetMessageContent(content);
    m_active = ChatMoment::Now();
}

int UIWSChatTreeItemData::AutoClearMs()
{
    const QString value =
        UISingleton<IUIController>::GetInstance()->GetConfigValue(QStringLiteral("chatautoclear"), QString());
    if (value.isEmpty())
        return 0;
    bool ok = false;
    const int minutes = value.toInt(&ok);
    // A broken value must not remove the row at once: it turns the removal off.
    if (!ok || minutes <= 0 || minutes > INT_MAX / 60000) {
        LogHelper::GetInstance()->WriteErrorLog(QStringLiteral("UIWSChatTreeItemData"), __LINE__,
                                                QStringLiteral("chatautoclear \"%1\" is no usable number of minutes; "
                                                               "ended chats are not cleared")
                                                    .arg(value));
        return 0;
    }
    return minutes * 60000;
}

void UIWSChatTreeItemData::SetAutoClearTimer(int state)
{
    if (state != E_CHATITEM_CLOSED)
        return;
    if (!m_autoClearTimer) {
        const int interval = AutoClearMs();
        if (interval <= 0)
            return;
        m_autoClearTimer = new QTimer(this);
        m_autoClearTimer->setInterval(interval);
        connect(m_autoClearTimer, &QTimer::timeout, this, &UIWSChatTreeItemData::R_OnAutoChatClear);
    }
    if (!m_autoClearTimer->isActive())
        m_autoClearTimer->start();
}

void UIWSChatTreeItemData::R_OnAutoChatClear()
{
    m_autoClearTimer->stop();
    R_Close();
}

void UIWSChatTreeItemData::R_OnCloseClick()
{
    m_closeFlow->Start(m_id, m_chatId, m_itemType, m_chatState);
}

void UIWSChatTreeItemData::R_Close()
{
    emit S_CloseClicked(m_id, EUSERTYPE(m_itemType), ECHATITEMSTATE(m_chatState));
}
