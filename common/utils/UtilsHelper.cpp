/*
 * Gathers conversions, folder paths, file saves and process lines that keep no state between calls
 * beyond tables and patterns built once. A text save runs from WriteFile through WriteFileBytes,
 * which clears stale temporaries and then lets ReplaceFile swap the new content in; SetAutoStart
 * ends in the same path. The folder functions build on one another, so the parent is made before
 * the child. Times come from TvClock, except the age limit for stale temporaries. Failures that
 * are logged here go through LogError.
 */
#include "UtilsHelper.h"

#include "DiskWriteAlarm.h"

#include "AppDataRoot.h"
#include "LogHelper.h"
#include "ProcessLine.h"
#include "TvClock.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <QUrl>
#include <QUuid>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <unistd.h>

namespace {

const char kSourceName[] = "../common/utils/UtilsHelper";
const char kSenderName[] = "Tovira";
const char kCorvaneName[] = "Corvane";

// The line number comes from the caller's own __LINE__, so the log points at the failing step and
// not at this function.
void LogError(int line, const QString& message)
{
    LogHelper::GetInstance()->WriteErrorLog(QLatin1String(kSourceName), line, message);
}

// A save writes "<name>.tvsave-XXXXXX" beside the file and renames it over
// the file. A writer killed meanwhile leaves that temporary behind; one
// untouched for a minute belongs to no writer at work any more. Nothing else
// beside the file is touched: the agent's own copies keep whatever name they have.
const char kSaveMark[] = ".tvsave-";

void RemoveStaleSaveFiles(const QFileInfo& target)
{
    // The six characters are those QTemporaryFile puts in place of XXXXXX in ReplaceFile, so the
    // mark and this pattern must change together.
    static const QRegularExpression suffix(QStringLiteral("^%1[A-Za-z0-9]{6}$")
                                               .arg(QRegularExpression::escape(QLatin1String(kSaveMark))));
    // File times are stamped by the system's clock, so the limit is taken from it too; TvClock may
    // be running on another source.
    const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-UtilsHelper::kStaleSaveFileSecs);
    const QString name = target.fileName();
    // Hidden entries are listed as well, because the temporary of a file whose name starts with a
    // dot is itself hidden.
    QDirIterator it(target.absolutePath(), QDir::Files | QDir::Hidden);
    while (it.hasNext()) {
        it.next();
        const QFileInfo entry = it.fileInfo();
        // What follows the target's name must be the mark and six characters and nothing more: for
        // "a.ini", "a.ini.tvsave-Ab12Cd" qualifies while "a.ini.bak" stays.
        if (!entry.fileName().startsWith(name) || !suffix.match(entry.fileName().mid(name.size())).hasMatch()
            || entry.lastModified().toUTC() > before)
            continue;
        if (QFile::remove(entry.absoluteFilePath()))
            LogError(__LINE__, QStringLiteral("删除上次未完成保存的临时文件: %1").arg(entry.absoluteFilePath()));
    }
}

