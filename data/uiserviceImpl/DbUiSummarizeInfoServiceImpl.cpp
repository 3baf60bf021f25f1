/*
 * Holds one tree and swaps it whole; the replaced root goes through deleteLater, the last one is
 * deleted directly.
 */
#include "DbUiSummarizeInfoServiceImpl.h"

#include "UISummarizeInfo.h"

DbUiSummarizeInfoServiceImpl::DbUiSummarizeInfoServiceImpl(DbUiService* owner)
    : DbUiStoreBase(owner)
{
}

DbUiSummarizeInfoServiceImpl::~DbUiSummarizeInfoServiceImpl()
{
    delete m_root;
}

void DbUiSummarizeInfoServiceImpl::SetSummarizeInfo(const UISummarizeInfo& tree)
{
    // Copied before the old root is given up.
    auto* copy = new UISummarizeInfo(tree);
    if (m_root)
        m_root->deleteLater();
    m_root = copy;
}
