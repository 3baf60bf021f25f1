/*
 * Hands a PNG device to an inner QImageReader that must end up in Qt's built-in decoder rather
 * than back in this handler. Because the inner reader looks up its decoder by format name on first
 * use, each call that reaches it first marks the device in a thread-local, which the plugin checks
 * in order to decline that device. The inner reader is made on demand and kept, so options set
 * earlier still apply when the picture is read. One read attempt ends the handler's work.
 */
#include "PngImageHandler.h"

#include <QColor>
#include <QRect>
#include <QStringList>

namespace {

thread_local QIODevice* t_decoding = nullptr;

// Marks the device as the one this thread decodes from while the built-in
// reader is found and run.
class DecodingScope
{
public:
    // Scopes can nest: the previous device is put back on exit, so decoding a second picture
    // inside the first leaves the first one's mark standing.
    explicit DecodingScope(QIODevice* device)
        : m_previous(t_decoding)
    {
        t_decoding = device;
    }
    ~DecodingScope() { t_decoding = m_previous; }
    DecodingScope(const DecodingScope&) = delete;
    DecodingScope& operator=(const DecodingScope&) = delete;

private:
    QIODevice* m_previous;
};

} // namespace

PngImageHandler::PngImageHandler() = default;

PngImageHandler::~PngImageHandler() = default;

bool PngImageHandler::IsPng(QIODevice* device)
{
    // Only eight bytes are compared, leaving out the literal's terminating zero. A device with
    // fewer bytes left yields a shorter array and so does not match.
    static const char kSignature[] = "\x89PNG\r\n\x1a\n";
    return device && device->peek(8) == QByteArray::fromRawData(kSignature, 8);
}

QIODevice* PngImageHandler::DeviceInDecoding()
{
    return t_decoding;
}

QImageReader& PngImageHandler::Inner() const
{
    if (!m_inner) {
        // Creating the reader does not yet look for a decoder. That happens on its first real use,
        // which is why callers hold a DecodingScope around what they ask of it.
        m_inner = std::make_unique<QImageReader>(device(), QByteArrayLiteral("png"));
        // Keeps the reader to the format named above instead of trying others by content.
        m_inner->setAutoDetectImageFormat(false);
    }
    return *m_inner;
}

bool PngImageHandler::canRead() const
{
    // Once the built-in reader has read the header, the device is past the
    // signature: it was PNG when this handler was made for it.
    if (m_done || (!m_inner && !IsPng(device())))
        return false;
    setFormat(QByteArrayLiteral("png"));
    return true;
}

bool PngImageHandler::read(QImage* image)
{
    // One picture per file: a reader asking for the next one gets none.
    if (m_done)
        return false;
    // Set before decoding, so a failed read also counts as the one attempt and canRead() turns
    // false.
    m_done = true;
    const DecodingScope scope(device());
    return Inner().read(image);
}

QVariant PngImageHandler::option(ImageOption option) const
{
    const DecodingScope scope(device());
    switch (option) {
    case Size:
        return Inner().size();
    case ImageFormat:
        return Inner().imageFormat();
    case Description: {
        // An outer QImageReader splits this text into keys again, so the separators matter:
        // Author=A and Title=B become "Author: A", a blank line, then "Title: B".
        QStringList pairs;
        for (const QString& key : Inner().textKeys())
            pairs << key + QStringLiteral(": ") + Inner().text(key);
        return pairs.join(QStringLiteral("\n\n"));
    }
    case ClipRect:
        return Inner().clipRect();
    case ScaledSize:
        return Inner().scaledSize();
    case ScaledClipRect:
        return Inner().scaledClipRect();
    case BackgroundColor:
        return Inner().backgroundColor();
    default:
        return {};
    }
}

void PngImageHandler::setOption(ImageOption option, const QVariant& value)
{
    const DecodingScope scope(device());
    switch (option) {
    case ClipRect:
        Inner().setClipRect(value.toRect());
        break;
    case ScaledSize:
        Inner().setScaledSize(value.toSize());
        break;
    case ScaledClipRect:
        Inner().setScaledClipRect(value.toRect());
        break;
    case BackgroundColor:
        Inner().setBackgroundColor(value.value<QColor>());
        break;
    default:
        break;
    }
}

bool PngImageHandler::supportsOption(ImageOption option) const
{
    // Keep this list in step with option(). Size, ImageFormat and Description can only be asked
    // for; setOption() ignores them.
    switch (option) {
    case Size:
    case ImageFormat:
    case Description:
    case ClipRect:
    case ScaledSize:
    case ScaledClipRect:
    case BackgroundColor:
        return true;
    default:
        return false;
    }
}
