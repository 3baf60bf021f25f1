/*
 * Carries the company panel's values as plain strings, with getters that return copies and setters
 * that only store. Setting a value emits no signal here, so whoever fills the record has to tell
 * its views separately.
 */
#pragma once

#include "MBaseData.h"

// The account overview of the company panel; the texts are filled by the
// company information model.
class MCompanyInfoData : public MBaseData
{
    Q_OBJECT
public:
    MCompanyInfoData();
    ~MCompanyInfoData() override;

    QString GetCompanyId() const { return m_companyId; }
    void SetCompanyId(const QString& value) { m_companyId = value; }
    QString GetCurrentVersion() const { return m_currentVersion; }
    void SetCurrentVersion(const QString& value) { m_currentVersion = value; }
    QString GetUserId() const { return m_userId; }
    void SetUserId(const QString& value) { m_userId = value; }
    QString GetRealName() const { return m_realName; }
    void SetRealName(const QString& value) { m_realName = value; }
    // The counts are texts like the other values: nothing here parses or checks them, and each
    // reads as an empty string until it is set.
    QString GetViewCount() const { return m_viewCount; }
    void SetViewCount(const QString& value) { m_viewCount = value; }
    QString GetVisitorCount() const { return m_visitorCount; }
    void SetVisitorCount(const QString& value) { m_visitorCount = value; }
    QString GetChatCount() const { return m_chatCount; }
    void SetChatCount(const QString& value) { m_chatCount = value; }
    QString GetQueueCount() const { return m_queueCount; }
    void SetQueueCount(const QString& value) { m_queueCount = value; }

private:
    // No field has an initial value besides QString's own empty one.
    QString m_companyId;
    QString m_currentVersion;
    QString m_userId;
    QString m_realName;
    QString m_viewCount;
    QString m_visitorCount;
    QString m_chatCount;
    QString m_queueCount;
};
