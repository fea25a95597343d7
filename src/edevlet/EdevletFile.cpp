/*
 * Sends a saved report file to the PDF, HTML or plain-text reader, after checks that turn a
 * missing, unopenable, oversized or empty file into an EdevletReadError with a Turkish message.
 * The kind is chosen first by the PDF signature or a .pdf ending, then by HTML markers in the
 * lower-cased first 4096 bytes or an .html/.htm ending; anything else is decoded as text for
 * ParseEdevletText.
 */
#include "edevlet/EdevletFile.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace {
// A report of a large family is some hundred kilobytes; much more is something else.
constexpr qint64 kMaxBytes = qint64(64) << 20;
} // namespace

EdevletReport ReadEdevletFile(const QString& path)
{
    QFile f(path);
    if (!QFileInfo(path).isFile())
        throw EdevletReadError{QStringLiteral("Dosya bulunamadı: ") + path};
    if (!f.open(QIODevice::ReadOnly))
        throw EdevletReadError{QStringLiteral("Dosya açılamadı: %1\n%2").arg(path, f.errorString())};
    // The size is checked before readAll, so a file over 64 MB (64 << 20 bytes) is never loaded;
    // shifting right by 20 gives the size in whole megabytes for the message.
    if (f.size() > kMaxBytes)
        throw EdevletReadError{
            QStringLiteral("Dosya çok büyük (%1 MB); bir soy belgesi bu kadar büyük olmaz.").arg(f.size() >> 20)};
    const QByteArray bytes = f.readAll();
    if (bytes.isEmpty())
        throw EdevletReadError{QStringLiteral("Dosya boş: ") + path};
    // By content first: a PDF saved with another ending is still a PDF.
    if (bytes.startsWith("%PDF") || path.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        return ReadEdevletPdf(bytes);
    const QByteArray head = bytes.left(4096).toLower();
    if (head.contains("<html") || head.contains("<!doctype") || head.contains("<table")
        || path.endsWith(QLatin1String(".html"), Qt::CaseInsensitive)
        || path.endsWith(QLatin1String(".htm"), Qt::CaseInsensitive))
        return ReadEdevletHtml(bytes);
    // The encoding is taken from the data's start, such as a byte-order mark, and is UTF-8 when
    // none is found; an invalid sequence stops the read here instead of passing damaged text on.
    QStringDecoder decoder(QStringConverter::encodingForData(bytes).value_or(QStringConverter::Utf8));
    const QString text = decoder.decode(bytes);
    if (decoder.hasError())
        throw EdevletReadError{QStringLiteral("Metin dosyası UTF-8 değil; tabloyu tarayıcıdan yeniden kopyalayıp "
                                              "UTF-8 olarak kaydedin.")};
    return ParseEdevletText(text);
}
