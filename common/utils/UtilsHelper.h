#pragma once

#include "DataEnums.h"
#include "TvCommonGlobal.h"

#include <QDateTime>
#include <QObject>
#include <QString>

// Small stateless helpers shared by the data library and the client: server
// texts to enumerations, identifiers and digests, epoch-millisecond times,
// auto start, the application-data folders, UTF-8 files, phone-number
// finders, hot-key code maps and the process message line writers.
class TVCOMMON_EXPORT UtilsHelper : public QObject
{
    Q_OBJECT

public:
    // Server texts to enumerations.
    static EMESSAGETYPE GetMessageTypeByString(const QString& text);
    static EPRESENCESTATUS GetPresenceStatusByString(const QString& text);
    static EPRESENCESTATUS GetPresenceStatusByState(const QString& online, const QString& state);
    static EVISITORSTATUS GetVisitorStatusByString(const QString& text);
    // The chat record's kind of a message type ("message", "file",
    // "screenShots"); empty for what is no chat content.
    static QString RecordKindOfMessageType(EMESSAGETYPE type);

    // Identifiers, digests and encodings.
    static QString CreateUuid();
    static QString GetMd5String(const QString& text);
    static QString UrlEncode(const QString& text);
    static QString CreateLoginToken(const QString& uid, const QString& userName, const QString& password);

    // Epoch-millisecond texts to local times; a text that is no decimal number counts as 0.
    static QDateTime MSecsToDateTime(const QString& msText);
    static QString MSecsToDateTimeString(const QString& msText);
    static QString MSecsToString(const QString& msText, const QString& format);

    // Writes or removes the desktop auto-start entry of the application.
    // Answers false (and logs) when the entry could not be changed.
    static bool SetAutoStart(bool on);

    // Folders.
    static QString GetAppDirPath();
    static QString GetAppDataDir();
    static QString GetDumpDir();
    static QString GetDownloadDir();
    static QString GetUserDataDir(const QString& userId);
    static QString GetScreenShotFilePath(const QString& userId);
    static QString GetExtendDir();

    // Files. WriteFile replaces the file atomically and never creates its folder;
    // it answers false (and logs) when the file could not be written. Its
    // temporaries are named "<file>.tvsave-XXXXXX"; those that earlier saves of
    // the same file left, untouched for kStaleSaveFileSecs, go first.
    static QString ReadFile(const QString& path);
    static bool WriteFile(const QString& path, const QString& text);
    // WriteFile for text already in UTF-8.
    static bool WriteFileBytes(const QString& path, const QByteArray& bytes);
    static constexpr int kStaleSaveFileSecs = 60;

    // Text finders.
    static QString FindMobileNumber(const QString& text);
    static QString FindTelephoneNumber(const QString& text);
    static bool IsImageUrl(const QString& url);
    static QString GetShortNameById(const QString& prefix, const QString& id);

    // Hot-key maps.
    static int VirtualKeyToQtKey(int virtualKey);
    static Qt::KeyboardModifiers HotKeyModifiersToQt(unsigned int modifiers);

    // Process message lines to the supervisor, and through it to another endpoint.
    static void SendToCorvane(const QString& body);
    static void SendToRelay(const QString& receiver, const QString& body);

private:
    UtilsHelper() = delete;
};
