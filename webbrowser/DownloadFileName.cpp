/*
 * Works out the file name to propose for a download. Choose first asks FromDisposition, which
 * splits the header into parameters, decodes them and cuts the result down to a base name. Without
 * a usable name there, it makes a fresh UUID name whose extension depends on the host of the
 * address. The functions keep no state.
 */
#include "DownloadFileName.h"

#include <QFileInfo>
#include <QUrl>
#include <QUuid>

namespace {

struct Parameter
{
    QString name;
    QString value;
    bool quoted = false;
};

// Splits the parameters of a header value at ";" outside quotes.
QList<Parameter> SplitParameters(const QString& text)
{
    // The text attachment; filename="a;b.zip" gives two entries: "attachment" with an empty value,
    // and "filename" with a;b.zip.
    QList<Parameter> parameters;
    int i = 0;
    const int n = text.size();
    while (i < n) {
        Parameter p;
        int eq = -1;
        const int start = i;
        while (i < n && text[i] != ';' && text[i] != '=')
            ++i;
        if (i < n && text[i] == '=')
            eq = i;
        // Lower case here lets FromDisposition compare names directly, however the server writes
        // them.
        p.name = text.mid(start, (eq < 0 ? i : eq) - start).trimmed().toLower();
        if (eq >= 0) {
            ++i;
            while (i < n && text[i].isSpace())
                ++i;
            if (i < n && text[i] == '"') {
                p.quoted = true;
                ++i;
                while (i < n && text[i] != '"') {
                    // A backslash makes the next character literal, so an escaped quote does not
                    // end the value.
                    if (text[i] == '\\' && i + 1 < n)
                        ++i;
                    p.value.append(text[i]);
                    ++i;
                }
                // Whatever stands between the closing quote and the next ";" is skipped.
                while (i < n && text[i] != ';')
                    ++i;
            } else {
                const int valueStart = i;
                while (i < n && text[i] != ';')
                    ++i;
                p.value = text.mid(valueStart, i - valueStart).trimmed();
            }
        }
        ++i; // the ";"
        // Stray semicolons produce parts without a name, which are dropped.
        if (!p.name.isEmpty())
            parameters.append(p);
    }
    return parameters;
}

// "charset'language'percent-encoded" of an extended parameter.
QString DecodeExtendedValue(const QString& value)
{
    const int first = value.indexOf('\'');
    const int second = first < 0 ? -1 : value.indexOf('\'', first + 1);
    // Both apostrophes are required; without them the result is null and the plain "filename" can
    // still serve. For example, utf-8''a%20b.zip becomes "a b.zip".
    if (second < 0)
        return QString();
    const QString charset = value.left(first).trimmed().toLower();
    const QByteArray bytes = QByteArray::fromPercentEncoding(value.mid(second + 1).toLatin1());
    if (charset == QLatin1String("iso-8859-1"))
        return QString::fromLatin1(bytes);
    // Any charset other than iso-8859-1 is read as UTF-8.
    return QString::fromUtf8(bytes);
}

QString NewUuidName(const QString& extension)
{
    return QUuid::createUuid().toString(QUuid::WithBraces) + extension;
}

} // namespace

QString DownloadFileName::Choose(const QString& disposition, const QString& address)
{
    const QString named = FromDisposition(disposition);
    if (!named.isEmpty())
        return named;

    const QUrl url(address, QUrl::TolerantMode);
    // Compares the whole host name, so a subdomain of a listed host does not match.
    if (FileHosts().contains(url.host(), Qt::CaseInsensitive)) {
        const QString extension = Extension(QFileInfo(url.path()).fileName());
        // A path ending in "setup." has the extension "." alone, one character long, and gets
        // ".zip" like a path with none.
        return NewUuidName(extension.size() > 1 ? extension : QStringLiteral(".zip"));
    }
    return NewUuidName(QStringLiteral(".xls"));
}

QString DownloadFileName::FromDisposition(const QString& disposition)
{
    QString plain;
    QString extended;
    for (const Parameter& p : SplitParameters(disposition)) {
        // The first value that decodes to some text wins; an undecodable one leaves the place open
        // for a later one.
        if (p.name == QLatin1String("filename*") && extended.isEmpty())
            extended = DecodeExtendedValue(p.value);
        else if (p.name == QLatin1String("filename") && plain.isEmpty())
            // Servers of the service send percent-encoded UTF-8 names here too.
            plain = QUrl::fromPercentEncoding(p.value.toUtf8());
    }
    const QString fromExtended = BaseName(extended);
    // The choice is made after the reduction, so an extended name such as ".." gives way to the
    // plain one.
    return fromExtended.isEmpty() ? BaseName(plain) : fromExtended;
}

QString DownloadFileName::BaseName(const QString& name)
{
    QString path = name;
    path.replace('\\', '/');
    QString base = path.mid(path.lastIndexOf('/') + 1).trimmed();
    base.remove(QChar(0));
    // Runs backwards so that a removal does not shift the positions still to be visited.
    for (int i = base.size() - 1; i >= 0; --i) {
        if (base[i].category() == QChar::Other_Control)
            base.remove(i, 1);
    }
    // Tested after the control characters are gone, because removing one from between two dots
    // leaves "..".
    if (base == QLatin1String(".") || base == QLatin1String(".."))
        return QString();
    return base;
}

QString DownloadFileName::Extension(const QString& name)
{
    // "a.tar.gz" gives ".gz", and a name ending in a dot gives just ".".
    const int dot = name.lastIndexOf('.');
    return dot < 0 ? QString() : name.mid(dot);
}

QStringList DownloadFileName::FileHosts()
{
    return {QStringLiteral("file.tovira.com"), QStringLiteral("down.tovira.com")};
}
