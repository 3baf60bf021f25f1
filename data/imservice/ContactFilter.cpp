/*
 * Hands the in-memory filter to ContactFilterFile, which reads and writes it per agent.
 */
#include "ContactFilter.h"

#include "ContactFilterFile.h"

void ContactFilter::Save(const QString& agentId) const
{
    ContactFilterFile::Save(agentId, m_shown);
}

void ContactFilter::Load(const QString& agentId)
{
    ContactFilterFile::Load(agentId, m_shown);
}