// Writes the bytes into a temporary of the store's own name beside the file,
// then renames it over the file: readers see the old file or the new one whole.
bool ReplaceFile(const QString& path, const QByteArray& bytes, QString* error)
{
    // The error pointer must not be null, since the failing branches write through it.
    const QFileInfo given(path);
    // As a save through a link does, the file the link names is replaced.
    const QString target = given.isSymLink() ? given.symLinkTarget() : given.absoluteFilePath();
    // Asked before the temporary is made, so a refused save leaves the folder untouched.
    if (DiskWriteAlarm::GetInstance()->Refuses(target, error))
        return false;
    // The temporary lies in the target's own folder because rename cannot move a file across file
    // systems.
    QTemporaryFile temp(target + QLatin1String(kSaveMark) + QStringLiteral("XXXXXX"));
    if (!temp.open()) {
        *error = temp.errorString();
        return false;
    }
    // A replaced file keeps its permissions; a new one gets those of a plain new file.
    const QFile::Permissions permissions = QFileInfo::exists(target)
                                               ? QFile::permissions(target)
                                               : QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser
                                                     | QFile::WriteUser | QFile::ReadGroup | QFile::ReadOther;
    // The order matters: the bytes must be written in full, flushed out of Qt's buffer and synced
    // to disk before the rename, or a power cut could leave the final name on a file with missing
    // content. A short write counts as a failure.
    if (temp.write(bytes) != bytes.size() || !temp.flush() || ::fsync(temp.handle()) != 0
        || !temp.setPermissions(permissions)) {
        *error = temp.errorString();
        // The old file is still untouched here, and the temporary is removed when temp goes out of
        // scope.
        return false;
    }
    temp.close();
    // On success the new content takes over the name in one step; on failure errno is read at
    // once, before another call can change it.
    if (std::rename(QFile::encodeName(temp.fileName()).constData(), QFile::encodeName(target).constData()) != 0) {
        *error = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    temp.setAutoRemove(false); // it is the file now
    return true;
}

// Makes the folder when it is missing (one level).
QString MadeFolder(const QString& path)
{
    if (!QFileInfo::exists(path) && !QDir().mkdir(path))
        LogError(__LINE__, QStringLiteral("创建目录失败: %1").arg(path));
    // The path is returned even when mkdir failed, so a caller notices only when it uses the
    // folder.
    return path;
}

// An id used as a folder name must stay inside its parent folder.
QString FolderNameToken(const QString& id)
{
    QString token = id;
    // Separators and zero characters become underscores, so "a/b" gives "a_b" and the id cannot
    // open a level of its own.
    token.replace(QLatin1Char('/'), QLatin1Char('_'));
    token.replace(QLatin1Char('\\'), QLatin1Char('_'));
    token.replace(QChar(0), QLatin1Char('_'));
    // These two names hold no separator yet still point at the folder itself or its parent; ".."
    // becomes "__".
    if (token == QLatin1String(".") || token == QLatin1String(".."))
        token.fill(QLatin1Char('_'));
    if (token != id)
        LogError(__LINE__, QStringLiteral("用户目录名含非法字符: %1").arg(token));
    return token;
}

// Takes the whole text as one decimal number; "12ab" is not cut to 12 but gives 0.
qint64 MSecsFromText(const QString& msText)
{
    bool ok = false;
    const qint64 ms = msText.toLongLong(&ok);
    return ok ? ms : 0;
}

QString XdgConfigHome()
{
    // A relative value is passed over, since it would depend on the working directory.
    const QString fromEnv = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (!fromEnv.isEmpty() && QDir::isAbsolutePath(fromEnv))
        return fromEnv;
    return QDir::homePath() + QStringLiteral("/.config");
}

// One argument of a desktop entry's Exec line: quoted, with the characters
// that quoting leaves special escaped, then the backslashes of the string
// value doubled and "%" written as "%%".
QString DesktopExecArgument(const QString& path)
{
    QString quoted;
    for (const QChar c : path) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        quoted += c;
    }
    // This runs after the escaping loop, so the backslashes added there are doubled too: a "$" in
    // the path ends up as two backslashes and "$". Swapping the two steps would give a different
    // result.
    quoted.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    quoted.replace(QLatin1Char('%'), QStringLiteral("%%"));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

// Guards a name that is about to become part of a path: with no separator and no dot name, the
// file stays in the folder it is joined to.
bool IsPlainFileName(const QString& name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
           && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) && !name.contains(QChar(0));
}

} // namespace

// ---- server texts to enumerations ----

QString UtilsHelper::RecordKindOfMessageType(EMESSAGETYPE type)
{
    // Several server texts share a type, so this is no strict inverse of GetMessageTypeByString:
    // "1" becomes E_MSG_MESSAGE there and "message" here.
    switch (type) {
    case E_MSG_MESSAGE:
        return QStringLiteral("message");
    case E_MSG_FILE:
        return QStringLiteral("file");
    case E_MSG_SCREENSHOTS:
        return QStringLiteral("screenShots");
    default:
        return QString();
    }
}

