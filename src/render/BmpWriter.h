#pragma once
// Windows bitmap files of 1, 4, 8, 16 and 24 bits per pixel, written in horizontal strips so
// that a picture larger than memory can still be written.
#include <QFile>
#include <QImage>
#include <QString>
#include <QVector>

enum class BmpDepth { Bits1 = 1, Bits4 = 4, Bits8 = 8, Bits16 = 16, Bits24 = 24 };

// The save dialog's filter index: 1 → 1 bit, 2 → 4, 3 → 8, 4 → 16, any other → 24.
BmpDepth BmpDepthForFilterIndex(int formatIndex);
// Bytes of the whole file; refuse pictures above what the format's size fields can hold.
qint64 BmpFileSize(int width, int height, BmpDepth depth);
inline constexpr qint64 kMaxBmpFileSize = 0xFFFFFFFFLL;

class BmpStripWriter {
public:
    // Throws Refusal with a Turkish message when the file cannot be created or the picture is
    // too large for the format.
    BmpStripWriter(const QString& path, int width, int height, BmpDepth depth);
    // Rows y0 .. y0 + strip.height() - 1 of the picture, in any order.
    void writeRows(const QImage& strip, int y0);
    // Flushes and closes; throws Refusal when the disk refused a write.
    void finish();

private:
    QByteArray packRow(const QImage& indexedOrRgb, int y) const;
    QFile m_file;
    int m_width, m_height;
    BmpDepth m_depth;
    qint64 m_stride, m_dataOffset;
    QVector<QRgb> m_palette;
};

// One small picture written whole (the pieces of a saved diagram).
void WriteBmp(const QString& path, const QImage& image, BmpDepth depth);
