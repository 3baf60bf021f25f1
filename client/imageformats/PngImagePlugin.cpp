/*
 * Claims a readable device for "png" when its next bytes are a PNG signature, except the device a
 * handler on this thread is already decoding. Declining that one lets the handler's inner reader
 * reach the built-in decoder instead of recursing.
 */
#include "PngImagePlugin.h"

#include "PngImageHandler.h"

QImageIOPlugin::Capabilities PngImagePlugin::capabilities(QIODevice* device, const QByteArray& format) const
{
    if (format != "png")
        return {};
    if (!device)
        return CanRead;
    if (device == PngImageHandler::DeviceInDecoding() || !device->isReadable() || !PngImageHandler::IsPng(device))
        return {};
    return CanRead;
}

QImageIOHandler* PngImagePlugin::create(QIODevice* device, const QByteArray& format) const
{
    auto* handler = new PngImageHandler;
    handler->setDevice(device);
    handler->setFormat(format.isEmpty() ? QByteArrayLiteral("png") : format);
    return handler;
}
