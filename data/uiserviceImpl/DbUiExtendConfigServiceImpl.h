#pragma once

#include "DbUiStoreBase.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QMap>
#include <QMutex>
#include <QString>

#include <atomic>
#include <memory>

class CExtendInfo;
class CommInfo;
class ConstructionData;
class ExtendOrderInfo;
class IBaseProtocolAgent;
class TemplateFill;
class UICardInfo;
class UIChatInfo;
class UIHistoryInfo;
class UIUserInfo;

// The extension definitions delivered in the folder "extend": which extra
// form fields exist, the option lists of card fields, and how order, card and
// chat data are filled into templates and posted through the protocol agent.
class TVDATA_EXPORT DbUiExtendConfigServiceImpl : public DbUiStoreBase
{
public:
    explicit DbUiExtendConfigServiceImpl(DbUiService* owner);
    ~DbUiExtendConfigServiceImpl() override;

    // Loading, all at once or step by step. Each run adds to what is there.
    // The definitions are read from extendDir, by default (empty) the
    // program's "extend" folder; the files they name, read then and by later
    // posts, lie beside them.
    void Init(const QString& extendDir = QString());
    void InitExtendConfig(const QString& extendDir = QString());
    void ReadExtendFile(const QString& key, const QString& path);
    void InitOrderDefConfig();
    void InitCardOrderDefConfig();
    void InitCardInfoConfig();

    // Not owned; null switches the agent calls off.
    void ProtocolAgent(IBaseProtocolAgent* agent) { m_agent.store(agent); }
    void DoInitExtendDataInfo();

    CExtendInfo* GetExtendInfoByKey(const QString& key) const { return m_definitions.value(key, nullptr); }
    bool IsExtendInfoByKey(const QString& key) const { return m_definitions.contains(key); }
    const QList<ExtendOrderInfo*>& ExtendOrderInfoList() const { return m_orderCols; }
    const QList<ExtendOrderInfo*>& ExtendCardOrderColsList() const { return m_cardOrderCols; }
    bool HasExtendOrderInfo() const { return !m_orderCols.isEmpty(); }
    bool HasExtendCardOrderCols() const { return !m_cardOrderCols.isEmpty(); }
    // Card fields are looked up upper-cased.
    QList<CommInfo*> GetCardInfoListByKey(const QString& key) const;
    bool IsCardInfoExtByKey(const QString& key) const;

    // Posts.
    void ExtendPostOrderInfo(CommInfo* form, const QString& visitorId, const QString& staticId,
                             const QString& chatId);
    void ExtendPostCardOrderInfo(CommInfo* form, const QString& visitorId, const QString& staticId,
                                 const QString& chatId);
    void ExtendPostCardOrderInfo(const QString& chatId);
    void ExtendInfoPost(const UICardInfo& card, const QString& visitorId, bool flag, const QString& autoSave);
    void ExtendInfoPost(const QString& key, const UICardInfo& card, const QString& visitorId, bool flag,
                        const QString& autoSave);
    void ChatExtendInfoPost(const QString& first, const QString& chatId);
    QString GetChatRecord(const QString& chatId);
    QString GetChatExtendInfo(const QString& chatId);
    void SendPostExtendData(const QString& url, const QString& body, const QString& visitorId,
                            const QString& chatId);
    void SendPostExtendData(const QString& url, const QString& body, const QString& visitorId,
                            const QString& chatId, const QString& userName, const QString& password);
    void SendPostChatExtendData(const QString& url, const QString& body, const QString& first,
                                const QString& chatId);
    void SendPostCardInfoExtendData(const QString& url, const QString& body, const QString& visitorId,
                                    const QString& chatId);

private:
    struct ChatDeleter
    {
        void operator()(UIChatInfo* chat) const;
    };
    using ChatCopy = std::unique_ptr<UIChatInfo, ChatDeleter>;

    QString ExtendDir() const;
    // The path of a file named by a definition, or empty when the name is
    // empty or more than a plain file name.
    QString ExtendFilePath(const QString& name) const;
    void ReadFieldDefinitions(const QString& key, QList<ExtendOrderInfo*>& columns);

    // The definition of key when its post is switched on, with its template
    // read into body; null otherwise.
    CExtendInfo* PreparePost(const QString& key, QString* body) const;
    void PostForm(const QString& key, CommInfo* form, const QString& visitorId, const QString& staticId,
                  const QString& chatId);
    QString BuildRequestAddress(const QString& address, const QString& body) const;
    // A template's text, read from disk once and again only when the file
    // changed: every new chat posts, and reading the file each time cost
    // more than the rest of the post.
    QString TemplateText(const QString& path) const;

    UIUserInfo* Agent() const;
    ChatCopy CopyOfChat(const QString& chatId) const;
    void FetchHistory(const QString& chatId, QList<UIHistoryInfo*>* messages) const;
    // The record placeholders a post fills: the history lines percent-encoded
    // for a request address, or the lines and the JSON record of a body.
    enum class RecordForms { LinesForQuery, LinesAndJsonRecord };
    // Adds those of the chat's record placeholders that the template body
    // carries.
    void AddRecordValues(const QString& body, const QString& chatId, RecordForms forms, TemplateFill* fill) const;
    // The chat's visitor's other information, null when any link is missing.
    static const CommInfo* VisitorOtherInfos(const UIChatInfo* chat);

    QList<ExtendOrderInfo*> m_orderCols;
    QList<ExtendOrderInfo*> m_cardOrderCols;
    QMap<QString, CExtendInfo*> m_definitions;
    QMap<QString, QList<CommInfo*>> m_cardItems;
    std::atomic<IBaseProtocolAgent*> m_agent{nullptr};
    std::unique_ptr<ConstructionData> m_factory;
    // The folder of the last load.
    QString m_extendDir;
    struct TemplateRead
    {
        QString text;
        QDateTime modified;
        qint64 size = -1;
    };
    mutable QMutex m_templatesLock;
    mutable QHash<QString, TemplateRead> m_templates;
};
