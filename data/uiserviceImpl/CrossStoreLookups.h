#pragma once

#include "TvdataGlobal.h"

#include <QString>

class DbUiService;
class UICardInfo;
class UIChatInfo;
class UIContactInfo;
class UIUserInfo;
class UIVisitorInfo;
class UIWaitVisitorInfo;

// What a store reads from the other facades while its own facade is locked:
// always their own records (no factory), valid for the current call only.
// Other lookups may be put in their place (SetLookups of the stores).
class TVDATA_EXPORT CrossStoreLookups
{
public:
    explicit CrossStoreLookups(DbUiService* registry);
    virtual ~CrossStoreLookups();
    CrossStoreLookups(const CrossStoreLookups&) = delete;
    CrossStoreLookups& operator=(const CrossStoreLookups&) = delete;

    // The agent's id as the per-user settings know it.
    virtual QString CurrentUserId();
    // The logged-in agent's record, or null before login.
    virtual UIUserInfo* LoggedInAgent();
    virtual UIContactInfo* Colleague(const QString& userId);
    virtual UIVisitorInfo* Visitor(const QString& vid);
    virtual UICardInfo* VisitorCard(const QString& userId);
    virtual UIChatInfo* Chat(const QString& chatId);
    // Whether a chat in the conversation store has the visitor.
    virtual bool VisitorHasChat(const QString& vid);
    virtual UIWaitVisitorInfo* WaitingVisitor(const QString& userId);

protected:
    DbUiService* Registry() const { return m_registry; }

private:
    DbUiService* m_registry;
};
