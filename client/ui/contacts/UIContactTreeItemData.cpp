/*
 * Holds what one row of the contact tree displays: its text, the text's colour, and a style for
 * each icon along with a bit mask of the icons shown. SetContactItemData fills all this from a
 * record, choosing the icons by node type and asking the database services for presence, visitor
 * status and search engine. The smaller setters can then change one part at a time, as the tree
 * panel does when the model reports an update.
 */
#include "UIContactTreeItemData.h"

#include "UIPlainText.h"

#include "MContactItemData.h"

#include "DbUiColleagueService.h"
#include "DbUiService.h"
#include "DbUiSystemConfigService.h"
#include "DbUiVisitorService.h"

namespace {
// Every row of a kind shares these strings instead of building its own.
const QString& PresenceIconStyle(int presence)
{
    // Function-local statics live until the program ends, so the returned reference stays valid
    // for callers.
    static const QString online = QStringLiteral("image: url(:/Resources/Image/a_colleague_online_state.png)");
    static const QString busy = QStringLiteral("image: url(:/Resources/Image/a_colleague_busy_state.png)");
    static const QString leave = QStringLiteral("image: url(:/Resources/Image/a_colleague_leave_state.png)");
    static const QString offline = QStringLiteral("image: url(:/Resources/Image/a_colleague_offline_state.png)");
    switch (presence) {
    case 1:
        return online;
    case 2:
        return busy;
    case 3:
        return leave;
    // Any value other than 1, 2 or 3, including 0, shows as offline.
    default:
        return offline;
    }
}

const QString& VisitorStateStyle(int state)
{
    static const QString browsing = QStringLiteral("image: url(:/Resources/Image/c_visitor_webbrowser.png)");
    static const QString chatting = QStringLiteral("image: url(:/Resources/Image/c_visitor_chat.png)");
    static const QString invited = QStringLiteral("image: url(:/Resources/Image/c_visitor_invite.png)");
    static const QString other = QStringLiteral("image: url(:/Resources/Image/a_source_oftenvisitor_offline.png)");
    switch (state) {
    case 1:
        return browsing;
    case 2:
        return chatting;
    case 3:
        return invited;
    default:
        return other;
    }
}

const QString& SearchEngineStyle(const QString& engine)
{
    static const QString google = QStringLiteral("border-image: url(:/Resources/Image/a_source_google_online.png);");
    static const QString baidu = QStringLiteral("border-image: url(:/Resources/Image/a_source_baidu_online.png);");
    static const QString soso = QStringLiteral("border-image: url(:/Resources/Image/a_source_soso_online.png);");
    static const QString so360 = QStringLiteral("border-image: url(:/Resources/Image/360.png);");
    static const QString keyword = QStringLiteral("border-image: url(:/Resources/Image/a_source_keyword_online.png);");
    if (engine == QLatin1String("google"))
        return google;
    if (engine == QLatin1String("baidu"))
        return baidu;
    // Two engine names share one picture.
    if (engine == QLatin1String("sogou") || engine == QLatin1String("soso"))
        return soso;
    if (engine == QLatin1String("360"))
        return so360;
    // An unknown engine gets the general keyword picture. The comparisons are case-sensitive, so
    // "Google" ends up here too.
    return keyword;
}

const QString& OnlineVisitorStyle()
{
    static const QString style = QStringLiteral("image: url(:/Resources/Image/c_visitor_online.png);");
    return style;
}

const QString& PhoneStyle()
{
    static const QString style = QStringLiteral("image: url(:/Resources/Image/phone.png);");
    return style;
}

const QString& WrittenTextStyle()
{
    static const QString style = QStringLiteral("color: rgb(0, 85, 255);");
    return style;
}
} // namespace

void UIContactTreeItemData::SetIconStyle(Icon icon, const QString& style)
{
    // An empty style hides the icon and keeps the one given before.
    if (style.isEmpty()) {
        // Each icon owns the bit at its enum position: for an icon with value 2, a mask of 7
        // becomes 7 & ~4 = 3, and the other icons stay shown.
        m_shownIcons &= ~(1u << icon);
        return;
    }
    m_iconStyles[icon] = style;
    m_shownIcons |= 1u << icon;
}

