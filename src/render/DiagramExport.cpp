/*
 * Turns a DiagramPainter's picture into files and printed pages. Raster output goes through
 * strip(), which renders a band of rows onto a white RGB32 image, with the painter shifted so that
 * panel coordinates land at the image's origin. BMP output feeds such bands to BmpStripWriter so
 * memory stays bounded, while PNG renders the whole picture as one band. SVG and PDF hand the same
 * paint call a vector device. Printing splits drawnSize() into tiles of one page's printable area
 * at 96 pixels per inch, and DiagramPageCount and PaintDiagramPages share that tiling so the count
 * matches the pages painted.
 */
#include "render/DiagramExport.h"

#include "core/Refusal.h"

#include <QDir>
#include <QFileInfo>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>

#include <cmath>

namespace {

// Paths in messages are shown with the platform's separators.
QString native(const QString& p) { return QDir::toNativeSeparators(p); }

// Shared failure for every format whose write could not be confirmed; being noreturn, it ends a
// failing branch.
[[noreturn]] void notWritten(const QString& path)
{
    throw Refusal(
        QStringLiteral("\"%1\" dosyası yazılamadı: klasöre yazma izni yok, klasör yok ya da diskte yer kalmamış.")
            .arg(native(path)));
}

// Renders rows y0.. of the picture into an image of the given width.
QImage strip(const DiagramPainter& painter, int width, int y0, int rows)
{
    // A null image means the allocation failed, for instance for a strip too large, and becomes a
    // Refusal instead of painting into nothing.
    QImage img(width, rows, QImage::Format_RGB32);
    if (img.isNull())
        throw Refusal(QStringLiteral("Resmin bir parçası için bellek ayrılamadı."));
    // A white ground first, so any pixel the painter leaves untouched is white rather than
    // uninitialised.
    img.fill(Qt::white);
    QPainter p(&img);
    // Shifting by -y0 puts panel row y0 on image row 0, while the clip passed to paint stays in
    // panel coordinates.
    p.translate(0, -y0);
    painter.paint(p, QRect(0, y0, width, rows));
    return img;
}

// A strip of at most this many pixels at a time.
constexpr qint64 kStripPixels = 8 * 1024 * 1024;

} // namespace

// For /out/tree.bmp and count 2 this gives /out/tree/tree001.bmp and /out/tree/tree002.bmp. The
// number is zero-padded to three digits and simply grows past 999. A count of 0 gives an empty
// list.
QStringList DiagramPieceNames(const QString& fileName, int count)
{
    const QFileInfo fi(fileName);
    const QString name = fi.fileName();
    const QString ext = fi.suffix().isEmpty() ? QString() : QLatin1Char('.') + fi.suffix();
    // Without a suffix the whole file name is the base; with one, the base is the text before the
    // first occurrence of the dot and suffix.
    const QString base = ext.isEmpty() ? name : name.left(name.indexOf(ext));
    const QString folder = fi.path() + QLatin1Char('/') + base + QLatin1Char('/');
    QStringList out;
    for (int i = 1; i <= count; ++i)
        out << folder + base + QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0')) + ext;
    return out;
}

