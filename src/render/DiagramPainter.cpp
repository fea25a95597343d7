/*
 * Paints a DiagramLayout, styled by a DiagramPaintState, onto any QPainter, and decodes stored
 * photographs for it on several threads. paint() fills the clip with the background and takes the
 * boxes the layout reports for that clip. It draws all their connecting segments first, then each
 * box through paintBox, which draws the rectangle, photograph, collapse mark, fitted caption and
 * finally the border again. contentSize and drawnSize give exporters two extents: the panel
 * together with any box beyond it, or only the visible boxes plus a margin.
 */
#include "render/DiagramPainter.h"

#include "family/trees/BoxCaption.h"
#include "render/TextFit.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <thread>
#include <vector>

// Red sits in bits 0–7, green in 8–15 and blue in 16–23, so 0x0000FF is pure red; higher bits are
// ignored.
QColor ToQColor(StoredColor c) { return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)); }

StoredColor FromQColor(const QColor& c)
{
    return StoredColor(c.red()) | StoredColor(c.green()) << 8 | StoredColor(c.blue()) << 16;
}

QFont DiagramQFont(const DiagramFont& font, int points)
{
    QFont f(font.family);
    // Points become pixels at 96 per inch: 9 pt gives 12 px and 10 pt gives lround(13.33) = 13,
    // never below 1.
    f.setPixelSize(std::max(1, int(std::lround(points * 96.0 / 72.0))));
    f.setBold(font.bold);
    f.setItalic(font.italic);
    f.setUnderline(font.underline);
    f.setStrikeOut(font.strikeOut);
    return f;
}

