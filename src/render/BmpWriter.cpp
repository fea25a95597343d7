/*
 * Writes uncompressed, bottom-up BMP files at 1, 4, 8, 16 or 24 bits per pixel, using the BmpDepth
 * value as the bit count. The constructor checks the size, opens the file, writes the file header,
 * the info header and the palette, and then grows the file to its full size. writeRows converts a
 * strip of rows to indexed or 32-bit colour and seeks each row to its mirrored place, so strips
 * may arrive one after another. finish flushes and reports failures, and WriteBmp runs all three
 * steps for one whole image. Every failure is thrown as a Refusal with a message for the user.
 */
#include "render/BmpWriter.h"

#include "core/Refusal.h"

#include <QDir>
#include <QFileInfo>
#include <QtEndian>

namespace {

// Depths 16 and 24 get an empty palette, which makes the header's colour count 0.
QVector<QRgb> paletteFor(BmpDepth depth)
{
    QVector<QRgb> p;
    switch (depth) {
    case BmpDepth::Bits1:
        p << qRgb(0, 0, 0) << qRgb(255, 255, 255);
        break;
    case BmpDepth::Bits4:
        // The sixteen colours every display of old knew.
        for (QRgb c : {0x000000u, 0x800000u, 0x008000u, 0x808000u, 0x000080u, 0x800080u, 0x008080u, 0x808080u,
                       0xC0C0C0u, 0xFF0000u, 0x00FF00u, 0xFFFF00u, 0x0000FFu, 0xFF00FFu, 0x00FFFFu, 0xFFFFFFu})
            p << (0xFF000000u | c);
        break;
    case BmpDepth::Bits8:
        // A colour cube of 6 × 6 × 6 and the greys between.
        for (int r = 0; r < 6; ++r)
            for (int g = 0; g < 6; ++g)
                for (int b = 0; b < 6; ++b)
                    p << qRgb(r * 51, g * 51, b * 51);
        // After the 216 cube colours come 40 greys, from 8 in steps of 6 up to 242, which fill the
        // palette to 256.
        for (int i = 0; p.size() < 256; ++i)
            p << qRgb(8 + i * 6, 8 + i * 6, 8 + i * 6);
        break;
    default:
        break;
    }
    return p;
}

void put16(char* d, quint16 v) { qToLittleEndian(v, d); }
void put32(char* d, quint32 v) { qToLittleEndian(v, d); }

QString folderOf(const QString& path) { return QDir::toNativeSeparators(QFileInfo(path).absolutePath()); }

} // namespace

BmpDepth BmpDepthForFilterIndex(int formatIndex)
{
    // Filter indexes 1 to 4 give 1, 4, 8 and 16 bits; any other index, 0 included, gives 24.
    switch (formatIndex) {
    case 1:
        return BmpDepth::Bits1;
    case 2:
        return BmpDepth::Bits4;
    case 3:
        return BmpDepth::Bits8;
    case 4:
        return BmpDepth::Bits16;
    default:
        return BmpDepth::Bits24;
    }
}

qint64 BmpFileSize(int width, int height, BmpDepth depth)
{
    // Each row is padded to whole 32-bit words. For example, width 10 at 24 bits is 240 bits, (240
    // + 31) / 32 = 8 words, so 32 bytes per row; at height 5 the file is 54 + 160 = 214 bytes.
    const qint64 stride = ((qint64(width) * int(depth) + 31) / 32) * 4;
    const qint64 colours = int(depth) <= 8 ? (1LL << int(depth)) : 0;
    return 14 + 40 + colours * 4 + stride * height;
}

