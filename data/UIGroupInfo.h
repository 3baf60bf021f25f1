#pragma once

#include "TvdataGlobal.h"

#include <QObject>
#include <QString>
#include <QStringList>

// A named group with the ids of its members, in order.
class TVDATA_EXPORT UIGroupInfo : public QObject
{
    Q_OBJECT

public:
    UIGroupInfo();
    explicit UIGroupInfo(const UIGroupInfo* other); // null gives a default record
    UIGroupInfo(const UIGroupInfo& other) = delete;
    ~UIGroupInfo() override;

    QString GroupId() const { return m_groupId; }
    void GroupId(QString value) { m_groupId = std::move(value); }
    QString GroupName() const { return m_groupName; }
    void GroupName(QString value) { m_groupName = std::move(value); }
    QStringList MemberIdList() const { return m_memberIdList; }
    void MemberIdList(QStringList value) { m_memberIdList = std::move(value); }

private:
    QString m_groupId;
    QString m_groupName;
    QStringList m_memberIdList;
};
