#pragma once

#include "MBaseData.h"

class CommInfo;
class UIChatInfo;

// One row of the supervisor's table of colleagues' chats. Its display fields
// live in a map of their own with exact, case-sensitive keys.
class MMonitorChatData : public MBaseData
{
    Q_OBJECT
public:
    MMonitorChatData();
    MMonitorChatData(const MMonitorChatData& other);
    ~MMonitorChatData() override;

    // Nothing for a chat without an id.
    void FillFromChatInfo(const UIChatInfo& chat);
    // Whether the row passes the page's search text and filter.
    bool IsMatch(const QString& text, const CommInfo& filter) const;

    QString GetName() const { return m_name; }
    void SetName(const QString& value) { m_name = value; }
    QString GetStaticId() const { return m_staticId; }
    void SetStaticId(const QString& value) { m_staticId = value; }
    QString GetUserId() const { return m_userId; }
    void SetUserId(const QString& value) { m_userId = value; }
    QString GetChatId() const { return m_chatId; }
    void SetChatId(const QString& value) { m_chatId = value; }
    QString GetCustomerId() const { return m_customerId; }
    void SetCustomerId(const QString& value) { m_customerId = value; }
    QString GetCustomerName() const { return m_customerName; }
    void SetCustomerName(const QString& value) { m_customerName = value; }
    QString GetInfoByKey(const QString& key) const { return m_infoMap.value(key); }
    QMap<QString, QString> GetInfoMap() const { return m_infoMap; }
    void SetInfoMap(const QMap<QString, QString>& map) { m_infoMap = map; }

private:
    void FillDepartment(const QString& customerId);
    void FillOtherInfos(const CommInfo& other);

    QString m_name;
    QString m_staticId;
    QString m_userId;
    QString m_chatId;
    QString m_customerId;
    QString m_customerName;
    QMap<QString, QString> m_infoMap;
};
