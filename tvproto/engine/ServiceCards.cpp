/*
 * Builds a visitor's card from the scenario or, failing that, from an answer's JSON body, and
 * hands it on in two ways. Deliver stores it and then signals the agent; Attach puts it on a
 * chat's visitor, and only when the scenario has one. Both go through CardOf, so the id rules are
 * the same.
 */
#include "ServiceCards.h"

#include "DataSink.h"
#include "RecordBuilder.h"
#include "Scenario.h"
#include "ScenarioEngine.h"
#include "StoryClock.h"

#include "IProtocolAgent.h"

#include "UIChatUserInfo.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QVariant>

UICardInfo ServiceCards::CardOf(const QString& staticId, const ScenarioAnswer& answer, const Scenario& scenario)
{
    // Created and edited when the story says, from this login.
    CommInfo fields = StoryClock::GetInstance()->Moved(scenario.service.cards.value(staticId));
    // The test is for the entry, not its content: a kept card without fields still wins over the
    // body. Body values become text, so 5 turns into "5".
    if (!scenario.service.cards.contains(staticId)) {
        const QJsonObject body = QJsonDocument::fromJson(answer.body.toUtf8()).object();
        for (auto it = body.begin(); it != body.end(); ++it)
            fields.SetValueByKey(it.key(), it.value().toVariant().toString());
    }
    UICardInfo card = RecordBuilder::Card(fields);
    // The card's own server id is not a form field; a card the service keeps always has one.
    QString id = fields.GetValueByKey(QStringLiteral("id"));
    // Derived from the visitor's id, so repeated requests give the same one: "v7" gives "card-v7".
    // A card made from the body may keep an empty id.
    if (id.isEmpty() && scenario.service.cards.contains(staticId))
        id = QStringLiteral("card-") + staticId;
    card.Id(id);
    card.VisitorStaticId(staticId);
    return card;
}

void ServiceCards::Deliver(const QString& staticId, const ScenarioAnswer& answer, const Scenario& scenario)
{
    const UICardInfo card = CardOf(staticId, answer, scenario);
    DataSink::GetInstance()->StoreVisitorCard(card);
    emit IProtocolAgent::GetInstance()->S_GetVisitorInfoResult(staticId, card);
}

void ServiceCards::Attach(UIChatUserInfo* visitor)
{
    const Scenario& scenario = ScenarioEngine::GetInstance()->Current();
    if (!visitor || !scenario.service.cards.contains(visitor->StaticId()))
        return;
    // An empty answer is enough, since the check above ensures the body is not read.
    UICardInfo card = CardOf(visitor->StaticId(), ScenarioAnswer(), scenario);
    visitor->CardInfo(&card);
}

QString ServiceCards::NameOf(const QString& staticId, const Scenario& scenario)
{
    return scenario.service.cards.value(staticId).GetValueByKey(QStringLiteral("name"));
}