EMESSAGETYPE UtilsHelper::GetMessageTypeByString(const QString& text)
{
    struct Entry
    {
        const char* text;
        EMESSAGETYPE type;
    };
    // The server uses names, event names and digits for the same thing, so "file" and "2" both
    // give E_MSG_FILE. The comparison is case-sensitive, and a text without a row ends as
    // E_MSG_UNKNOWN.
    static const Entry table[] = {
        {"close", E_MSG_CLOSE},
        {"quit", E_MSG_QUIT},
        {"autoAcceptInvite", E_MSG_AUTO_ACCEPT_INVITE},
        {"autoMonitor", E_MSG_AUTO_MONITOR},
        {"composing", E_MSG_COMPOSING},
        {"deny", E_MSG_DENY},
        {"file", E_MSG_FILE},
        {"message", E_MSG_MESSAGE},
        {"monitorSuccess", E_MSG_MONITOR_SUCCESS},
        {"opinion", E_MSG_OPINION},
        {"screenShots", E_MSG_SCREENSHOTS},
        {"trans", E_MSG_TRANS},
        {"EVENT_ACK_RESPONSE", E_MSG_UNKNOWN},
        {"EVENT_LEAVE_MSG", E_MSG_LEAVE_MSG},
        {"EVENT_FREE_PHONE", E_MSG_FREE_PHONE},
        {"", E_MSG_UNKNOWN},
        {"EVENT_POP_MESSAGE", E_MSG_POP_MESSAGE},
        {"1", E_MSG_MESSAGE},
        {"2", E_MSG_FILE},
        {"3", E_MSG_SCREENSHOTS},
        {"EVENT_CLOSE", E_MSG_CLOSE},
        {"EVENT_END", E_MSG_QUIT},
    };
    for (const Entry& entry : table) {
        if (text == QLatin1String(entry.text))
            return entry.type;
    }
    return E_MSG_UNKNOWN;
}

EPRESENCESTATUS UtilsHelper::GetPresenceStatusByString(const QString& text)
{
    if (text == QLatin1String("online"))
        return E_PRESENCE_ONLINE;
    if (text == QLatin1String("leave"))
        return E_PRESENCE_LEAVE;
    // The spelling is the text compared with; changing it here would turn such an agent offline.
    if (text == QLatin1String("buzy"))
        return E_PRESENCE_BUSY;
    return E_PRESENCE_OFFLINE;
}

EPRESENCESTATUS UtilsHelper::GetPresenceStatusByState(const QString& online, const QString& state)
{
    // The online flag outranks the state: "0" with state "1" is still offline. An online agent
    // whose state is none of the three below counts as offline too.
    if (online != QLatin1String("1"))
        return E_PRESENCE_OFFLINE;
    if (state == QLatin1String("1"))
        return E_PRESENCE_ONLINE;
    if (state == QLatin1String("2"))
        return E_PRESENCE_BUSY;
    if (state == QLatin1String("3"))
        return E_PRESENCE_LEAVE;
    return E_PRESENCE_OFFLINE;
}

EVISITORSTATUS UtilsHelper::GetVisitorStatusByString(const QString& text)
{
    // The digit's value is cast straight to the enumeration, so "3" becomes the enumerator with
    // value 3, and the enumerators must keep the values 1 to 5. Texts such as "6" or "12" give
    // E_VISITOR_STATUS_NONE.
    if (text.size() == 1 && text.at(0) >= QLatin1Char('1') && text.at(0) <= QLatin1Char('5'))
        return static_cast<EVISITORSTATUS>(text.at(0).unicode() - '0');
    return E_VISITOR_STATUS_NONE;
}

// ---- identifiers, digests and encodings ----

QString UtilsHelper::CreateUuid()
{
    // Id128 gives 32 hexadecimal digits without braces or hyphens.
    return QString::fromLatin1(QUuid::createUuid().toByteArray(QUuid::Id128));
}

QString UtilsHelper::GetMd5String(const QString& text)
{
    // The digest is taken over the UTF-8 bytes and written as 32 lowercase hexadecimal digits.
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex());
}

