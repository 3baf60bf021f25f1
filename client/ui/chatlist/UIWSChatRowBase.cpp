#include "UIWSChatRowBase.h"

#include "UIPlainText.h"
#include "UIWSRowPicture.h"

#include "MChatItemData.h"

#include "DbUiService.h"
#include "DbUiSystemConfigService.h"
#include "UtilsHelper.h"

#include <QLabel>

namespace {
const int kNameLimit = 30;
const int kNameKept = 28;
const QString kNoReplyShown = QStringLiteral(
    "image: none;border-image: url(:/Resources/Ws/noreply_over.png);background-color: rgba(255, 255, 255,0);");
const QString kNoReplyCleared =
    QStringLiteral("image: none;border-image: none;background-color: rgba(255, 255, 255,0);");
const QString kNoDevice = QStringLiteral("image: none;border-image: none;background-color: rgba(255, 255, 255,255);");
const QString kShield = QStringLiteral(":/Resources/Image/aa_shield.png");
const int kNameShown = UIPlainText::kNameChars + 8;
} // namespace

void UIWSChatRowBase::SetStyleOf(QWidget* widget, const QString& styleSheet)
{
    // A new sheet polishes the widget again and loads its pictures: a busy
    // chat sets the same one for every line.
    if (widget->styleSheet() != styleSheet)
        widget->setStyleSheet(styleSheet);
}

UIWSChatRowBase::UIWSChatRowBase(QWidget* parent)
    : UIChatListRow(parent)
    , m_picturePath(kShield)
    , m_deviceSheet(kNoDevice)
    , m_noReplySheet(kNoReplyCleared)
{
}

void UIWSChatRowBase::AttachWidgets(UIWSRowPicture* picture, QWidget* noReply, QLabel* device, QLabel* name, QLabel* time)
{
    // Styled before its pictures are set: made in a shown list, a sheet set
    // before the row's first polish was lost to its form's.
    ensurePolished();
    m_picture = picture;
    m_picture->SetPicture(m_picturePath);
    m_noReply = noReply;
    m_deviceLabel = device;
    m_name = name;
    m_time = time;
}

void UIWSChatRowBase::ShowKeptState()
{
    if (!HasWidgets())
        return;
    if (m_nameText.isEmpty()) {
        m_name->clear();
        m_name->setToolTip(QString());
    } else {
        UIPlainText::Set(m_name, m_nameText, kNameShown);
    }
    m_time->setText(m_timeText);
    m_picture->SetPicture(m_picturePath);
    SetStyleOf(m_picture, m_pictureSheet);
    SetStyleOf(m_deviceLabel, m_deviceSheet);
    m_deviceLabel->setVisible(m_deviceShown);
    SetStyleOf(m_noReply, m_noReplySheet);
}

ChatMoment UIWSChatRowBase::TimeValue(MChatItemData* item, const QString& key, const ChatMoment& now)
{
    const QString value = item->GetValueByKey(key);
    return value.isEmpty() ? now : ChatMoment::FromMSecsText(value);
}

void UIWSChatRowBase::SetChatItemData(MChatItemData* item)
{
    if (!item)
        return;
    m_chatState = item->GetChatState();
    m_id = item->GetUserId();
    m_chatId = item->GetChatId();
    m_itemType = item->GetItemType();
    m_device = item->GetValueByKey(QStringLiteral("Device"));
    m_searchEngineId = item->GetValueByKey(QStringLiteral("SearchEngineId"));
    bool ok = false;
    const int count = item->GetValueByKey(QStringLiteral("visitorCount")).toInt(&ok);
    m_visitorCount = ok ? count : 0;
    SetMessageContent(QString());
    // One "now" for the whole row: each local time read asks the system for
    // its time zone.
    const ChatMoment now = ChatMoment::Now();
    m_createTime = UtilsHelper::MSecsToDateTime(item->GetValueByKey(QStringLiteral("CreateTime")));
    SetTimeLabel(TimeText(m_createTime, now.Shown()));
    ClearUnreadNumber();
    SetVisitorName(item->GetName());
    SetChatState(item->GetChatState());
    m_received = TimeValue(item, QStringLiteral("ReceiveMessageTime"), now);
    m_active = TimeValue(item, QStringLiteral("ActiveTime"), now);
}

void UIWSChatRowBase::Clear()
{
    m_id.clear();
    m_chatId.clear();
    m_searchEngineId.clear();
    m_device.clear();
    m_createTime = QDateTime();
    m_active = ChatMoment();
    m_received = ChatMoment();
    m_visitorCount = 0;
    m_chatState = 0;
    m_itemType = 0;
    m_nameText.clear();
    m_nameShown.clear();
    m_nameTip.clear();
    m_timeText.clear();
    if (HasWidgets()) {
        m_name->clear();
        m_name->setToolTip(QString());
        m_time->clear();
    } else {
        KeptStateChanged();
    }
    SetMessageContent(QString());
    SetNoReplyState(false);
}

void UIWSChatRowBase::ShowNoChatPictures()
{
    SetSearchEngineIcon(QString());
    SetDeviceIcon(QString());
}