// The whole file is created before any piece, so an unwritable path or an oversize picture is
// refused before a piece is written.
QStringList SaveDiagramBitmap(const DiagramPainter& painter, const QString& fileName, BmpDepth depth, QSize piece)
{
    const QSize content = painter.contentSize();
    // A zero or negative piece size would divide by zero in the column and row counts below.
    if (piece.width() <= 0 || piece.height() <= 0)
        throw Refusal(QStringLiteral("Parça şema boyutu geçersiz."));
    const int width = content.width(), height = content.height() + 30;
    // Check both sizes before writing anything.
    BmpFileSize(width, height, depth);
    BmpStripWriter whole(fileName, width, height, depth);

    // The pieces cover the boxes with their margin, not the empty room of a panel taller or wider
    // than the diagram; the whole picture stays the size of the panel.
    const QSize drawn = painter.drawnSize();
    // Ceiling division: a drawn width of 2500 with pieces of 1000 gives 3 columns, the last 500
    // wide.
    const int cols = (drawn.width() + piece.width() - 1) / piece.width();
    const int rows = (drawn.height() + piece.height() - 1) / piece.height();
    const QStringList names = DiagramPieceNames(fileName, cols * rows);
    // All pieces share one folder, so it is made once, from the first piece's path.
    if (!names.isEmpty() && !QDir().mkpath(QFileInfo(names.first()).path()))
        throw Refusal(QStringLiteral("\"%1\" klasörü oluşturulamadı.").arg(native(QFileInfo(names.first()).path())));
    int n = 0;
    for (int r = 0; r < rows; ++r) {
        const int y0 = r * piece.height();
        // Each piece is painted like strip(), but shifted in both axes by its top-left corner.
        const int h = std::min(piece.height(), drawn.height() - y0);
        for (int c = 0; c < cols; ++c) {
            const int x0 = c * piece.width();
            const int w = std::min(piece.width(), drawn.width() - x0);
            QImage img(w, h, QImage::Format_RGB32);
            img.fill(Qt::white);
            QPainter p(&img);
            p.translate(-x0, -y0);
            painter.paint(p, QRect(x0, y0, w, h));
            // Painting ends before WriteBmp reads the image.
            p.end();
            WriteBmp(names[n++], img, depth);
        }
    }
    // The whole picture in strips of bounded memory; its last 30 rows stay white.
    const int stripRows = int(std::max<qint64>(1, std::min<qint64>(height, kStripPixels / std::max(1, width))));
    for (int y0 = 0; y0 < height; y0 += stripRows)
        whole.writeRows(strip(painter, width, y0, std::min(stripRows, height - y0)), y0);
    // finish() is where a failed disk write surfaces, so it runs before the names are returned.
    whole.finish();
    return names;
}

// The suffix is compared in lower case, so .BMP and .bmp both work. Every branch sizes the output
// to drawnSize(), not to the panel.
void SaveDiagramFile(const DiagramPainter& painter, const QString& fileName)
{
    const QString ext = QFileInfo(fileName).suffix().toLower();
    const QSize size = painter.drawnSize();
    const QRect all(QPoint(0, 0), size);
    if (ext == QLatin1String("bmp")) {
        // The same bounded strips as the whole picture in SaveDiagramBitmap, at 24 bits.
        BmpStripWriter w(fileName, size.width(), size.height(), BmpDepth::Bits24);
        const int stripRows =
            int(std::max<qint64>(1, std::min<qint64>(size.height(), kStripPixels / std::max(1, size.width()))));
        for (int y0 = 0; y0 < size.height(); y0 += stripRows)
            w.writeRows(strip(painter, size.width(), y0, std::min(stripRows, size.height() - y0)), y0);
        w.finish();
        return;
    }
    if (ext == QLatin1String("png")) {
        // PNG is rendered as one image, so more than 256 × 1024 × 1024 pixels is refused up front:
        // 20000 × 15000 = 300 million fails. The product is taken in 64 bits so it cannot
        // overflow.
        if (qint64(size.width()) * size.height() > 256LL * 1024 * 1024)
            throw Refusal(QStringLiteral("Resim %1 x %2 nokta; bu büyüklükte bir PNG yazılamaz. Şemayı küçültün ya da "
                                         "SVG veya PDF olarak kaydedin.")
                              .arg(size.width())
                              .arg(size.height()));
        const QImage img = strip(painter, size.width(), 0, size.height());
        if (!img.save(fileName, "PNG"))
            notWritten(fileName);
        return;
    }
    if (ext == QLatin1String("svg")) {
        // The folder's writability is checked before drawing, and the file's existence afterwards.
        if (!QFileInfo(QFileInfo(fileName).path()).isWritable())
            notWritten(fileName);
        QSvgGenerator svg;
        svg.setFileName(fileName);
        svg.setSize(size);
        // The view box equals the pixel size, so one picture pixel is one SVG user unit.
        svg.setViewBox(all);
        svg.setResolution(96);
        svg.setTitle(QStringLiteral("Soy Ağacı"));
        QPainter p;
        if (!p.begin(&svg))
            notWritten(fileName);
        painter.paint(p, all);
        p.end();
        if (!QFileInfo::exists(fileName))
            notWritten(fileName);
        return;
    }
    if (ext == QLatin1String("pdf")) {
        QPdfWriter pdf(fileName);
        // One page of the picture's size; PDF pages end at 200 inches, beyond that the picture is
        // scaled down (it stays a vector drawing).
        const double inchesW = size.width() / 96.0, inchesH = size.height() / 96.0;
        const double scale = std::min(1.0, 200.0 / std::max(inchesW, inchesH));
        pdf.setResolution(96);
        // Zero margins make the page exactly the picture, with the painter's origin at the page
        // corner.
        pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
        pdf.setPageSize(
            QPageSize(QSizeF(inchesW * scale, inchesH * scale), QPageSize::Inch, QString(), QPageSize::ExactMatch));
        pdf.setTitle(QStringLiteral("Soy Ağacı"));
        QPainter p;
        if (!p.begin(&pdf))
            notWritten(fileName);
        p.scale(scale, scale);
        painter.paint(p, all);
        p.end();
        // A missing or empty file after end() counts as not written.
        if (!QFileInfo::exists(fileName) || QFileInfo(fileName).size() == 0)
            notWritten(fileName);
        return;
    }
    throw Refusal(QStringLiteral("\"%1\" için bilinen bir resim biçimi yok: .svg, .pdf, .png ya da .bmp olmalı.")
                      .arg(native(fileName)));
}

