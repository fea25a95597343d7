// Times the tree panel's picture work without a database: laying out a diagram of many boxes, and
// painting one screen of it (1280 x 800) at several zooms and scroll positions, with and without
// photographs; prints medians and the peak memory.
//
//   bench_diagram_paint [boxes]
//
// boxes defaults to 10000: a family of four children per person, filled generation by generation.
#include "BenchArgs.h"
#include "BenchStats.h"
#include "family/trees/BoxCaption.h"
#include "family/trees/DiagramLayout.h"
#include "render/DiagramPainter.h"

#include "PeakMemory.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cstdio>
#include <deque>
#include <random>
#include <vector>

namespace {

double ms(const QElapsedTimer& t) { return double(t.nsecsElapsed()) / 1e6; }

// Builds the tree breadth first from a queue: each parent taken from the front gets up to four
// children pushed at the back, so 10000 boxes fill levels of 1, 4, 16, 64, 256, 1024 and 4096 and
// put the last 4539 on the next level.
TreeNodes makeTree(int boxes)
{
    TreeNodes tree;
    std::deque<TreeNode*> open;
    open.push_back(AddTreeChild(tree, nullptr,
                                QStringLiteral("Kök Kişi\r\n(Lakap)\r\nBaba\r\nAnne\r\nD.01.01.1900\r\n"), -1, 0, 1));
    // n counts the nodes made, the root being the first; the inner loop advances it, so the outer
    // loop has no step.
    for (int n = 1; n < boxes;) {
        TreeNode* parent = open.front();
        open.pop_front();
        for (int c = 0; c < 4 && n < boxes; ++c, ++n) {
            const QString caption = QStringLiteral("Kişi %1 Yıldız\r\n(Lakap)\r\nBaba %2\r\nAnne\r\nD.01.01.1950\r\n")
                                        .arg(n + 1)
                                        .arg(parent->stateIndex);
            // Siblings alternate 0 and 1 in the fifth argument, and n + 1 numbers the nodes 2, 3
            // and on after the root's 1.
            open.push_back(AddTreeChild(tree, parent, caption, -1, c % 2, n + 1));
        }
    }
    return tree;
}

// Painting one view at each of a few places over the picture.
double paintView(const DiagramPainter& painter, const QSize& view, int samples)
{
    const QSize content = painter.contentSize();
    // A fixed seed gives each call the same sequence of random numbers, run after run.
    std::mt19937 rng(7);
    QImage img(view, QImage::Format_RGB32);
    std::vector<double> t;
    for (int i = 0; i < samples; ++i) {
        // Views along the rows where the boxes are, as a user scrolls.
        const int x = content.width() > view.width() ? int(rng() % unsigned(content.width() - view.width())) : 0;
        // The view's top stays within the first 6000 pixels it can start at: for content 20000
        // high and a view of 800 it lies in 0 to 5999; content that fits the view gives 0.
        const int y = content.height() > view.height()
                          ? int(rng() % unsigned(std::min(content.height() - view.height(), 6000)))
                          : 0;
        QElapsedTimer timer;
        timer.start();
        // The image is made once, outside the timing; each sample paints over it, and the
        // translation maps the content rectangle at (x, y) onto the image's origin.
        QPainter p(&img);
        p.translate(-x, -y);
        painter.paint(p, QRect(QPoint(x, y), view));
        p.end();
        t.push_back(ms(timer));
    }
    return median(t);
}

} // namespace

