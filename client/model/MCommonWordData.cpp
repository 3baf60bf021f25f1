/*
 * Holds one word entry's id, parent id, title, content, hot key and folder flag, all replaced
 * together by a single call.
 */
#include "MCommonWordData.h"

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
