#pragma once

#include "UICardInfo.h"

#include <QString>

struct ScenarioAnswer;
class Scenario;
class UIChatUserInfo;

// A visitor's card as the service answers it: the scenario's card of that
// visitor, else the fields of the answer's body. Either way the card names
// the visitor it belongs to. The service sends it when asked and, for a
// visitor it has a card of, when the visitor's chat opens.
class ServiceCards
{
public:
    static UICardInfo CardOf(const QString& staticId, const ScenarioAnswer& answer, const Scenario& scenario);
    // A chat's visitor carries the card the service has of the visitor.
    static void Attach(UIChatUserInfo* visitor);
    // The name on the card the service keeps of the visitor; empty without one.
    static QString NameOf(const QString& staticId, const Scenario& scenario);
    // The card into the data library, then to the agent.
    static void Deliver(const QString& staticId, const ScenarioAnswer& answer, const Scenario& scenario);
};
