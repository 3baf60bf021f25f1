/*
 * Declares the facade over the extension store, with the store and its record types only
 * forward-declared so that users of this header do not depend on their definitions. Loading comes
 * first, then the queries and the posts that use what was loaded. Record queries take a typeKey
 * and a factory, and list queries also a container to fill.
 */
#pragma once

#include "DbUiFacade.h"

#include <QString>

class CommInfo;
class ConstructionData;
class DbUiExtendConfigServiceImpl;
class ExtendOrderInfo;
class IBaseProtocolAgent;
class UICardInfo;

// Extension definitions of the folder "extend", their form fields and card
// options, and the posts filled from their templates.
class TVDATA_EXPORT DbUiExtendConfigService : public DbUiFacade<DbUiExtendConfigServiceImpl>
{
public:
    explicit DbUiExtendConfigService(DbUiService* owner);
    // Declared without a body because the store type is incomplete here and the base destructor
    // has to delete it.
    ~DbUiExtendConfigService();

    // No lock: registered once at start-up, after Init.
    void ProtocolAgent(IBaseProtocolAgent* agent);
    // Records made here belong to the caller until they are passed to FreeObj.
    ExtendOrderInfo* CreateInfo(ExtendOrderInfo* source);
    void FreeObj(ExtendOrderInfo* field);

    // From extendDir, by default (empty) the program's "extend" folder.
    void Init(const QString& extendDir = QString());
    // Like Init, it can be called without an argument; the empty string is then passed on to the
    // store.
    void InitExtendConfig(const QString& extendDir = QString());
    void ReadExtendFile(QString key, QString path);
    void InitOrderDefConfig();
    void InitCardInfoConfig();
    void DoInitExtendDataInfo();

    // Returns void*, so the caller must cast to the type that matches its typeKey and factory.
    void* GetExtendInfoByKey(const QString& key, const QString& typeKey, ConstructionData* factory);
    bool IsExtendInfoByKey(const QString& key);
    int ExtendOrderInfoList(const QString& typeKey, ConstructionData* factory, void* container);
    bool HasExtendOrderInfo();
    int ExtendCardOrderColsList(const QString& typeKey, ConstructionData* factory, void* container);
    bool HasExtendCardOrderCols();
    int GetCardInfoListByKey(QString key, const QString& typeKey, ConstructionData* factory, void* container);
    bool IsCardInfoExtByKey(QString key);

    void ExtendPostOrderInfo(CommInfo* form, QString visitorId, QString staticId, QString chatId);
    void ExtendPostCardOrderInfo(CommInfo* form, QString visitorId, QString staticId, QString chatId);
    void ExtendPostCardOrderInfo(QString chatId);
    // The two overloads are told apart by the leading key; autoSave is a string, not a bool like
    // flag before it.
    void ExtendInfoPost(const UICardInfo& card, const QString& visitorId, bool flag, QString autoSave);
    void ExtendInfoPost(QString key, const UICardInfo& card, const QString& visitorId, bool flag,
                        QString autoSave);
    void ChatExtendInfoPost(const QString& first, const QString& chatId);
    QString GetChatRecord(QString chatId);
    QString GetChatExtendInfo(QString chatId);
    // The QString arguments are interchangeable to the compiler, so their order has to be checked
    // at each call.
    void SendPostExtendData(QString url, QString body, QString visitorId, QString chatId);
    void SendPostExtendData(QString url, QString body, QString visitorId, QString chatId, QString userName,
                            QString password);
    void SendPostChatExtendData(QString url, QString body, QString first, QString chatId);
    void SendPostCardInfoExtendData(QString url, QString body, QString visitorId, QString chatId);
};
