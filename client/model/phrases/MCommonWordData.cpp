#include "MCommonWordData.h"

#include <QMetaType>

namespace {
// The bus carries this record by pointer and declares it only, so the type
// is registered where it is complete.
const int kCommonWordDataRegistered = qRegisterMetaType<MCommonWordData*>("MCommonWordData*");
} // namespace

MCommonWordData::MCommonWordData() = default;

MCommonWordData::~MCommonWordData() = default;

void MCommonWordData::SetWordInfo(const QString& id, const QString& pid, const QString& title,
                                  const QString& content, const QString& hotKey, bool isDir)
{
    m_id = id;
    m_pid = pid;
    m_title = title;
    m_content = content;
    m_hotKey = hotKey;
    m_isDir = isDir;
}
