#pragma once

#include <QImageIOHandler>
#include <QImageReader>

#include <memory>

// Reads a PNG picture by Qt's built-in PNG reader, reached without the plugin
// search Qt makes first for every picture named .png: the options a reader
// may set or ask for go to that reader as they are.
class PngImageHandler : public QImageIOHandler
{
public:
    PngImageHandler();
    ~PngImageHandler() override;

    bool canRead() const override;
    bool read(QImage* image) override;
    QVariant option(ImageOption option) const override;
    void setOption(ImageOption option, const QVariant& value) override;
    bool supportsOption(ImageOption option) const override;

    // Whether the device's next bytes are a PNG signature (nothing is read).
    static bool IsPng(QIODevice* device);
    // The device a handler is decoding from on this thread, if any: the
    // built-in reader is found by format name, which names this handler too.
    static QIODevice* DeviceInDecoding();

private:
    QImageReader& Inner() const;

    mutable std::unique_ptr<QImageReader> m_inner;
    bool m_done = false;
};