namespace {

QImage decodePhoto(const QByteArray& bytes, QSize maxSize)
{
    QImage img;
    // Empty bytes and undecodable data both give a null image, which the caller reports as
    // unreadable.
    if (bytes.isEmpty() || !img.loadFromData(bytes) || img.isNull())
        return {};
    if (maxSize.isValid() && (img.width() > maxSize.width() || img.height() > maxSize.height())) {
        // Most of the way by dropping pixels, the last halving smoothly: nearly the quality of
        // a smooth scale at a fraction of its time.
        const QSize target = img.size().boundedTo(maxSize);
        // The fast step runs only when both sides exceed twice the target. For a 4000 × 3000 photo
        // and a 200 × 150 target, it drops to 400 × 300, then smooths to 200 × 150. boundedTo caps
        // each side on its own, so the aspect ratio may change.
        if (img.width() > 2 * target.width() && img.height() > 2 * target.height())
            img = img.scaled(target * 2, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        img = img.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    return img;
}

} // namespace

// Only non-empty entries are queued, as pointers into stored, which stays alive until the threads
// are joined; empty entries appear in neither result.
DiagramPhotos DecodeDiagramPhotos(const QHash<qint64, QByteArray>& stored, QSize maxSize)
{
    // Every processor decodes its share: a thousand photographs take seconds on one.
    std::vector<std::pair<qint64, const QByteArray*>> work;
    work.reserve(size_t(stored.size()));
    for (auto it = stored.begin(); it != stored.end(); ++it)
        if (!it.value().isEmpty())
            work.emplace_back(it.key(), &it.value());
    std::vector<QImage> images(work.size());
    // hardware_concurrency may report 0, which the clamp turns into 1 thread; at most 8 are used.
    // Thread t takes items t, t + threads and so on, so each image slot has a single writer and
    // needs no lock.
    const size_t threads = std::clamp<size_t>(std::thread::hardware_concurrency(), 1, 8);
    std::vector<std::thread> pool;
    for (size_t t = 0; t < threads && t < work.size(); ++t)
        pool.emplace_back([&, t] {
            for (size_t i = t; i < work.size(); i += threads)
                images[i] = decodePhoto(*work[i].second, maxSize);
        });
    for (std::thread& th : pool)
        th.join();
    DiagramPhotos out;
    for (size_t i = 0; i < work.size(); ++i) {
        if (images[i].isNull())
            out.unreadable << work[i].first;
        else
            out.images.insert(work[i].first, std::move(images[i]));
    }
    // Sorting gives the unreadable keys in key order, whatever the hash's iteration order.
    std::sort(out.unreadable.begin(), out.unreadable.end());
    return out;
}

QSize DiagramPainter::contentSize() const
{
    // Starting from the panel means the result is never smaller than the panel. Adding 1 to
    // right() and bottom() turns inclusive edges into a size measured from the origin.
    QRect all(QPoint(0, 0), m_layout.panelSize());
    for (int i = 0; i < int(m_layout.boxes().size()); ++i)
        if (m_layout.boxes()[size_t(i)].visible)
            all |= m_layout.boxRect(i);
    return QSize(all.right() + 1, all.bottom() + 1);
}

QSize DiagramPainter::drawnSize() const
{
    QRect all;
    for (int i = 0; i < int(m_layout.boxes().size()); ++i)
        if (m_layout.boxes()[size_t(i)].visible)
            all |= m_layout.boxRect(i);
    // With no visible box the result is 1 × 1, so exporters never ask for a zero-sized image.
    // Otherwise it is the extent from the origin plus a 10-pixel margin on the right and below.
    return all.isEmpty() ? QSize(1, 1) : QSize(all.right() + 1 + 10, all.bottom() + 1 + 10);
}

void DiagramPainter::paint(QPainter& painter, const QRect& clip) const
{
    painter.save();
    painter.fillRect(clip, m_state.background);
    // Segments of all shown boxes are gathered and drawn before any box, so boxes always cover the
    // lines.
    const std::vector<int> shown = m_layout.boxesIn(clip, m_state.current.lineWidth);
    const int lineWidth = m_state.current.lineWidth;
    // A line width of 0 draws no lines at all.
    if (lineWidth > 0) {
        QPen pen(ToQColor(m_state.current.lineColor), lineWidth);
        pen.setCapStyle(Qt::FlatCap);
        pen.setJoinStyle(Qt::MiterJoin);
        painter.setPen(pen);
        std::vector<DiagramSegment> segs;
        for (int i : shown)
            m_layout.segments(i, lineWidth, m_state.oddBarEnd, segs);
        for (const DiagramSegment& s : segs)
            painter.drawLine(s.from, s.to);
    }
    for (int i : shown)
        if (m_layout.boxRect(i).intersects(clip))
            paintBox(painter, i);
    painter.restore();
}

void DiagramPainter::paintBox(QPainter& painter, int index) const
{
    const DiagramBox& box = m_layout.boxes()[size_t(index)];
    const QRect r = m_layout.boxRect(index);
    const int W = r.width(), H = r.height();
    painter.save();
    painter.translate(r.topLeft());
    painter.setClipRect(QRect(0, 0, W, H), Qt::IntersectClip); // nothing spills out of a box
    painter.setRenderHint(QPainter::Antialiasing, false);
    // The rectangle: a one-pixel black border inside the box, its colour within.
    const QPen border(Qt::black, 1);
    painter.setPen(border);
    painter.setBrush(ToQColor(m_state.built.kindColor(box.kind)));
    // A one-pixel pen on a rectangle covers one extra column and row, so W - 1 and H - 1 keep the
    // border inside the box.
    painter.drawRect(QRect(0, 0, W - 1, H - 1));

    const QSize photo = m_layout.photoSize();
    const bool photos = m_layout.showPhotos();
    const bool centred = m_state.photoCentred;
    if (photos && m_state.photos) {
        const auto it = m_state.photos->images.constFind(box.key);
        if (it != m_state.photos->images.constEnd()) {
            // A centred photo sits 2 pixels below the top, horizontally centred; otherwise it sits
            // at the top-left corner. Either way it is stretched to photoSize.
            const QRect target = centred ? QRect((W - photo.width()) / 2, 2, photo.width(), photo.height())
                                         : QRect(0, 0, photo.width(), photo.height());
            painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
            painter.drawImage(target, *it);
        }
    }
    if (m_state.current.collapseMark && box.hasChildNodes()) {
        // The mark is drawn at the bottom centre around c: an outer frame, a horizontal bar inside
        // it, and, only for a box not expanded, a vertical stroke through both.
        const int c = W / 2;
        painter.setPen(QPen(Qt::black, 1));
        painter.setBrush(Qt::white);
        // Rectangles as left, top, right, bottom with right and bottom exclusive.
        auto mark = [&](int l, int t, int rr, int b) { painter.drawRect(QRect(QPoint(l, t), QPoint(rr - 1, b - 1))); };
        mark(c - 3, H - 5, c + 4, H);
        mark(c - 1, H - 3, c + 2, H - 2);
        if (!box.expanded)
            mark(c, H - 5, c + 1, H);
    }

    // The face and size of the build, the style and colour of now.
    DiagramFont style = m_state.current.font;
    style.family = m_state.built.font.family;
    const QFont font = DiagramQFont(style, m_layout.fontSize());
    painter.setFont(font);
    painter.setPen(ToQColor(m_state.current.font.color));
    painter.setBrush(Qt::NoBrush);
    const QFontMetrics fm(font);
    // L reserves a left photo's width plus one pixel; T moves the text below a centred photo.
    const int L = photos && !centred ? photo.width() + 1 : 0;
    const int T = m_state.current.topMargin + (photos && centred ? photo.height() + 1 : 0);
    const int pitch = 2 * m_layout.fontSize();
    const QStringList caption = CaptionLines(box.description);
    // Rows below the caption that still end inside the box take the rest of a long line.
    int rows = int(caption.size());
    // Rows are added while the next one still ends above the bottom border. With H = 60, T = 2,
    // pitch 16, font height 15 and a two-line caption, 2·16 + 4 + 15 = 51 ≤ 59 gives 3 rows, and
    // 67 stops there. pitch > 0 prevents an endless loop at font size 0.
    while (pitch > 0 && rows * pitch + T + 2 + fm.height() <= H - 1)
        ++rows;
    const QStringList lines = FitCaptionLines(caption, fm, W - L - 4, rows);
    for (int i = 0; i < lines.size(); ++i) {
        // Each line is centred in the width beside the photo. drawText takes a baseline, so the
        // ascent is added to the row's top.
        const int x = L + (W - L - fm.horizontalAdvance(lines[i])) / 2;
        const int y = i * pitch + T + 2;
        painter.drawText(x, y + fm.ascent(), lines[i]);
    }
    // The border again, above the photograph.
    painter.setPen(border);
    painter.drawRect(QRect(0, 0, W - 1, H - 1));
    painter.restore();
}
