#pragma once

#include "TvdataGlobal.h"

#include <QString>

// The protocol layer as the data library sees it: requests fired and
// forgotten. The protocol library implements it; every answer comes back
// later through the facades, never from inside these calls (the caller's
// facade is locked meanwhile and its lock is not recursive).
// The data library never deletes an agent.
class TVDATA_EXPORT IBaseProtocolAgent
{
public:
    IBaseProtocolAgent() = default;
    IBaseProtocolAgent(const IBaseProtocolAgent&) = default;
    IBaseProtocolAgent& operator=(const IBaseProtocolAgent&) = default;
    ~IBaseProtocolAgent() = default;

    virtual void GetInitData(const QString& key, const QString& url) {}
    virtual void PostHttpOrderExtendData(const QString& url, const QString& body, const QString& visitorId,
                                         const QString& chatId)
    {
    }
    virtual void PostHttpCardOrderExtendData(const QString& url, const QString& body, const QString& visitorId,
                                             const QString& staticId, const QString& chatId)
    {
    }
    virtual void PostHttpExtendData(const QString& url, const QString& body, const QString& visitorId,
                                    const QString& chatId)
    {
    }
    virtual void PostHttpsData(const QString& url, const QString& body, const QString& unused,
                               const QString& visitorId, const QString& chatId, const QString& userName,
                               const QString& password)
    {
    }
    virtual void PostHttpChatExtendData(const QString& url, const QString& body, const QString& first,
                                        const QString& chatId)
    {
    }
    virtual void PostHttpCardInfoExtendData(const QString& url, const QString& body, const QString& visitorId,
                                            const QString& chatId)
    {
    }
    // Fetch the agent's settings from the server; the answer arrives through
    // DoGetSettingFinished of the per-user settings and common-phrase facades.
    virtual void DoGetSetting() {}
    // Store the agent's settings document (JSON text) on the server.
    virtual void DoSaveSetting(const QString& json) {}
};
