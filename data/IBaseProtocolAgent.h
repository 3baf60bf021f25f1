#pragma once

#include "TvdataGlobal.h"

#include <QString>

// What the stores ask of the protocol layer, without linking against it. The
// protocol agent implements it; every request is fired and forgotten. The
// stores keep a plain pointer and never delete the agent.
class TVDATA_EXPORT IBaseProtocolAgent
{
public:
    IBaseProtocolAgent() = default;
    IBaseProtocolAgent(const IBaseProtocolAgent&) {}
    IBaseProtocolAgent& operator=(const IBaseProtocolAgent&) { return *this; }
    ~IBaseProtocolAgent() = default;

    virtual void GetInitData(const QString& key, const QString& url) {}
    virtual void PostHttpOrderExtendData(const QString& url, const QString& body, const QString& visitorId,
                                         const QString& chatId) {}
    virtual void PostHttpCardOrderExtendData(const QString& url, const QString& body, const QString& visitorId,
                                             const QString& visitorStaticId, const QString& chatId) {}
    virtual void PostHttpExtendData(const QString& url, const QString& body, const QString& visitorId,
                                    const QString& chatId) {}
    virtual void PostHttpsData(const QString& url, const QString& body, const QString& empty,
                               const QString& visitorId, const QString& chatId, const QString& userName,
                               const QString& password) {}
    virtual void PostHttpChatExtendData(const QString& url, const QString& body, const QString& first,
                                        const QString& chatId) {}
    virtual void PostHttpCardInfoExtendData(const QString& url, const QString& body, const QString& visitorId,
                                            const QString& chatId) {}
    virtual void DoGetSetting() {}
    virtual void DoSaveSetting(const QString& json) {}
};
