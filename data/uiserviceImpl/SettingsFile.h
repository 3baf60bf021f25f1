#pragma once

#include "SettingsFileSize.h"
#include "TvdataGlobal.h"

#include <QByteArray>
#include <QMutex>
#include <QSet>
#include <QString>

#include <json/value.h>

#include <string>

// Reading and writing the JSON settings files of one store. A file whose
// content cannot be used is logged and never overwritten: the next write
// first moves it aside as "<name>.bad", so whatever it held stays on disk.
// A write may run on a writer thread while the store's thread reads.
class TVDATA_EXPORT SettingsFile
{
public:
    enum Access
    {
        Shared,
        OwnerOnly, // 0600: files that may hold a password or the agent's own data
    };

    // maxBytes: the largest file read; a larger one counts as broken unread.
    explicit SettingsFile(const char* sourceName, qint64 maxBytes = kTvMaxSettingsFileBytes);

    // True and the document in root when the file holds JSON. A missing or
    // empty file gives false quietly; other content gives false and counts
    // as broken.
    bool Read(const QString& path, Json::Value& root);
    // Read, for files whose document must be an object: anything else counts
    // as broken as well.
    bool ReadObject(const QString& path, Json::Value& root);
    // Read, for files whose document must be an array or null.
    bool ReadArray(const QString& path, Json::Value& root);

    // Writes the document in the styled layout, replacing the file atomically.
    // A text that would not read back as the same document, or that is
    // larger than the files read, is not written (logged, false): the file
    // on disk stays as it was.
    bool Write(const QString& path, const Json::Value& root, Access access);
    // Write for a styled text made without a document, by a maker that
    // answers for it reading back as it is (checking that by reading would
    // cost seconds for a large file).
    bool WriteStyled(const QString& path, const QByteArray& text, Access access);

    // The styled text of a document (members in ascending byte order of their names).
    static QString StyledText(const Json::Value& root);
    // Makes the folder when missing and keeps it owner-only (0700).
    static QString OwnerOnlyFolder(const QString& folder);
    // True when the reader gives back what the writer wrote.
    static bool ReadsBack(const QString& text);

private:
    static std::string StyledBytes(const Json::Value& root);
    static bool BytesReadBack(const std::string& text);
    bool TooLarge(const QString& path) const;
    // Keeps a broken file aside, then replaces the file with text.
    bool Replace(const QString& path, const QByteArray& text, Access access);
    void MarkBroken(const QString& path, const QString& why);
    bool IsBroken(const QString& path);
    void Mended(const QString& path);
    bool KeepAside(const QString& path);
    void Log(int line, const QString& message) const;

    const char* m_sourceName;
    const qint64 m_maxBytes;
    QMutex m_brokenLock;
    QSet<QString> m_broken;
};
