#include "render/PhotoFile.h"

#include <QBuffer>
#include <QFile>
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

namespace {

// A plain 24-bit bitmap within the size limit is already what the card stores: kept byte for
// byte, so that a photograph written out and read back stays the same.
bool storedAsIs(const QByteArray& data)
{
    if (data.size() < 54 || !data.startsWith("BM"))
        return false;
    auto word = [&](int at) { return quint16(quint8(data[at])) | quint16(quint8(data[at + 1])) << 8; };
    auto dword = [&](int at) { return quint32(word(at)) | quint32(word(at + 2)) << 16; };
    if (dword(14) != 40 || word(28) != 24 || dword(30) != 0)
        return false;
    QImage image;
    return image.loadFromData(data, "BMP") && std::max(image.width(), image.height()) <= kMaxPictureSide;
}

} // namespace

QByteArray LoadPhotoAsBmp(const QString& file, QString* error)
{
    {
        QFile f(file);
        if (f.size() < 64 * 1024 * 1024 && f.open(QIODevice::ReadOnly)) {
            const QByteArray data = f.readAll();
            if (storedAsIs(data))
                return data;
        }
    }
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