void UIContactTreeItemData::SetText(const QString& text)
{
    m_text = text;
}

namespace {
// A name and its counts.
constexpr int kShownChars = UIPlainText::kNameChars + 12;
} // namespace

QString UIContactTreeItemData::ShownText() const
{
    // Only the returned string is shortened; m_text stays whole for the tooltip.
    return UIPlainText::Elided(m_text, kShownChars);
}

QString UIContactTreeItemData::ToolTip() const
{
    // Uses the same limit as ShownText, so a text that fits gets an empty tooltip.
    return m_text.size() > kShownChars ? UIPlainText::ToolTip(m_text) : QString();
}

void UIContactTreeItemData::SetColleagueState(int presence)
{
    SetIconStyle(StatusIcon, PresenceIconStyle(presence));
}

void UIContactTreeItemData::SetVisitorState(int state)
{
    SetIconStyle(StatusIcon, VisitorStateStyle(state));
}

void UIContactTreeItemData::SetVisitorMsgCount(int count)
{
    // A count of 0 clears the colour again, so the row can go back to its normal look.
    m_textStyle = count >= 1 ? WrittenTextStyle() : QString();
}

void UIContactTreeItemData::SetSearchIcon()
{
    // Reads m_data without a null test, so a record must have been set first; SetContactItemData
    // does that before calling here.
    const QString engine = DbUiService::GetInstance()->SystemConfigService()->GetEngineNameById(
        m_data->GetValueByKey(QStringLiteral("SearchEngineId")));
    // With no engine found, the search icon is left as it was rather than hidden.
    if (!engine.isEmpty())
        SetIconStyle(SearchIcon, SearchEngineStyle(engine));
}

void UIContactTreeItemData::SetDeviceIcon()
{
    if (m_data->GetValueByKey(QStringLiteral("Device")) == QLatin1String("phone"))
        SetIconStyle(MobileIcon, PhoneStyle());
}

void UIContactTreeItemData::SetContactItemData(MContactItemData* data)
{
    m_data = data;
    // A null record changes only the pointer; text, key, ids and icons keep their earlier values.
    if (!data)
        return;
    QString text = UIPlainText::Name(data->GetName());
    if (data->GetNodeType() == 5) {
        const QString visitorCount = data->GetValueByKey(QStringLiteral("VisitorMsgCount"));
        // The name "Guest" with counts 3 and 2 becomes "Guest(3/2)". Passing all three values to
        // one arg() call fills the places in a single pass, so a "%2" inside a name is not
        // replaced.
        text = QStringLiteral("%1(%2/%3)").arg(text, visitorCount, data->GetValueByKey(QStringLiteral("UserMsgCount")));
        // toInt gives 0 for a missing or non-numeric count, which leaves the text in its normal
        // colour.
        SetVisitorMsgCount(visitorCount.toInt());
    }
    SetText(text);
    m_key = data->GetKey();
    m_nodeType = data->GetNodeType();
    // The ids must be stored before the switch, because the presence and visitor status lookups
    // below use them.
    m_staticId = data->GetStaticId();
    m_userId = data->GetUserId();
    switch (m_nodeType) {
    case 2:
    case 5:
        SetIconStyle(StatusIcon, OnlineVisitorStyle());
        SetSearchIcon();
        SetDeviceIcon();
        break;
    case 4:
    case 8:
        SetColleagueState(DbUiService::GetInstance()->ColleagueService()->GetPresenceStatusByID(m_staticId));
        break;
    case 7:
        // The empty style hides the status icon for this type.
        SetIconStyle(StatusIcon, QString());
        break;
    case 12:
    case 13:
        SetVisitorState(DbUiService::GetInstance()->VisitorService()->GetVMStatus(m_userId));
        SetSearchIcon();
        SetDeviceIcon();
        break;
    // Other node types leave the icons untouched.
    default:
        break;
    }
}
