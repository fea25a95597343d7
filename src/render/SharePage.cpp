// The page is put together from the files of share.qrc: the frame, the style and the script are
// written for this page and kept as they are; only the data and the title change.
#include "render/SharePage.h"

#include "family/share/ShareData.h"
#include "render/PhotoFile.h"

#include <QBuffer>
#include <QFile>
#include <QImage>

#include <utility>

static void initSharePageResources() { Q_INIT_RESOURCE(share); }

namespace {

QByteArray resource(const char* name)
{
    QFile f(QStringLiteral(":/share/") + QString::fromLatin1(name));
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}

} // namespace

QString EscapeHtml(const QString& text)
{
    return text.toHtmlEscaped().replace(QLatin1Char('\''), QStringLiteral("&#39;"));
}

QString SharePhotoAddress(const QByteArray& stored, int maxSide)
{
    QImage image = QImage::fromData(stored);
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
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    if (!FitPicture(image, maxSide).convertToFormat(QImage::Format_RGB32).save(&buffer, "JPEG", 80))
        return QString();
    return QStringLiteral("data:image/jpeg;base64,") + QString::fromLatin1(jpeg.toBase64());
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
