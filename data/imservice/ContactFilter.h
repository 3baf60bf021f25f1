#pragma once

#include "TvdataGlobal.h"

#include <QMap>
#include <QString>

// The agent's choice of the colleagues the contact tree shows, as both
// colleague services (the protocol side's and the views' store) keep it; the
// agent's "contactfilter.conf" (ContactFilterFile) holds it between logins.
class TVDATA_EXPORT ContactFilter
{
public:
    // Shown unless the agent hid the colleague. Asking enters nothing.
    bool IsShown(const QString& userId) const { return m_shown.value(userId, true); }
    void Set(const QString& userId, bool shown) { m_shown.insert(userId, shown); }
    void Clear() { m_shown.clear(); }

    // Replaces the agent's file with the whole filter.
    void Save(const QString& agentId) const;
    // Merges the agent's file in: its entries win, the others stay. A
    // missing, empty or unusable file changes nothing.
    void Load(const QString& agentId);

private:
    QMap<QString, bool> m_shown;
};
