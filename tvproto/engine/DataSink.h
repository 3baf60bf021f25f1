#pragma once

#include "CommInfo.h"

#include <QList>
#include <QString>
#include <QStringList>

class UIUserInfo;

// Where the protocol layer hands what the service sends to the data library's
// stores. Each method is the one place that will call the store named in its
// comment; until those stores exist the methods keep nothing, so the client
// still hears every event through the agent's signals.
class DataSink
{
public:
    static DataSink* GetInstance();

    // After a successful login, before state 3 is announced, in this order.
    // DbUiSystemConfigService::SaveLocalSetting: the account in locSetting.conf.
    void SaveLocalSetting(const QString& userName);
    // DbUiPersonalConfigService::CurrentUserId and DbUiUserInfoService::UserInfo.
    void SetCurrentUser(const UIUserInfo& user);
    // DbUiPersonalConfigService::InitPersonalConfig, then its ProtocolAgent
    // gets the agent so the settings store can fetch and save on the server.
    void InitPersonalConfig(const QString& userId);
    // The server-given settings: company configuration (GetGlobalConfig) and
    // the permission list (HasPermissionByKey).
    void LoadServerSettings(const CommInfo& companyConfig, const QStringList& permissions);
    // The common-phrase store's loaders for the agent's and the company's phrases.
    void LoadCommonWords(const QString& userId);
    // Store writers filled right after login; their end signals follow.
    void FillColleagues(const QList<CommInfo>& colleagues); // DbUiColleagueService
    void FillSites(const QList<CommInfo>& sites);           // DbUiOtherService sites
    void FillVisitorColumns();                              // DbUiVisitorColService
    void FillWaitQueue();                                   // DbUiWaitVisitorService
    void FillCurrentChats();                                // DbUiChatService batch

    // Store writers of the service's events.
    void AddVisitor(const CommInfo& visitor);   // DbUiVisitorService, announces S_AddVisitor
    void RemoveVisitor(const QString& vid);     // DbUiVisitorService, announces S_DelVisitor
    void AddChat(const CommInfo& chat);         // DbUiConversationService and DbUiChatService
    void RemoveChat(const QString& chatId);     // DbUiConversationService
    void AddWaitQueueEntry(const CommInfo& entry);
    void RemoveWaitQueueEntry(const QString& vid);

    // Answer to IBaseProtocolAgent::DoGetSetting: DoGetSettingFinished of the
    // personal configuration and the common-phrase facades.
    void DoGetSettingFinished(const QString& code, const QString& reason, const QString& body);

    // The protocol log (LogHelper, type "Protocol"); the line holds no secret.
    void WriteProtocolLog(const QString& line);

private:
    DataSink() = default;
};