int main(int argc, char** argv)
{
    if (const int code = CheckBenchArgs(argc, argv, "bench_diagram_paint [boxes]", 1); code >= 0)
        return code;
    // The offscreen platform lets the benchmark paint and use fonts without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int boxes = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10000;
    TreeNodes tree = makeTree(boxes);
    DiagramSettings settings;
    DiagramBuildParams params;
    params.boxWidth = settings.boxWidth;
    params.boxHeight = CaptionBoxHeight(settings.font.pointSize(), settings.panelCaptions, 0);
    params.fontSize = settings.font.pointSize();
    params.area = QSize(1280, 800);

    DiagramLayout layout;
    QElapsedTimer t;
    t.start();
    layout.build(tree, params);
    std::printf("%d kutu: yerleşim %.1f ms, resim %d x %d\n", boxes, ms(t), layout.panelSize().width(),
                layout.panelSize().height());
    std::vector<double> zoomTimes;
    // Three zoom changes, away from 100 and back, each timed as a new layout; the median of the
    // three is printed.
    for (int z : {200, 50, 100}) {
        QElapsedTimer zt;
        zt.start();
        layout.applyZoom(z);
        zoomTimes.push_back(ms(zt));
    }
    std::printf("yakınlaştırma (yeniden yerleşim): ortanca %.2f ms\n", median(zoomTimes));

    DiagramPaintState state;
    state.built = state.current = settings;
    // Each painter is made after applyZoom, so it paints the layout at that zoom; 41 views are
    // timed per zoom.
    for (int z : {10, 50, 100, 200, 1000}) {
        layout.applyZoom(z);
        const DiagramPainter painter(layout, state);
        std::printf("bir ekran (1280 x 800) çizimi, %%%d: ortanca %.2f ms\n", z,
                    paintView(painter, QSize(1280, 800), 41));
    }

    // peakKb gives kilobytes, divided here into MB; being a peak, it covers the layout and the
    // painting of every zoom so far.
    std::printf("en yüksek bellek, %d kutu çizildikten sonra (fotoğrafsız): %.1f MB\n", boxes, peakKb() / 1024.0);

    // Photographs on 1,000 boxes: decoding the stored bitmaps and painting with them; a
    // passport-sized scan and a large card photograph.
    for (const QSize faceSize : {QSize(240, 320), QSize(768, 1024)}) {
        TreeNodes small = makeTree(1000);
        DiagramBuildParams p = params;
        p.showPhotos = true;
        DiagramLayout l;
        l.build(small, p);
        QHash<qint64, QByteArray> stored;
        QImage face(faceSize, QImage::Format_RGB888);
        face.fill(Qt::darkCyan);
        QByteArray bmp;
        QBuffer buf(&bmp);
        buf.open(QIODevice::WriteOnly);
        face.save(&buf, "BMP");
        // Every box gets the same stored bytes, one BMP encoding of the plain-coloured face.
        for (const DiagramBox& b : l.boxes())
            stored.insert(b.key, bmp);
        QElapsedTimer pt;
        pt.start();
        DiagramPhotos photos = DecodeDiagramPhotos(stored, l.photoSize() * 3);
        const double decode = ms(pt);
        DiagramPaintState ps = state;
        // ps holds a pointer to photos, which is declared before painter and so outlives it within
        // this loop body.
        ps.photos = &photos;
        const DiagramPainter painter(l, ps);
        // The whole-area picture is capped at 40000 x 4000 pixels, so that timing covers at most
        // that much of the content; at four bytes a pixel the cap is 640 million bytes.
        QImage whole(painter.contentSize().boundedTo(QSize(40000, 4000)), QImage::Format_RGB32);
        QElapsedTimer wt;
        wt.start();
        QPainter wp(&whole);
        painter.paint(wp, QRect(QPoint(0, 0), whole.size()));
        wp.end();
        std::printf(
            "fotoğraflı 1000 kutu (%d x %d BMP): çözme %.0f ms, bir ekran çizimi ortanca %.2f ms, %d x %d alanın "
            "tamamı %.0f ms\n",
            faceSize.width(), faceSize.height(), decode, paintView(painter, QSize(1280, 800), 21), whole.width(),
            whole.height(), ms(wt));
    }
    // This last peak also covers the photograph decoding and the whole-area pictures.
    std::printf("en yüksek bellek: %.1f MB\n", peakKb() / 1024.0);
    return 0;
}
