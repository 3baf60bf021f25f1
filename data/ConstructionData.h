#pragma once

#include "TvdataGlobal.h"

#include <QString>

// The factory a caller hands to a data-library getter so that it receives
// copies it owns instead of the store's own records. One upper-case type key
// names both the record kind ("UICHATINFO") and, with a suffix, the caller's
// container ("UICHATINFO-LIST", "UICHATINFO-CHATMAP"); keys match as
// case-insensitive substrings, the first kind in a fixed order deciding.
//
// The client derives its own factory from this one: it calls the base first
// and handles a key itself only when the base answers null or -1.
class TVDATA_EXPORT ConstructionData
{
public:
    static constexpr int kOk = 200;
    static constexpr int kFailed = -1;

    ConstructionData();

    // A new copy of source for the kind the key names, owned by the caller;
    // null for a key naming no kind or a null source.
    virtual void* Create(const QString& typeKey, void* source);
    // Appends item to a QList (a key containing "LIST") or files it under its
    // own id in a QMap (the map keys). A record it replaces in a map is freed.
    // A null item is skipped and still answers kOk; an unknown key or a null
    // container answers kFailed.
    virtual int AddItem(const QString& typeKey, void* item, void* container);
    // Frees every element of a list ("LIST") or map ("MAP") and empties it, or
    // frees a single record. Elements of kinds the key does not name are freed
    // as QObjects (the client's own records). kFailed for a null object.
    virtual int Destroy(const QString& typeKey, void* object);

    // Factories are handed around and deleted through this base.
    virtual ~ConstructionData();
};
