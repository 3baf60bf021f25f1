/*
 * Links the chat list and the card and tag editors to the protocol agent and the local stores.
 * After Init, a newly listed visitor or monitor row leads to a request for its card. A saved card
 * goes to the server and into the local store in the same call. A summary tag instead waits in
 * m_pendingTags until AddTagFinished brings the server's id.
 */
#include "VisitorController.h"

#include "CommonSignalController.h"
#include "MChatItemData.h"

#include "DbUiConversationService.h"
#include "DbUiExtendConfigService.h"
#include "DbUiOtherService.h"
#include "DbUiService.h"
#include "DbUiUserInfoService.h"
#include "DbUiVisitorService.h"
#include "IProtocolAgent.h"
#include "SessionService.h"
#include "UICardInfo.h"
#include "UISummarizeInfo.h"
#include "UIUserInfo.h"
#include "UtilsHelper.h"

#include <QDateTime>

namespace {

const int kLongestName = 50;

QString Enc(const QString& value)
{
    return UtilsHelper::UrlEncode(value);
}

} // namespace

VisitorController::VisitorController()
    : QObject(nullptr)
{
}

void VisitorController::Init()
{
    // UniqueConnection keeps a second Init from doubling the slots, which would request each card
    // and send each tag twice.
    connect(CommonSignalController::GetInstance(), &CommonSignalController::S_OnAddChatItemData, this,
            &VisitorController::R_OnAddChatItemData, Qt::UniqueConnection);
    connect(CommonSignalController::GetInstance(), &CommonSignalController::S_AddSummaryTag, this,
            &VisitorController::R_AddSummaryTag, Qt::UniqueConnection);
}

void VisitorController::R_AddSummaryTag(const UISummarizeInfo& tag)
{
    AddSummaryTag(tag);
}

void VisitorController::R_OnAddChatItemData(MChatItemData* row)
{
    if (!row || (row->GetItemType() != E_CHATITEMTYPE_VISITOR && row->GetItemType() != E_CHATITEMTYPE_MONITOR))
        return;
    GetVisitorInfo(row->GetStaticId());
}

void VisitorController::GetVisitorInfo(const QString& staticId)
{
    if (staticId.isEmpty())
        return;
    IProtocolAgent::GetInstance()->GetVisitorInfo(staticId);
}

void VisitorController::ApplyNameRules(UICardInfo& card)
{
    const QString name = card.GetValueByKey(QStringLiteral("name"));
    if (name.isEmpty()) {
        card.SetValueByKey(QStringLiteral("name"), QStringLiteral("名片未备注"));
        return;
    }
    // A name of exactly 50 characters stays as it is. One of 60 with the note "VIP" is cut to its
    // first 50, and the note becomes "VIP,[名字超长]" followed by all 60. Saving that result again
    // changes nothing.
    if (name.size() <= kLongestName)
        return;
    const QString note = card.GetValueByKey(QStringLiteral("note"));
    card.SetValueByKey(QStringLiteral("name"), name.left(kLongestName));
    card.SetValueByKey(QStringLiteral("note"), QStringLiteral("%1,[名字超长]%2").arg(note, name));
}

void VisitorController::SaveVisitorCard(const UICardInfo& source, const QString& viewId, bool hasId,
                                        const QString& firstFlag, const QString& secondFlag, bool isNew)
{
    // The rules run on a copy before the form is built, so the server and the local store get the
    // same name and note.
    UICardInfo card(source);
    ApplyNameRules(card);
    const QString staticId = card.VisitorStaticId();
    DbUiService* data = DbUiService::GetInstance();
    if (card.ChatId().isEmpty())
        card.ChatId(data->ConversationService()->GetChatIdByViewId(viewId));

    // Both values go into one arg call because chained calls would scan the inserted text again
    // and could take an encoded "%20" for a place marker. The later parts are appended for the
    // same reason.
    QString form = QStringLiteral("visitorId=%1&%2").arg(Enc(viewId), card.ToString());
    form += QStringLiteral("&visitorId=%1").arg(Enc(viewId));
    form += QStringLiteral("&newcard=%1").arg(isNew ? QStringLiteral("1") : QStringLiteral("0"));
    form += QStringLiteral("&robotcard=%1").arg(secondFlag == QLatin1String("1") ? QStringLiteral("1")
                                                                                 : QStringLiteral("0"));
    IProtocolAgent::GetInstance()->SaveVisitorInfo(form, viewId, firstFlag, staticId, secondFlag, isNew);

    // The client shows the saved card at once, without waiting for the server:
    // with the agent as its last editor, now.
    if (const UIUserInfo* user = data->UserInfoService()->UserInfo())
        card.EditUserId(user->UserId());
    // The editor and the time are set after the form was built, so they are not in what
    // SaveVisitorInfo sends.
    card.EditTime(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    DbUiVisitorService* visitors = data->VisitorService();
    visitors->UpdateVisitorCard(visitors->CreateCardInfo(&card));
    data->ExtendConfigService()->ExtendInfoPost(card, viewId, hasId, firstFlag);
}

void VisitorController::AddSummaryTag(const UISummarizeInfo& tag)
{
    const UIUserInfo* user = SessionService::GetInstance()->UserInfo();
    const QString companyId = user ? user->CompanyId() : QString();
    const QString form =
        QStringLiteral("name=%1&note=%2&parentId=%3&companyId=%4&type=%5&sortIndex=%6&color=%7&uuid=%8")
            .arg(Enc(tag.Title()), Enc(tag.Content()), Enc(tag.ParentId()), Enc(companyId), Enc(tag.Type()),
                 Enc(tag.SortIndex()), Enc(tag.Color()), Enc(tag.Id()));
    // The copy is stored before sending so that the answer finds it under the tag's own id.
    m_pendingTags.insert(tag.Id(), std::make_shared<UISummarizeInfo>(tag));
    IProtocolAgent::GetInstance()->AddVisitorTag(form);
}

void VisitorController::AddTagFinished(const QString& id, const QString& uuid)
{
    // Taking the entry out means a repeated or unknown uuid yields null and is ignored, and a
    // refused tag is forgotten. A tag sent as "a1" and answered with "77" is stored under "77".
    const std::shared_ptr<UISummarizeInfo> tag = m_pendingTags.take(uuid);
    if (!tag || id.isEmpty())
        return;
    tag->Id(id);
    DbUiService::GetInstance()->OtherService()->AddSummaryTag(*tag);
}
