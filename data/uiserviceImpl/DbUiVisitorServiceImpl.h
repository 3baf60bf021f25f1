#pragma once

#include "DbUiStoreBase.h"

#include <QString>

class DbUiVisitorSignal;
class DbUiVisitorSignalImpl;
class UIVisitorInfo;

class TVDATA_EXPORT DbUiVisitorServiceImpl : public DbUiStoreBase
{
public:
    explicit DbUiVisitorServiceImpl(DbUiService* owner);
    ~DbUiVisitorServiceImpl();

    DbUiVisitorSignal* Signal() const;

    // How the store's writers announce a visitor: receivers get a copy of
    // it as it is now, once the facade's lock is released. Null announces
    // nothing.
    void AnnounceAddVisitor(const UIVisitorInfo* visitor);
    void AnnounceUpdateVisitor(const UIVisitorInfo* visitor);
    void AnnounceDelVisitor(const QString& vid);

private:
    DbUiVisitorSignalImpl* m_signal = nullptr;
};
