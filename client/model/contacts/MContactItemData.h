#pragma once

#include "MBaseData.h"

// Node kinds of the contact tree; the tree model's command words end in
// these names.
enum E_UI_MODEL_TYPE
{
    E_UI_MODEL_NONE = 0,
    E_UI_MODEL_QUEUE = 1,
    E_UI_MODEL_QUEUE_VISITOR = 2,
    E_UI_MODEL_MONITOR_CHAT = 3,
    E_UI_MODEL_MONITOR_CHAT_COLLEAGUE = 4,
    E_UI_MODEL_MONITOR_CHAT_VISITOR = 5,
    E_UI_MODEL_COLLEAGUE = 6,
    E_UI_MODEL_COLLEAGUE_GROUP = 7,
    E_UI_MODEL_COLLEAGUE_CUSTOMER = 8,
    E_UI_MODEL_MONITOR_VISITOR = 9,
    E_UI_MODEL_MONITOR_VISITOR_ONLINE = 10,
    E_UI_MODEL_MONITOR_VISITOR_OFFLINE = 11,
    E_UI_MODEL_MONITOR_VISITOR_ONLINE_VISITOR = 12,
    E_UI_MODEL_MONITOR_VISITOR_OFFLINE_VISITOR = 13,
};

// One node of the contact tree: a waiting visitor, a monitored chat's
// visitor, a colleague, a department or a website visitor.
class MContactItemData : public MBaseData
{
    Q_OBJECT
public:
    MContactItemData();
    MContactItemData(const MContactItemData& other);
    ~MContactItemData() override;

    // Stores every field directly, without a signal.
    void SetNodeInfo(const QString& key, const QString& userId, const QString& staticId, const QString& chatId,
                     const QString& name, const QString& reserved, const QString& parentId, int nodeType);

    QString GetName() const { return m_name; }
    // Announces a real rename (not a change of letter case) before storing.
    void SetName(const QString& name);
    int GetNodeType() const { return m_nodeType; }
    void SetNodeType(int type) { m_nodeType = type; }
    QString GetReserved() const { return m_reserved; }
    void SetReserved(const QString& reserved) { m_reserved = reserved; }
    QString GetParentId() const { return m_parentId; }
    void SetParentId(const QString& id) { m_parentId = id; }
    QString GetStaticId() const { return m_staticId; }
    void SetStaticId(const QString& id) { m_staticId = id; }
    QString GetUserId() const { return m_userId; }
    void SetUserId(const QString& id) { m_userId = id; }
    QString GetKey() const { return m_key; }
    void SetKey(const QString& key) { m_key = key; }
    QString GetChatId() const { return m_chatId; }
    void SetChatId(const QString& id) { m_chatId = id; }

signals:
    void S_OnNameChanged(QString strOldName, QString strNewName);

private:
    QString m_name;
    int m_nodeType = E_UI_MODEL_NONE;
    QString m_reserved;
    QString m_parentId;
    QString m_staticId;
    QString m_userId;
    QString m_key;
    QString m_chatId;
};
