/*
 * Passes the visitor store's calls on as Qt signals; visitors come in as pointers but are emitted
 * dereferenced, so null is stopped first.
 */
#include "DbUiVisitorSignalImpl.h"

DbUiVisitorSignalImpl::DbUiVisitorSignalImpl(QObject* parent)
    : DbUiVisitorSignal(parent)
{
}

void DbUiVisitorSignalImpl::EmitAddVisitor(UIVisitorInfo* visitor)
{
    if (visitor)
        emit S_AddVisitor(*visitor);
}

void DbUiVisitorSignalImpl::EmitUpdateVisitor(UIVisitorInfo* visitor)
{
    if (visitor)
        emit S_UpdateVisitor(*visitor);
}

void DbUiVisitorSignalImpl::EmitDelVisitor(const QString& uid)
{
    emit S_DelVisitor(uid);
}
