/*
 * Owns one user record and one login record, each replaced whole. A setter passes the new record
 * to StoreRecordHome::Keep with the thread that built the store, then swaps it in through
 * ReplaceOwnedRecord. Clear uses the same swap with null.
 */
#include "DbUiUserInfoServiceImpl.h"

#include "StoreRecordHome.h"
#include "UILoginData.h"
#include "UIUserInfo.h"

namespace {

// Callers may still hold the record they read a moment ago.
template <class Record>
void ReplaceOwnedRecord(Record*& member, Record* replacement)
{
    // Storing the held record again must do nothing, or it would be scheduled for deletion while
    // still in use.
    if (member == replacement)
        return;
    if (member)
        member->deleteLater();
    member = replacement;
}

} // namespace

DbUiUserInfoServiceImpl::DbUiUserInfoServiceImpl(DbUiService* owner)
    : DbUiStoreBase(owner)
    , m_home(QThread::currentThread())
{
}

DbUiUserInfoServiceImpl::~DbUiUserInfoServiceImpl()
{
    delete m_userInfo;
    delete m_loginData;
}

void DbUiUserInfoServiceImpl::UserInfo(UIUserInfo* info)
{
    if (!info)
        return;
    StoreRecordHome::Keep(info, m_home);
    ReplaceOwnedRecord(m_userInfo, info);
}

void DbUiUserInfoServiceImpl::LoginData(UILoginData* data)
{
    if (!data)
        return;
    StoreRecordHome::Keep(data, m_home);
    ReplaceOwnedRecord(m_loginData, data);
}

void DbUiUserInfoServiceImpl::Clear()
{
    // The cast is needed because the template cannot deduce Record from a bare nullptr.
    ReplaceOwnedRecord(m_userInfo, static_cast<UIUserInfo*>(nullptr));
    ReplaceOwnedRecord(m_loginData, static_cast<UILoginData*>(nullptr));
}

UIUserInfo* DbUiUserInfoServiceImpl::CreateInfo(UIUserInfo* source)
{
    return new UIUserInfo(source);
}

UILoginData* DbUiUserInfoServiceImpl::CreateLoginInfo(UILoginData* source)
{
    return new UILoginData(source);
}
