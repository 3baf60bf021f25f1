/*
 * Copies department records: both copying constructors share CopyFields, and the copy starts as a
 * QObject without a parent.
 */
#include "UIContactGroupInfo.h"

UIContactGroupInfo::UIContactGroupInfo() = default;

UIContactGroupInfo::UIContactGroupInfo(const UIContactGroupInfo& other)
    : QObject()
{
    CopyFields(other);
}

UIContactGroupInfo::UIContactGroupInfo(const UIContactGroupInfo* other)
    : QObject()
{
    if (other)
        CopyFields(*other);
}

UIContactGroupInfo::~UIContactGroupInfo() = default;

// A field added to the class must be added here too, or copies lose it.
void UIContactGroupInfo::CopyFields(const UIContactGroupInfo& other)
{
    m_memo = other.m_memo;
    m_departmentId = other.m_departmentId;
    m_departmentName = other.m_departmentName;
    m_parentId = other.m_parentId;
}
