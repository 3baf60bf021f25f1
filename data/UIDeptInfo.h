/*
 * Holds a department's id and name; a duplicate is made by passing a pointer to the constructor.
 */
#pragma once

#include "TvdataGlobal.h"

#include <QObject>
#include <QString>

// One department of the agent's company.
class TVDATA_EXPORT UIDeptInfo : public QObject
{
    Q_OBJECT

public:
    UIDeptInfo();
    explicit UIDeptInfo(const UIDeptInfo* other); // null gives a default record
    // Deleted, so passing a record by value does not compile.
    UIDeptInfo(const UIDeptInfo& other) = delete;
    ~UIDeptInfo() override;

    QString DeptId() const { return m_deptId; }
    void DeptId(QString value) { m_deptId = std::move(value); }
    QString Name() const { return m_name; }
    void Name(QString value) { m_name = std::move(value); }

private:
    QString m_deptId;
    QString m_name;
};
