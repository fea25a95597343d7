// The page is put together from the files of share.qrc: the frame, the style and the script are
// written for this page and kept as they are; only the data and the title change.
#include "render/SharePage.h"

#include "family/share/ShareData.h"
#include "render/PhotoFile.h"

#include <QBuffer>
#include <QFile>
#include <QImage>

#include <algorithm>
#include <utility>
#include <vector>

static void initSharePageResources() { Q_INIT_RESOURCE(share); }

namespace {

QByteArray resource(const char* name)
{
    QFile f(QStringLiteral(":/share/") + QString::fromLatin1(name));
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}

// The program keeps photographs as plain 24-bit bitmaps of up to 1024 pixels; reading one through
// QImage and then scaling it costs several times more than the page's small picture needs. Such a
// bitmap is read here straight into a picture a whole number of times smaller, each pixel the
// mean of its block of the bitmap (blocks spread over every row and column), which the smooth
// scaling then brings to *target, the size the picture gets. Null for anything else.
QImage reducedBitmap(const QByteArray& data, int maxSide, QSize* target)
{
    if (data.size() < 54 || !data.startsWith("BM") || maxSide < 1)
        return QImage();
    const auto* bytes = reinterpret_cast<const uchar*>(data.constData());
    auto word = [&](int at) { return quint32(bytes[at]) | quint32(bytes[at + 1]) << 8; };
    auto dword = [&](int at) { return word(at) | word(at + 2) << 16; };
    const quint32 offset = dword(10), header = dword(14);
    const int width = qint32(dword(18)), height = qint32(dword(22));
    if ((header != 40 && header != 108 && header != 124) || word(26) != 1 || word(28) != 24 || dword(30) != 0)
        return QImage();
    const bool topDown = height < 0;
    const int h = topDown ? -height : height, w = width;
    if (w <= 0 || h <= 0 || w > 32768 || h > 32768)
        return QImage();
    const qint64 stride = (qint64(w) * 3 + 3) / 4 * 4;
    if (offset < 14 + header || qint64(offset) + stride * h > data.size())
        return QImage();
    *target = std::max(w, h) <= maxSide ? QSize(w, h) : QSize(w, h).scaled(maxSide, maxSide, Qt::KeepAspectRatio);
    const int rw = w / std::max(1, w / std::max(1, target->width()));
    const int rh = h / std::max(1, h / std::max(1, target->height()));
    std::vector<int> columns(size_t(rw) + 1);
    for (int rx = 0; rx <= rw; ++rx)
        columns[size_t(rx)] = int(qint64(rx) * w / rw);
    QImage out(rw, rh, QImage::Format_RGB32);
    std::vector<quint32> sums(size_t(rw) * 3);
    for (int ry = 0; ry < rh; ++ry) {
        const int y0 = int(qint64(ry) * h / rh), y1 = int(qint64(ry + 1) * h / rh);
        std::fill(sums.begin(), sums.end(), 0u);
        for (int y = y0; y < y1; ++y) {
            const uchar* row = bytes + offset + stride * (topDown ? y : h - 1 - y);
            for (int rx = 0; rx < rw; ++rx) {
                quint32* sum = &sums[size_t(rx) * 3];
                const uchar* px = row + qint64(columns[size_t(rx)]) * 3;
                const uchar* const end = row + qint64(columns[size_t(rx) + 1]) * 3;
                for (; px < end; px += 3) {
                    sum[0] += px[0];
                    sum[1] += px[1];
                    sum[2] += px[2];
                }
            }
        }
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(ry));
        for (int rx = 0; rx < rw; ++rx) {
            const quint32 n = quint32(columns[size_t(rx) + 1] - columns[size_t(rx)]) * quint32(y1 - y0);
            const quint32* sum = &sums[size_t(rx) * 3];
            line[rx] = qRgb(int((sum[2] + n / 2) / n), int((sum[1] + n / 2) / n), int((sum[0] + n / 2) / n));
        }
    }
    return out;
}

QString jpegAddress(const QImage& image)
{
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    if (!image.convertToFormat(QImage::Format_RGB32).save(&buffer, "JPEG", 80))
        return QString();
    return QStringLiteral("data:image/jpeg;base64,") + QString::fromLatin1(jpeg.toBase64());
}

} // namespace

QString EscapeHtml(const QString& text)
{
    return text.toHtmlEscaped().replace(QLatin1Char('\''), QStringLiteral("&#39;"));
}

QString SharePhotoAddress(const QByteArray& stored, int maxSide)
{
    QSize target;
    QImage image = reducedBitmap(stored, maxSide, &target);
    if (!image.isNull()) {
        if (image.size() != target)
            image = image.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        return jpegAddress(image);
    }
    image = QImage::fromData(stored);
    if (image.isNull())
        return QString();
    // A transparent picture on white, as the card shows it; JPEG has no transparency.
    if (image.hasAlphaChannel()) {
        QImage flat(image.size(), QImage::Format_RGB32);
        flat.fill(Qt::white);
        flat.setDevicePixelRatio(image.devicePixelRatio());
        QImage src = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        for (int y = 0; y < src.height(); ++y)
            for (int x = 0; x < src.width(); ++x) {
                const QRgb p = src.pixel(x, y);
                const int a = qAlpha(p);
                flat.setPixel(x, y, qRgb(qRed(p) + 255 - a, qGreen(p) + 255 - a, qBlue(p) + 255 - a));
            }
        image = flat;
    }
    return jpegAddress(FitPicture(image, maxSide));
}

QByteArray BuildSharePage(const QByteArray& json, const QString& title)
{
    initSharePageResources();
    // Each marker is replaced once, in the frame's order, so that nothing put in is looked at again.
    const QByteArray frame = resource("page.html");
    const std::pair<QByteArray, QByteArray> parts[] = {
        {"@@TITLE@@", EscapeHtml(title).toUtf8()},
        {"@@STYLE@@", resource("page.css")},
        {"@@DATA@@", EscapeJsonForScript(json)},
        {"@@SCRIPT@@", resource("page.js")},
    };
    QByteArray page;
    page.reserve(frame.size() + json.size() + 65536);
    qsizetype from = 0;
    for (const auto& [marker, text] : parts) {
        const qsizetype at = frame.indexOf(marker, from);
        if (at < 0)
            continue;
        page += frame.mid(from, at - from);
        page += text;
        from = at + marker.size();
    }
    page += frame.mid(from);
    return page;
}
