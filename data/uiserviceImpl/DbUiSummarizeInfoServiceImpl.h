#pragma once

#include "DbUiStoreBase.h"

class UISummarizeInfo;

// The root of the summary-tag tree, a deep copy of what the protocol layer
// handed in.
class TVDATA_EXPORT DbUiSummarizeInfoServiceImpl : public DbUiStoreBase
{
public:
    explicit DbUiSummarizeInfoServiceImpl(DbUiService* owner);
    ~DbUiSummarizeInfoServiceImpl() override;

    // The previous root stays readable until control returns to the event
    // loop of its thread: views may be drawing it.
    void SetSummarizeInfo(const UISummarizeInfo& tree);
    // Null before the first SetSummarizeInfo; the tree stays the store's.
    UISummarizeInfo* GetSummarizeInfo() const { return m_root; }

private:
    UISummarizeInfo* m_root = nullptr;
};
