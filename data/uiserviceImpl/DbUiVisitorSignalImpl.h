#pragma once

#include "DbUiVisitorSignal.h"

// The visitor store's emitting side, which the client never sees.
class TVDATA_EXPORT DbUiVisitorSignalImpl : public DbUiVisitorSignal
{
    Q_OBJECT
public:
    explicit DbUiVisitorSignalImpl(QObject* parent = nullptr);

    // Null emits nothing; otherwise receivers get a copy of the visitor.
    void EmitAddVisitor(UIVisitorInfo* visitor);
    void EmitUpdateVisitor(UIVisitorInfo* visitor);
    void EmitDelVisitor(const QString& uid);
};
