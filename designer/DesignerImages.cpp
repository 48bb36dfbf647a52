#include "DesignerImages.h"

#include <QBuffer>
#include <QCache>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

namespace DesignerImages {

namespace {

// Decoded pictures by file identity; the cost is in KiB, so the cache holds about 64 MiB.
QCache<QString, QImage> &cache()
{
    static QCache<QString, QImage> images(64 * 1024);
    return images;
}

QImage decode(const QString &filePath)
{
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly))
        return QImage();
    // Read no more than the bound, whatever the file grew to since it was looked at.
    QByteArray data = file.read(kMaxImageBytes + 1);
    if (data.size() > kMaxImageBytes)
        return QImage();
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QSize size = reader.size();
    if (!size.isValid() || size.width() > kMaxImageSide || size.height() > kMaxImageSide)
        return QImage();
    return reader.read();
}

} // namespace

QImage load(const QString &path, const QString &baseFolder)
{
    if (path.isEmpty())
        return QImage();
    QString resolved = path;
    if (QFileInfo(path).isRelative()) {
        if (baseFolder.isEmpty())
            return QImage();
        resolved = QDir(baseFolder).filePath(path);
    }
    const QString target = QFileInfo(resolved).canonicalFilePath();
    if (target.isEmpty())
        return QImage();
    const QFileInfo info(target);
    // A FIFO or a device would block the read or never end; a folder holds no picture.
    if (!info.isFile() || info.size() > kMaxImageBytes)
        return QImage();
    const QString key = QStringLiteral("%1\n%2\n%3").arg(target).arg(info.size()).arg(info.lastModified().toMSecsSinceEpoch());
    if (const QImage *cached = cache().object(key))
        return *cached;
    QImage image = decode(target);
    const int cost = qMax(1, static_cast<int>(image.sizeInBytes() / 1024));
    cache().insert(key, new QImage(image), cost);
    return image;
}

} // namespace DesignerImages
