#pragma once

#include <QImageIOPlugin>

// Claims the pictures named .png whose content is PNG, so that Qt reads them
// by its built-in PNG reader at once. With no plugin claiming "png", Qt loads
// every image plugin it has (GIF, JPEG, SVG, ...) and asks each about the
// picture before it falls to the built-in reader. Anything else (another
// name, content that is not PNG) gets Qt's usual search.
// It lies in imageformats/ beside the programs, where Qt finds it by itself.
class PngImagePlugin : public QImageIOPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QImageIOHandlerFactoryInterface_iid FILE "PngImagePlugin.json")
public:
    Capabilities capabilities(QIODevice* device, const QByteArray& format) const override;
    QImageIOHandler* create(QIODevice* device, const QByteArray& format = QByteArray()) const override;
};
