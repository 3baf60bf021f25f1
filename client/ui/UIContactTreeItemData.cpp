/*
 * Fills one contact-tree row from its node's data. SetContactItemData is the entry: it builds the
 * text, copies the node's keys, then picks icons by node type, asking the colleague or visitor
 * service for the present state where the type needs it. The icon choices end in SetIconStyle,
 * which remembers the style and shows the label, while the state setters can also be called alone
 * to refresh a row.
 */
#include "UIContactTreeItemData.h"

#include "UIPlainText.h"
#include "ui_UIContactTreeItemData.h"

#include "MContactItemData.h"

#include "DbUiColleagueService.h"
#include "DbUiService.h"
#include "DbUiSystemConfigService.h"
#include "DbUiVisitorService.h"

UIContactTreeItemData::UIContactTreeItemData(QWidget* parent)
    : QWidget(parent)
    , m_ui(new Ui::UIContactTreeItemData)
{
    m_ui->setupUi(this);
    // Icons start hidden, so a node type that sets none shows the text alone.
    for (QLabel* icon : {m_ui->m_visitorIcon, m_ui->m_visitorTypeIcon, m_ui->m_visitorSourceIcon, m_ui->m_searchIcon,
                         m_ui->m_mobileIcon})
        icon->hide();
    setStyleSheet(QStringLiteral("background-color: rgba(255, 255, 255, 0);"));
}

UIContactTreeItemData::~UIContactTreeItemData()
{
    delete m_ui;
}

// An empty style hides the label but leaves *stored at the last real style, so the stored style
// alone does not tell whether the icon is shown.
void UIContactTreeItemData::SetIconStyle(QLabel* label, QString* stored, const QString& style)
{
    if (style.isEmpty()) {
        label->hide();
        return;
    }
    *stored = style;
    label->setStyleSheet(style);
    label->show();
}

bool UIContactTreeItemData::IsVisitorIconShown() const
{
    // isHidden reflects only an explicit hide, so the answer is right even while the row's parent
    // is not yet on screen; isVisible would say false then.
    return !m_ui->m_visitorIcon->isHidden();
}

QString UIContactTreeItemData::TextStyle() const
{
    return m_ui->m_textLabel->styleSheet();
}

void UIContactTreeItemData::SetText(const QString& text)
{
    // The whole text is kept here, while the label gets a length limit.
    m_text = text;
    UIPlainText::Set(m_ui->m_textLabel, text, UIPlainText::kNameChars + 12);
}

// Takes 1 online, 2 busy and 3 leave; any other number, 0 or a negative one included, shows as
// offline.
void UIContactTreeItemData::SetColleagueState(int presence)
{
    QString name = QStringLiteral("a_colleague_offline_state");
    if (presence == 1)
        name = QStringLiteral("a_colleague_online_state");
    else if (presence == 2)
        name = QStringLiteral("a_colleague_busy_state");
    else if (presence == 3)
        name = QStringLiteral("a_colleague_leave_state");
    SetIconStyle(m_ui->m_visitorIcon, &m_visitorIconStyle, QStringLiteral("image: url(:/Resources/Image/%1.png)").arg(name));
}

// States 1 to 3 have their own pictures; any other value falls back to the offline one.
void UIContactTreeItemData::SetVisitorState(int state)
{
    QString name = QStringLiteral("a_source_oftenvisitor_offline");
    if (state == 1)
        name = QStringLiteral("c_visitor_webbrowser");
    else if (state == 2)
        name = QStringLiteral("c_visitor_chat");
    else if (state == 3)
        name = QStringLiteral("c_visitor_invite");
    SetIconStyle(m_ui->m_visitorIcon, &m_visitorIconStyle, QStringLiteral("image: url(:/Resources/Image/%1.png)").arg(name));
}

void UIContactTreeItemData::SetVisitorMsgCount(int count)
{
    // The empty style for a count below 1 takes the blue away again once the count drops.
    m_ui->m_textLabel->setStyleSheet(count >= 1 ? QStringLiteral("color: rgb(0, 85, 255);") : QString());
}

// Reads m_data without a check, so it may run only after SetContactItemData has stored a non-null
// node. SetDeviceIcon relies on the same.
void UIContactTreeItemData::SetSearchIcon()
{
    const QString engine = DbUiService::GetInstance()->SystemConfigService()->GetEngineNameById(
        m_data->GetValueByKey(QStringLiteral("SearchEngineId")));
    if (engine.isEmpty())
        return;
    // A known engine id without a picture of its own gets the general keyword icon; "sogou" and
    // "soso" share one.
    QString icon = QStringLiteral("a_source_keyword_online");
    if (engine == QLatin1String("google"))
        icon = QStringLiteral("a_source_google_online");
    else if (engine == QLatin1String("baidu"))
        icon = QStringLiteral("a_source_baidu_online");
    else if (engine == QLatin1String("sogou") || engine == QLatin1String("soso"))
        icon = QStringLiteral("a_source_soso_online");
    else if (engine == QLatin1String("360"))
        icon = QStringLiteral("360");
    SetIconStyle(m_ui->m_searchIcon, &m_searchIconStyle, QStringLiteral("border-image: url(:/Resources/Image/%1.png);").arg(icon));
}

void UIContactTreeItemData::SetDeviceIcon()
{
    if (m_data->GetValueByKey(QStringLiteral("Device")) == QLatin1String("phone"))
        SetIconStyle(m_ui->m_mobileIcon, &m_mobileIconStyle, QStringLiteral("image: url(:/Resources/Image/phone.png);"));
}

void UIContactTreeItemData::SetContactItemData(MContactItemData* data)
{
    // Stored before anything else because the search and device icons read it. With null the row
    // keeps its former text, key and icons.
    m_data = data;
    if (!data)
        return;
    QString text = data->GetName();
    if (data->GetNodeType() == 5) {
        const QString visitorCount = data->GetValueByKey(QStringLiteral("VisitorMsgCount"));
        // A node "Anna" with counts 2 and 5 reads "Anna(2/5)". Passing all three values in one arg
        // call keeps a "%1" inside a name from being replaced by a count.
        text = QStringLiteral("%1(%2/%3)").arg(text, visitorCount, data->GetValueByKey(QStringLiteral("UserMsgCount")));
        // A missing or non-numeric count converts to 0, which gives the normal text colour.
        SetVisitorMsgCount(visitorCount.toInt());
    }
    SetText(text);
    m_key = data->GetKey();
    m_nodeType = data->GetNodeType();
    m_staticId = data->GetStaticId();
    m_userId = data->GetUserId();
    switch (m_nodeType) {
    case 2:
    case 5:
        SetIconStyle(m_ui->m_visitorIcon, &m_visitorIconStyle,
                     QStringLiteral("image: url(:/Resources/Image/c_visitor_online.png);"));
        SetSearchIcon();
        SetDeviceIcon();
        break;
    case 4:
    case 8:
        // Uses m_staticId, and the visitor case below m_userId, so both must be copied before the
        // switch.
        SetColleagueState(DbUiService::GetInstance()->ColleagueService()->GetPresenceStatusByID(m_staticId));
        break;
    case 7:
        // The empty style hides the status icon for this type.
        SetIconStyle(m_ui->m_visitorIcon, &m_visitorIconStyle, QString());
        break;
    case 12:
    case 13:
        SetVisitorState(DbUiService::GetInstance()->VisitorService()->GetVMStatus(m_userId));
        SetSearchIcon();
        SetDeviceIcon();
        break;
    default:
        break;
    }
}