BmpStripWriter::BmpStripWriter(const QString& path, int width, int height, BmpDepth depth)
    : m_file(path), m_width(width), m_height(height), m_depth(depth)
{
    // An empty size is refused before the file is opened, so no file is created.
    if (width <= 0 || height <= 0)
        throw Refusal(QStringLiteral("Kaydedilecek resim boş."));
    const qint64 size = BmpFileSize(width, height, depth);
    // The file size is stored in a 32-bit header field, and this check keeps it within the limit.
    if (size > kMaxBmpFileSize)
        throw Refusal(QStringLiteral("Resim %1 x %2 nokta; bu büyüklükte bir BMP dosyası yazılamaz (en çok 4 GB). "
                                     "Şemayı küçültün ya da SVG veya PDF olarak kaydedin.")
                          .arg(width)
                          .arg(height));
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw Refusal(QStringLiteral("\"%1\" dosyası yazılamadı: %2 klasörüne yazma izni yok ya da klasör yok.")
                          .arg(QDir::toNativeSeparators(path), folderOf(path)));
    m_palette = paletteFor(depth);
    // Must stay equal to the stride in BmpFileSize, or the resized file and the row offsets would
    // disagree.
    m_stride = ((qint64(width) * int(depth) + 31) / 32) * 4;
    m_dataOffset = 14 + 40 + qint64(m_palette.size()) * 4;
    // The buffer starts zeroed, so the reserved fields and each palette entry's fourth byte stay
    // 0.
    QByteArray head(int(m_dataOffset), '\0');
    char* h = head.data();
    h[0] = 'B';
    h[1] = 'M';
    put32(h + 2, quint32(size));
    put32(h + 10, quint32(m_dataOffset));
    put32(h + 14, 40);
    put32(h + 18, quint32(width));
    // Rows are stored bottom-up, which is why writeRows writes image row 0 as the last row in the
    // file.
    put32(h + 22, quint32(height)); // positive: rows bottom-up
    put16(h + 26, 1);
    put16(h + 28, quint16(int(depth)));
    put32(h + 30, 0); // no compression; 16 bits are 5-5-5
    put32(h + 34, quint32(m_stride * height));
    put32(h + 38, 3780); // 96 dots per inch
    put32(h + 42, 3780);
    put32(h + 46, quint32(m_palette.size()));
    for (int i = 0; i < m_palette.size(); ++i) {
        char* e = h + 54 + i * 4;
        e[0] = char(qBlue(m_palette[i]));
        e[1] = char(qGreen(m_palette[i]));
        e[2] = char(qRed(m_palette[i]));
    }
    // Sizing the whole file up front lets writeRows seek to any row, whatever order the strips
    // come in.
    if (m_file.write(head) != head.size() || !m_file.resize(size))
        throw Refusal(QStringLiteral("\"%1\" dosyası yazılamadı: diskte yer kalmamış olabilir.")
                          .arg(QDir::toNativeSeparators(path)));
}

// For depths up to 8, palette indexes are packed from the high bit down. For example, at 4 bits
// pixel 3 has bit offset 12, so it goes into byte 1 with shift 8 − 4 − 4 = 0, the low nibble.
// Columns beyond the image width stay zero.
QByteArray BmpStripWriter::packRow(const QImage& img, int y) const
{
    QByteArray row(int(m_stride), '\0');
    uchar* out = reinterpret_cast<uchar*>(row.data());
    const int w = std::min(m_width, img.width());
    if (int(m_depth) <= 8) {
        const uchar* in = img.constScanLine(y);
        const int bits = int(m_depth);
        for (int x = 0; x < w; ++x) {
            const int bit = x * bits;
            out[bit / 8] |= uchar(in[x] << (8 - bits - bit % 8));
        }
    } else {
        const QRgb* in = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            const QRgb c = in[x];
            if (m_depth == BmpDepth::Bits24) {
                out[x * 3] = uchar(qBlue(c));
                out[x * 3 + 1] = uchar(qGreen(c));
                out[x * 3 + 2] = uchar(qRed(c));
            } else {
                // Keeps the top five bits of each channel, with red in bits 10–14 and the top bit
                // clear; white becomes 0x7FFF.
                const quint16 v = quint16((qRed(c) >> 3) << 10 | (qGreen(c) >> 3) << 5 | (qBlue(c) >> 3));
                qToLittleEndian(v, out + x * 2);
            }
        }
    }
    return row;
}

void BmpStripWriter::writeRows(const QImage& strip, int y0)
{
    // Indexed depths are mapped onto this writer's own palette with threshold dithering, which
    // gives each pixel a palette colour without spreading error to its neighbours; deeper depths
    // use 32-bit RGB.
    const QImage img = int(m_depth) <= 8
                           ? strip.convertToFormat(QImage::Format_Indexed8, m_palette, Qt::ThresholdDither)
                           : strip.convertToFormat(QImage::Format_RGB32);
    // y0 is the strip's first row within the whole image. Strip rows past the image height are
    // left out.
    for (int y = 0; y < img.height() && y0 + y < m_height; ++y) {
        const QByteArray row = packRow(img, y);
        // Rows are mirrored: with height 100 and y0 = 40, the strip's first row goes to file row
        // 59.
        if (!m_file.seek(m_dataOffset + qint64(m_height - 1 - (y0 + y)) * m_stride) || m_file.write(row) != row.size())
            throw Refusal(QStringLiteral("\"%1\" dosyası yazılamadı: diskte yer kalmamış olabilir.")
                              .arg(QDir::toNativeSeparators(m_file.fileName())));
    }
}

void BmpStripWriter::finish()
{
    // Flushing here surfaces write errors that buffering held back, before the file is closed.
    if (!m_file.flush() || m_file.error() != QFileDevice::NoError)
        throw Refusal(QStringLiteral("\"%1\" dosyası yazılamadı: diskte yer kalmamış olabilir.")
                          .arg(QDir::toNativeSeparators(m_file.fileName())));
    m_file.close();
}

void WriteBmp(const QString& path, const QImage& image, BmpDepth depth)
{
    BmpStripWriter w(path, image.width(), image.height(), depth);
    w.writeRows(image, 0);
    w.finish();
}
