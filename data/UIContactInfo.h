#pragma once

#include "DataEnums.h"
#include "TvdataGlobal.h"

#include <QObject>
#include <QString>

// One colleague (another agent of the company) with presence and department.
class TVDATA_EXPORT UIContactInfo : public QObject
{
    Q_OBJECT

public:
    UIContactInfo();
    UIContactInfo(const UIContactInfo& other);
    explicit UIContactInfo(const UIContactInfo* other); // null gives a default record
    ~UIContactInfo() override;

    QString Name() const { return m_name; }
    void Name(QString value) { m_name = std::move(value); }
    QString NickName() const { return m_nickName; }
    void NickName(QString value) { m_nickName = std::move(value); }
    QString UserId() const { return m_userId; }
    void UserId(QString value) { m_userId = std::move(value); }
    EPRESENCESTATUS Status() const { return m_status; }
    void Status(EPRESENCESTATUS value) { m_status = value; }
    QString DepartmentId() const { return m_departmentId; }
    void DepartmentId(QString value) { m_departmentId = std::move(value); }
    QString DepartmentName() const { return m_departmentName; }
    void DepartmentName(QString value) { m_departmentName = std::move(value); }

    // Name for colleague lists: the name, else the agent id.
    QString DisplayInnerName() const;
    // Name as visitors see it: the nickname, else the agent id.
    QString DisplayOutterName() const;

private:
    void CopyFields(const UIContactInfo& other);

    QString m_name;
    QString m_nickName;
    QString m_userId;
    // Until the colleague store says otherwise, a colleague counts as offline.
    EPRESENCESTATUS m_status = E_PRESENCE_OFFLINE;
    QString m_departmentId;
    QString m_departmentName;
};