namespace {

// The part of the picture one page holds, in picture pixels (96 per inch).
QSize pageTile(const QPagedPaintDevice& device)
{
    // The printable area in millimetres becomes 96-dpi pixels: 190 × 277 mm gives 718 × 1046. Each
    // side is at least 1, because callers divide by it.
    const QRectF mm = device.pageLayout().paintRect(QPageLayout::Millimeter);
    return QSize(std::max(1, int(mm.width() / 25.4 * 96)), std::max(1, int(mm.height() / 25.4 * 96)));
}

} // namespace

int DiagramPageCount(const DiagramPainter& painter, const QPagedPaintDevice& device)
{
    const QSize tile = pageTile(device), size = painter.drawnSize();
    // Columns times rows, each found by ceiling division over the same tile that PaintDiagramPages
    // uses.
    return ((size.width() + tile.width() - 1) / tile.width()) * ((size.height() + tile.height() - 1) / tile.height());
}

void PaintDiagramPages(const DiagramPainter& painter, QPagedPaintDevice& device)
{
    const QSize tile = pageTile(device), size = painter.drawnSize();
    QPainter p;
    if (!p.begin(&device))
        throw Refusal(QStringLiteral("Yazıcı başlatılamadı."));
    // Scaling by logical dpi / 96 keeps the printout at screen size; a 600-dpi device scales by
    // 6.25.
    const double scale = device.logicalDpiX() / 96.0;
    bool first = true;
    for (int y0 = 0; y0 < size.height(); y0 += tile.height())
        for (int x0 = 0; x0 < size.width(); x0 += tile.width()) {
            // A new page is started only between tiles, since the device is already on its first
            // page after begin().
            if (!first)
                device.newPage();
            first = false;
            // save() and restore() keep one tile's scale, shift and clip from accumulating into
            // the next.
            p.save();
            p.scale(scale, scale);
            p.translate(-x0, -y0);
            const QRect part(x0, y0, std::min(tile.width(), size.width() - x0),
                             std::min(tile.height(), size.height() - y0));
            // The clip keeps a tile from drawing lines or boxes that belong to neighbouring pages.
            p.setClipRect(part);
            painter.paint(p, part);
            p.restore();
        }
    p.end();
}