QString UtilsHelper::UrlEncode(const QString& text)
{
    // Unreserved characters stay; "?" and "&" are not among them, so they are always encoded.
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

QString UtilsHelper::CreateLoginToken(const QString& uid, const QString& userName, const QString& password)
{
    // Whole minutes since 1970, so 125000 ms gives 2 and the same login details yield the same
    // token within one minute. The value is taken once because it goes both into the digest and
    // into the readable part, which must agree.
    const QString minutes = QString::number(TvClock::EpochMs() / 60000);
    const QByteArray digest =
        QCryptographicHash::hash((userName + password + minutes).toUtf8(), QCryptographicHash::Sha1);
    // The raw digest bytes are read as UTF-8 text up to a first zero byte.
    const int zero = digest.indexOf('\0');
    const QByteArray digestText = zero < 0 ? digest : digest.left(zero);
    // Bytes that form no valid UTF-8 become replacement characters here, so the digest cannot be
    // recovered from the token; a comparison has to repeat the same steps.
    const QString text = uid + QLatin1Char(',') + userName + QLatin1Char(',') + minutes + QLatin1Char(',')
                         + QString::fromUtf8(digestText);
    return QString::fromLatin1(text.toUtf8().toBase64());
}

// ---- epoch-millisecond times ----

QDateTime UtilsHelper::MSecsToDateTime(const QString& msText)
{
    // An unreadable text gives the start of 1970 and not an invalid time, so the formatting
    // functions below return a date for it, not an empty text.
    return QDateTime::fromMSecsSinceEpoch(MSecsFromText(msText));
}

QString UtilsHelper::MSecsToDateTimeString(const QString& msText)
{
    return MSecsToString(msText, QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

QString UtilsHelper::MSecsToString(const QString& msText, const QString& format)
{
    return MSecsToDateTime(msText).toString(format);
}

// ---- auto start ----

bool UtilsHelper::SetAutoStart(bool on)
{
    const QString appName = QCoreApplication::applicationName();
    // The name goes into the entry's path, so it is checked before either removing or writing.
    if (!IsPlainFileName(appName)) {
        LogError(__LINE__, QStringLiteral("自动启动: 程序名无效: %1").arg(appName));
        return false;
    }
    const QString folder = XdgConfigHome() + QStringLiteral("/autostart");
    const QString entryPath = QStringLiteral("%1/%2.desktop").arg(folder, appName);

    if (!on) {
        // An entry that is already absent counts as success, so switching off twice is fine.
        if (QFile::exists(entryPath) && !QFile::remove(entryPath)) {
            LogError(__LINE__, QStringLiteral("自动启动: 删除失败: %1").arg(entryPath));
            return false;
        }
        return true;
    }

    const QString launcher = GetAppDirPath() + QStringLiteral("/Launcher");
    // The Exec value occupies one line, and a line break in the path would start a new key in the
    // entry.
    if (launcher.contains(QLatin1Char('\n')) || launcher.contains(QLatin1Char('\r'))) {
        LogError(__LINE__, QStringLiteral("自动启动: 程序路径无效: %1").arg(launcher));
        return false;
    }
    // WriteFile does not create folders, so the whole path is made first.
    if (!QDir().mkpath(folder)) {
        LogError(__LINE__, QStringLiteral("自动启动: 创建目录失败: %1").arg(folder));
        return false;
    }
    const QString entry = QStringLiteral("[Desktop Entry]\n"
                                         "Type=Application\n"
                                         "Name=%1\n"
                                         "Exec=%2\n"
                                         "Terminal=false\n"
                                         "X-GNOME-Autostart-enabled=true\n")
                              .arg(appName, DesktopExecArgument(launcher));
    // Both values are filled in by one arg call, so a "%2" inside the application name is not
    // taken for a placeholder.
    return WriteFile(entryPath, entry);
}

// ---- folders ----

QString UtilsHelper::GetAppDirPath()
{
    return QCoreApplication::applicationDirPath();
}

QString UtilsHelper::GetAppDataDir()
{
    return TvAppDataRoot();
}

QString UtilsHelper::GetDumpDir()
{
    // Crash reports may show what the agent was doing: owner-only, also a
    // folder an earlier start left open.
    return TvOwnerOnlyFolder(GetAppDataDir() + QStringLiteral("/DUMP")) + QLatin1Char('/');
}

QString UtilsHelper::GetDownloadDir()
{
    // The trailing slash lets callers append a file name directly; GetUserDataDir returns its path
    // without one.
    return MadeFolder(GetAppDataDir() + QStringLiteral("/Download")) + QLatin1Char('/');
}

QString UtilsHelper::GetUserDataDir(const QString& userId)
{
    return MadeFolder(GetAppDataDir() + QLatin1Char('/') + FolderNameToken(userId));
}

QString UtilsHelper::GetScreenShotFilePath(const QString& userId)
{
    // GetUserDataDir makes the user's folder first, which the one-level MadeFolder needs for
    // "screen". No image file is created, only its path.
    const QString folder = MadeFolder(GetUserDataDir(userId) + QStringLiteral("/screen"));
    return QStringLiteral("%1/screen_%2.png").arg(folder, QString::number(TvClock::EpochMs()));
}

QString UtilsHelper::GetExtendDir()
{
    // This folder lies beside the program and is not created here.
    return GetAppDirPath() + QStringLiteral("/extend/");
}

// ---- files ----

QString UtilsHelper::ReadFile(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened reads as empty text, just as an empty file does, and nothing is
    // logged.
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    QByteArray content = file.readAll();
    // The text ends at the first zero byte: "ab", a zero and "cd" read as "ab".
    const int zero = content.indexOf('\0');
    if (zero >= 0)
        content.truncate(zero);
    return QString::fromUtf8(content);
}

bool UtilsHelper::WriteFile(const QString& path, const QString& text)
{
    return WriteFileBytes(path, text.toUtf8());
}

bool UtilsHelper::WriteFileBytes(const QString& path, const QByteArray& bytes)
{
    if (!QFileInfo(path).absoluteDir().exists()) {
        LogError(__LINE__, QStringLiteral("写文件失败, 目录不存在: %1").arg(path));
        return false;
    }
    // Leftovers go before the new temporary is made, so the space they held is free for this save.
    RemoveStaleSaveFiles(QFileInfo(path));
    QString error;
    if (!ReplaceFile(path, bytes, &error)) {
        // Told before the log line, whose own write may fail the same way.
        DiskWriteAlarm::GetInstance()->Report(path, error);
        LogError(__LINE__, QStringLiteral("写文件失败: %1 %2").arg(path, error));
        return false;
    }
    return true;
}

// ---- text finders ----

QString UtilsHelper::FindMobileNumber(const QString& text)
{
    // The alternatives are eleven digits in a row, then the groupings 3-4-4, 4-3-4 and 3-3-5 with
    // blanks or hyphens between the groups.
    static const QRegularExpression pattern(QStringLiteral(
        "[1][3456789][0-9]{9}|1[3456789]\\d[-\\s]*\\d{4}[-\\s]*\\d{4}|1[3456789]\\d{2}[-\\s]*\\d{3}[-\\s]*\\d{4}"
        "|1[3456789]\\d[-\\s]*\\d{3}[-\\s]*\\d{5}"));
    // The first match is returned as written, separators included: "138 1234 5678" keeps its
    // blanks. Without a match the result is empty.
    return pattern.match(text).captured(0);
}

QString UtilsHelper::FindTelephoneNumber(const QString& text)
{
    // Eight digits of their own, with an area code or a blank before them:
    // eight digits out of a longer run (an order number such as 20261211088,
    // a mobile number) are no landline.
    static const QRegularExpression pattern(
        QStringLiteral("(?<![0-9])(\\(\\d{3,4}\\)|\\d{3,4}-|\\s)?(?<![0-9])\\d{8}(?![0-9])"));
    // The match includes what the optional group took: "010-12345678" comes back whole, and "tel
    // 12345678" gives the number with its leading blank.
    return pattern.match(text).captured(0);
}

bool UtilsHelper::IsImageUrl(const QString& url)
{
    // Only the query is judged, so an address without "?" is no image even when its path ends in
    // ".png".
    const int question = url.indexOf(QLatin1Char('?'));
    if (question < 0)
        return false;
    const QStringList parts = url.mid(question + 1).split(QLatin1Char('&'), Qt::KeepEmptyParts);
    for (const QString& part : parts) {
        if (!part.startsWith(QLatin1String("ext=")))
            continue;
        static const QStringList imageExtensions = {
            QStringLiteral(".png"), QStringLiteral(".jpeg"), QStringLiteral(".gif"), QStringLiteral(".jpg"),
            QStringLiteral(".bmp"), QStringLiteral(".ico"),  QStringLiteral(".tiff")};
        // The first "ext=" parameter decides and later ones are not looked at. The value needs its
        // dot, in either case: "?id=1&ext=.PNG" is an image, "?ext=png" is not.
        return imageExtensions.contains(part.mid(4).toLower());
    }
    return false;
}

QString UtilsHelper::GetShortNameById(const QString& prefix, const QString& id)
{
    if (id.isEmpty())
        return QString();
    // Up to five characters the id itself is short enough to show, and this branch does not cut
    // the result.
    if (id.size() < 6)
        return prefix + id;
    QString name = prefix;
    // Each of the last five characters is written as its decimal UTF-16 code: prefix "User" and id
    // "abc123" give "User" and 98, 99, 49, 50, 51.
    for (const QChar c : id.right(5))
        name += QString::number(c.unicode());
    // The limit of 12 includes the prefix, so that example ends as "User98994950".
    return name.left(12);
}

// ---- hot-key maps ----

int UtilsHelper::VirtualKeyToQtKey(int virtualKey)
{
    // Qt numbers its function keys consecutively, so one offset covers F1 to F24: 120 gives F1 +
    // 8, which is F9.
    if (virtualKey >= 112 && virtualKey <= 135)
        return Qt::Key_F1 + (virtualKey - 112);
    switch (virtualKey) {
    case 8: return Qt::Key_Backspace;
    case 9: return Qt::Key_Tab;
    case 12: return Qt::Key_Clear;
    case 13: return Qt::Key_Return;
    case 19: return Qt::Key_Pause;
    case 27: return Qt::Key_Escape;
    case 32: return Qt::Key_Space;
    case 33: return Qt::Key_PageUp;
    case 34: return Qt::Key_PageDown;
    case 35: return Qt::Key_End;
    case 36: return Qt::Key_Home;
    case 37: return Qt::Key_Left;
    case 38: return Qt::Key_Up;
    case 39: return Qt::Key_Right;
    case 40: return Qt::Key_Down;
    case 42: return Qt::Key_Print;
    case 45: return Qt::Key_Insert;
    case 46: return Qt::Key_Delete;
    case 106: return Qt::Key_Asterisk;
    case 107: return Qt::Key_Plus;
    case 108: return Qt::Key_Comma;
    case 109: return Qt::Key_Minus;
    case 111: return Qt::Key_Slash;
    // Digits and capital letters have the same numbers in Qt, so they need no row: 65 is
    // Qt::Key_A.
    default: return virtualKey;
    }
}

Qt::KeyboardModifiers UtilsHelper::HotKeyModifiersToQt(unsigned int modifiers)
{
    // The bits are tested one by one and combine: 6 is 2 + 4 and gives Control with Shift. Bits
    // above 8 are ignored.
    Qt::KeyboardModifiers result = Qt::NoModifier;
    if (modifiers & 1u)
        result |= Qt::AltModifier;
    if (modifiers & 2u)
        result |= Qt::ControlModifier;
    if (modifiers & 4u)
        result |= Qt::ShiftModifier;
    if (modifiers & 8u)
        result |= Qt::MetaModifier;
    return result;
}

// ---- process message lines ----

void UtilsHelper::SendToCorvane(const QString& body)
{
    // The receiver is a fixed name, so the check that SendToRelay makes is not needed here.
    ProcessLine::Write(QLatin1String(kSenderName), QLatin1String(kCorvaneName), body);
}

void UtilsHelper::SendToRelay(const QString& receiver, const QString& body)
{
    // A receiver holding ";" or a line break would break the line apart for the reader.
    if (receiver.contains(QLatin1Char(';')) || receiver.contains(QLatin1Char('\n'))
        || receiver.contains(QLatin1Char('\r'))) {
        LogError(__LINE__, QStringLiteral("消息接收方名称无效: %1").arg(receiver));
        // The message is dropped and only the log tells of it, since the function returns nothing.
        return;
    }
    ProcessLine::Write(QLatin1String(kSenderName), receiver, body);
}