QString UIWSChatRowBase::NameText(const QString& name, int visitorCount)
{
    const bool cut = name.size() > kNameLimit;
    const QString shown = UIPlainText::Name(cut ? name.left(kNameKept) : name);
    if (visitorCount > 0)
        return (cut ? QStringLiteral("[熟]%1...") : QStringLiteral("[熟]%1")).arg(shown);
    return cut ? QStringLiteral("%1...").arg(shown) : shown;
}

void UIWSChatRowBase::SetVisitorName(const QString& name)
{
    m_nameText = NameText(name, m_visitorCount);
    // As the label shows it: cut short, with the whole in its tool tip.
    m_nameShown = UIPlainText::Name(UIPlainText::Elided(m_nameText, kNameShown));
    if (HasWidgets()) {
        UIPlainText::Set(m_name, m_nameText, kNameShown);
        return;
    }
    if (m_nameShown.size() != m_nameText.size())
        m_nameTip = UIPlainText::ToolTip(m_nameText);
    KeptStateChanged();
}

QString UIWSChatRowBase::PictureVariant(int chatState)
{
    return chatState == E_CHATITEM_CLOSED ? QStringLiteral("offline") : QStringLiteral("online");
}

void UIWSChatRowBase::SetChatState(int state)
{
    m_chatState = state;
    ShowStatePictures();
}

void UIWSChatRowBase::ShowStatePictures()
{
    if (m_itemType == E_CHATITEMTYPE_VISITOR)
        SetSearchEngineIcon(m_searchEngineId);
    SetDeviceIcon(m_device);
}

void UIWSChatRowBase::SetStateIconStyle(const QString& styleSheet)
{
    m_picturePath.clear();
    m_pictureSheet = styleSheet;
    if (!HasWidgets()) {
        KeptStateChanged();
        return;
    }
    m_picture->SetPicture(QString());
    SetStyleOf(m_picture, styleSheet);
}

QString UIWSChatRowBase::SourcePictureName(const QString& engineName)
{
    static const QStringList known = {QStringLiteral("google"), QStringLiteral("baidu"), QStringLiteral("sogou"),
                                      QStringLiteral("360")};
    return QStringLiteral("a_source_") + (known.contains(engineName) ? engineName : QStringLiteral("unknow"));
}

void UIWSChatRowBase::SetSearchEngineIcon(const QString& engineId)
{
    const QString engine = DbUiService::GetInstance()->SystemConfigService()->GetEngineNameById(engineId);
    const QString picture = SourcePictureName(engine) + QLatin1Char('_') + PictureVariant(m_chatState);
    m_pictureSheet.clear();
    m_picturePath = QStringLiteral(":/Resources/Ws/%1.png").arg(picture);
    if (!HasWidgets()) {
        KeptStateChanged();
        return;
    }
    // Drawn, not styled: a new sheet styles the picture and its markers again.
    SetStyleOf(m_picture, QString());
    m_picture->SetPicture(m_picturePath);
}

void UIWSChatRowBase::SetDeviceIcon(const QString& device)
{
    if (device != QLatin1String("phone") && device != QLatin1String("wx")) {
        SetDeviceIconStyle(kNoDevice);
        m_deviceShown = false;
        if (HasWidgets())
            m_deviceLabel->hide();
        return;
    }
    const QString picture = device + QLatin1Char('_') + PictureVariant(m_chatState);
    m_devicePicture = QStringLiteral(":/Resources/Ws/%1.png").arg(picture);
    // A row taken over from another chat may have had it hidden.
    m_deviceShown = true;
    if (HasWidgets())
        m_deviceLabel->show();
    SetDeviceIconStyle(QStringLiteral("image: url(:/Resources/Ws/%1.png);").arg(picture)
                       + QStringLiteral("border-image: none;background-color: rgba(255, 255, 255,255);"));
}

void UIWSChatRowBase::SetDeviceIconStyle(const QString& style)
{
    m_deviceSheet = style;
    if (HasWidgets())
        SetStyleOf(m_deviceLabel, style);
    else
        KeptStateChanged();
}

void UIWSChatRowBase::SetNoReplyIconStyle(const QString& style)
{
    m_noReplySheet = style.isEmpty() ? kNoReplyCleared : style;
    if (HasWidgets())
        SetStyleOf(m_noReply, m_noReplySheet);
    else
        KeptStateChanged();
}

bool UIWSChatRowBase::ShowsNoReply() const
{
    return m_noReplySheet == kNoReplyShown;
}

void UIWSChatRowBase::SetNoReplyState(bool on)
{
    SetNoReplyIconStyle(on ? kNoReplyShown : QString());
}

QString UIWSChatRowBase::TimeText(const QDateTime& time, const QDateTime& now)
{
    const qint64 days = time.date().daysTo(now.date());
    if (days > 1)
        return QStringLiteral("%1天前").arg(days);
    const qint64 seconds = time.secsTo(now);
    if (seconds > 3600)
        return QStringLiteral("%1小时前").arg(seconds / 3600);
    return time.toString(QStringLiteral("hh:mm"));
}

void UIWSChatRowBase::SetTimeText(const QDateTime& time)
{
    SetTimeLabel(TimeText(time, QDateTime::currentDateTime()));
}

void UIWSChatRowBase::SetTimeLabel(const QString& text)
{
    m_timeText = text;
    if (HasWidgets())
        m_time->setText(text);
    else
        KeptStateChanged();
}
