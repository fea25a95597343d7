#include "render/PhotoFile.h"

#include <QBuffer>
#include <QImageReader>
#include <QPainter>

#include <algorithm>

QImage FitPicture(const QImage& image, int maxSide)
{
    if (image.isNull() || std::max(image.width(), image.height()) <= maxSide)
        return image;
    return image.scaled(image.size().scaled(maxSide, maxSide, Qt::KeepAspectRatio), Qt::IgnoreAspectRatio,
                        Qt::SmoothTransformation);
}

QByteArray PictureBmpBytes(const QImage& image)
{
    QByteArray out;
    if (image.isNull())
        return out;
    QBuffer buf(&out);
    buf.open(QIODevice::WriteOnly);
    // 24-bit bitmaps: what every reader of the format understands. Uncompressed, so never
    // larger than a photograph needs to be on a card.
    FitPicture(image).convertToFormat(QImage::Format_RGB888).save(&buf, "BMP");
    return out;
}

QByteArray LoadPhotoAsBmp(const QString& file, QString* error)
{
    QImageReader reader(file);
    const QSize full = reader.size();
    if (full.isValid() && std::max(full.width(), full.height()) > kMaxPictureSide) {
        if (!reader.supportsOption(QImageIOHandler::ScaledSize)
            && qint64(full.width()) * full.height() > qint64(128) * 1024 * 1024) {
            if (error)
                *error = QStringLiteral("resim çok büyük (%1 x %2 piksel)").arg(full.width()).arg(full.height());
            return {};
        }
        if (reader.supportsOption(QImageIOHandler::ScaledSize))
            reader.setScaledSize(full.scaled(kMaxPictureSide, kMaxPictureSide, Qt::KeepAspectRatio));
    }
    const QImage image = reader.read();
    if (image.isNull()) {
        if (error)
            *error = reader.errorString();
        return {};
    }
    QImage bitmap(image.size(), QImage::Format_RGB32);
    bitmap.fill(Qt::white);
    QPainter p(&bitmap);
    p.drawImage(0, 0, image);
    p.end();
    return PictureBmpBytes(bitmap);
}
