#include "DbUiVisitorServiceImpl.h"

#include "DbUiVisitorSignalImpl.h"
#include "UIVisitorInfo.h"

DbUiVisitorServiceImpl::DbUiVisitorServiceImpl(DbUiService* owner)
    : DbUiStoreBase(owner)
    , m_signal(new DbUiVisitorSignalImpl)
{
}

DbUiVisitorServiceImpl::~DbUiVisitorServiceImpl()
{
    delete m_signal;
}

DbUiVisitorSignal* DbUiVisitorServiceImpl::Signal() const
{
    return m_signal;
}

void DbUiVisitorServiceImpl::AnnounceAddVisitor(const UIVisitorInfo* visitor)
{
    AnnounceCopy(m_signal, &DbUiVisitorSignalImpl::EmitAddVisitor, visitor);
}

void DbUiVisitorServiceImpl::AnnounceUpdateVisitor(const UIVisitorInfo* visitor)
{
    AnnounceCopy(m_signal, &DbUiVisitorSignalImpl::EmitUpdateVisitor, visitor);
}

void DbUiVisitorServiceImpl::AnnounceDelVisitor(const QString& vid)
{
    DbUiVisitorSignalImpl* signal = m_signal;
    Announce([signal, vid] { signal->EmitDelVisitor(vid); });
}
