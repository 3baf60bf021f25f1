#pragma once

#include <QByteArray>
#include <QCryptographicHash>
#include <QString>

#include <cstring>

// A change key kept as the 16 bytes of its MD5 digest: compared as two
// integers and stored without an allocation, in 16 bytes, so a store's
// table of keys for every record stays small. A default key is null (none);
// a digest of all zero bits, which no real text is expected to give, is
// kept with its lowest bit set so it is never taken for null.
class Md5Key
{
public:
    // The digest of text's UTF-8 bytes, as UtilsHelper::GetMd5String spells it in hex.
    static Md5Key Of(const QString& text)
    {
        const QByteArray digest = QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5);
        Md5Key key;
        std::memcpy(&key.m_high, digest.constData(), sizeof key.m_high);
        std::memcpy(&key.m_low, digest.constData() + sizeof key.m_high, sizeof key.m_low);
        if (key.IsNull())
            key.m_low = 1;
        return key;
    }

    bool IsNull() const { return m_high == 0 && m_low == 0; }
    bool operator==(const Md5Key& other) const { return m_high == other.m_high && m_low == other.m_low; }
    bool operator!=(const Md5Key& other) const { return !(*this == other); }

private:
    quint64 m_high = 0;
    quint64 m_low = 0;
};
