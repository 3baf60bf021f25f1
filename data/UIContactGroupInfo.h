/*
 * Holds one department as four texts, with a getter and a setter overloaded under one name for
 * each. ParentId is a plain text and not a link to another record, so walking the tree takes a
 * lookup by id outside this class.
 */
#pragma once

#include "TvdataGlobal.h"

#include <QObject>
#include <QString>

// One department of the colleague tree.
class TVDATA_EXPORT UIContactGroupInfo : public QObject
{
    Q_OBJECT

public:
    UIContactGroupInfo();
    // Written out because QObject itself cannot be copied.
    UIContactGroupInfo(const UIContactGroupInfo& other);
    explicit UIContactGroupInfo(const UIContactGroupInfo* other); // null gives a default record
    ~UIContactGroupInfo() override;

    QString Memo() const { return m_memo; }
    void Memo(QString value) { m_memo = std::move(value); }
    QString DepartmentId() const { return m_departmentId; }
    void DepartmentId(QString value) { m_departmentId = std::move(value); }
    QString DepartmentName() const { return m_departmentName; }
    void DepartmentName(QString value) { m_departmentName = std::move(value); }
    QString ParentId() const { return m_parentId; }
    void ParentId(QString value) { m_parentId = std::move(value); }

private:
    void CopyFields(const UIContactGroupInfo& other);

    QString m_memo;
    QString m_departmentId;
    QString m_departmentName;
    QString m_parentId;
};
