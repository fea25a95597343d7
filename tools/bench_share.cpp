// Times the shared family page: writing it with tavrion-cli share, and opening and searching it
// in headless Chromium.
//
//   bench_share [persons] [photos] [large] [--rounds N] [--searches N] [--dir FOLDER] [--cli FILE]
//               [--chromium FILE]
//
// Two generated families in temporary embedded databases: persons (default 3000) with photos
// (default 300) of them holding a photograph of 1024x768 (the largest the program stores, kept as
// a bitmap), and large (default 100000, 0 to leave out) without photographs. For each: the
// whole write as a process (reading the database, photographs, data, page) and its parts timed in
// this process; the file's size; then the page opened in Chromium with the address asking it to
// time itself: from the start of the navigation to the first person laid out, and each search
// with its list shown. Chromium's whole run (start to exit, the page painted into a picture) is
// timed too, as a cross-check.
// --dir keeps the databases in the folder and uses them again on the next run with the same
// counts (making them takes minutes: 300 bitmaps of 2.3 MB). Goals: persons with photos under 15 MB, written within 3 s, opened within 2 s, search within
// 100 ms; large opened within 10 s, search within 300 ms.
#include "BenchArgs.h"
#include "BenchStats.h"
#include "FamilyGenerator.h"
#include "data/Schema.h"
#include "family/share/ShareData.h"
#include "familydb/share/ShareFamilyDb.h"
#include "familydb/trees/DiagramBuilders.h"
#include "fb/Firebird.h"
#include "render/PhotoFile.h"
#include "render/SharePage.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

#include <cstdio>
#include <exception>

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

const QStringList kParams = {u("user_name=SYSDBA"), u("password=x"), u("lc_ctype=WIN1254")};

double ms(const QElapsedTimer& t) { return double(t.nsecsElapsed()) / 1e6; }

QString option(const QStringList& args, const char* name, const QString& fallback)
{
    const int at = args.indexOf(u(name));
    return at > 0 && at + 1 < args.size() ? args[at + 1] : fallback;
}

// A photograph-like picture: gradients and grain, which a JPEG cannot make small for nothing.
QByteArray photoBitmap(int seed)
{
    QImage image(1024, 768, QImage::Format_RGB32);
    quint32 state = quint32(seed) * 2654435761u + 1u;
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            state = state * 1664525u + 1013904223u;
            const int grain = int(state >> 27) - 16;
            line[x] = qRgb(qBound(0, (x * 255 / 1024 + seed * 37) % 256 + grain, 255),
                           qBound(0, (y * 255 / 768 + seed * 11) % 256 + grain, 255),
                           qBound(0, ((x + y) * 255 / 1792) + grain, 255));
        }
    }
    QPainter painter(&image);
    painter.setBrush(QColor(90 + seed % 100, 70, 50));
    painter.drawEllipse(QPoint(512, 330), 180, 230);
    painter.end();
    return PictureBmpBytes(image);
}

struct Family {
    QString path;
    int persons = 0;
    int photos = 0;
};

Family makeFamily(const QString& path, int persons, int photos)
{
    createEmptyDatabase(path, kParams);
    fb::Database db;
    db.setDatabaseName(path);
    db.setParams(kParams);
    db.open();
    fb::Transaction tr(db);
    tr.start();
    const int written = GenerateFamily(db, tr, persons, 1);
    // Only the photographs asked for, all of the size the program keeps.
    fb::Statement clear(db, tr);
    clear.prepare(u("UPDATE KISI SET RESIM = NULL"));
    clear.execute();
    std::vector<qint64> keys;
    {
        fb::Statement st(db, tr);
        st.prepare(u("SELECT BLKISIKODU FROM KISI ORDER BY BLKISIKODU"));
        st.execute();
        while (st.fetch())
            keys.push_back(qint64(st.value(0).toDouble()));
        st.closeCursor();
    }
    std::vector<QByteArray> pictures;
    for (int i = 0; i < std::min(photos, 12); ++i)
        pictures.push_back(photoBitmap(i));
    fb::Statement put(db, tr);
    put.prepare(u("UPDATE KISI SET RESIM = ? WHERE BLKISIKODU = ?"));
    int placed = 0;
    for (int i = 0; i < photos && !keys.empty(); ++i) {
        put.setParam(0, pictures[size_t(i) % pictures.size()]);
        put.setParam(1, double(keys[size_t(i) * keys.size() / size_t(photos)]));
        put.execute();
        ++placed;
    }
    tr.commit();
    db.close();
    return {path, written, placed};
}

struct WriteFigures {
    double processMs = 0; // tavrion-cli share, start to exit
    double loadMs = 0, photoReadMs = 0, photosMs = 0, jsonMs = 0, pageMs = 0;
    qint64 bytes = 0;
};

WriteFigures timeWrite(const Family& f, const QString& cli, const QString& out, int rounds)
{
    WriteFigures w;
    std::vector<double> runs;
    for (int r = 0; r < rounds; ++r) {
        QElapsedTimer t;
        t.start();
        QProcess p;
        QStringList args{u("share"), out, u("--db"), f.path};
        if (f.photos > 0)
            args << u("--photos");
        p.start(cli, args);
        if (!p.waitForFinished(600000) || p.exitCode() != 0)
            throw std::runtime_error(("tavrion-cli share: " + p.readAllStandardError()).toStdString());
        runs.push_back(ms(t));
    }
    w.processMs = median(runs);
    w.bytes = QFileInfo(out).size();

    // The same steps in this process, each timed.
    fb::Database db;
    db.setDatabaseName(f.path);
    db.setParams(kParams);
    db.open();
    fb::Transaction tr(db);
    tr.start();
    QElapsedTimer t;
    t.start();
    ShareFamily family = LoadShareFamily(db, tr);
    w.loadMs = ms(t);
    t.restart();
    if (f.photos > 0) {
        const ShareOptions all;
        const QList<qint64> keys = ShareSelectedKeys(family, all);
        const QHash<qint64, QByteArray> stored = ReadPhotos(db, tr, std::vector<qint64>(keys.begin(), keys.end()));
        w.photoReadMs = ms(t);
        for (auto it = stored.begin(); it != stored.end(); ++it)
            family.photos.insert(it.key(), SharePhotoAddress(it.value()));
    }
    w.photosMs = ms(t);
    tr.commit();
    db.close();
    t.restart();
    ShareOptions options;
    options.sharedAt = QDateTime::currentDateTime();
    const QByteArray json = BuildShareJson(family, options, QDate::currentDate());
    w.jsonMs = ms(t);
    t.restart();
    const QByteArray page = BuildSharePage(json, u("Aile Ağacı"));
    w.pageMs = ms(t);
    return w;
}

struct BrowserFigures {
    double openMs = 0;     // navigation start to the first person laid out (median of rounds)
    double chromiumMs = 0; // Chromium from start to exit with the page painted (median)
    double searchMedianMs = 0, searchMaxMs = 0;
    bool ok = false;
};

BrowserFigures timeBrowser(const QString& chromium, const QString& page, const QString& profile, const QString& text,
                           int searches, int rounds)
{
    BrowserFigures b;
    std::vector<double> opens, walls, searchTimes;
    for (int r = 0; r < rounds; ++r) {
        const QString address = QUrl::fromLocalFile(page).toString() + u("#olc=") + QString::number(searches)
                                + u("&metin=") + QString::fromLatin1(QUrl::toPercentEncoding(text));
        QElapsedTimer t;
        t.start();
        QProcess p;
        p.start(chromium, {u("--headless"), u("--no-sandbox"), u("--disable-gpu"), u("--no-first-run"),
                           u("--user-data-dir=") + profile, u("--dump-dom"), address});
        if (!p.waitForFinished(600000))
            return b;
        const QString dom = QString::fromUtf8(p.readAllStandardOutput());
        static const QRegularExpression figures(u("<pre id=\"olcum\" hidden=\"\">([^<]*)</pre>"));
        const QRegularExpressionMatch m = figures.match(dom);
        if (!m.hasMatch()) {
            std::fprintf(stderr, "sayfa ölçüm yazmadı: %s\n", dom.left(300).toUtf8().constData());
            return b;
        }
        const QJsonObject o = QJsonDocument::fromJson(m.captured(1).toUtf8()).object();
        opens.push_back(o.value(u("acilis")).toDouble());
        for (const QJsonValue& v : o.value(u("arama")).toArray())
            searchTimes.push_back(v.toDouble());
        // The cross-check: Chromium from its start to its exit, with the page painted into a
        // picture. (The run above spends most of its time on a large page writing the document
        // out, which is not the page's doing.)
        QProcess shot;
        t.restart();
        shot.start(chromium, {u("--headless"), u("--no-sandbox"), u("--disable-gpu"), u("--no-first-run"),
                              u("--user-data-dir=") + profile, u("--window-size=800,600"),
                              u("--screenshot=") + profile + u("/sayfa.png"), QUrl::fromLocalFile(page).toString()});
        if (!shot.waitForFinished(600000) || !QFile::exists(profile + u("/sayfa.png")))
            return b;
        walls.push_back(ms(t));
        QFile::remove(profile + u("/sayfa.png"));
    }
    b.openMs = median(opens);
    b.chromiumMs = median(walls);
    b.searchMedianMs = median(searchTimes);
    b.searchMaxMs = maxOf(searchTimes);
    b.ok = !opens.empty();
    return b;
}

} // namespace

int main(int argc, char** argv)
{
    const char* usage =
        "bench_share [kişi] [fotoğraf] [büyük aile] [--rounds N] [--searches N] [--dir KLASÖR] [--cli DOSYA] "
        "[--chromium DOSYA]";
    if (const int code =
            CheckBenchArgs(argc, argv, usage, 3, {}, {"--rounds", "--searches", "--dir", "--cli", "--chromium"});
        code >= 0)
        return code;
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments();
    const int rounds = std::max(1, option(args, "--rounds", u("3")).toInt());
    const int searches = std::max(1, option(args, "--searches", u("20")).toInt());
    const QString cli = option(args, "--cli", u(TAVRION_CLI_PATH));
    const QString chromium = option(args, "--chromium", QStandardPaths::findExecutable(u("chromium")));
    QStringList plain;
    for (int i = 1; i < args.size(); ++i) {
        if (args[i].startsWith(u("--"))) {
            ++i;
            continue;
        }
        plain << args[i];
    }
    const int persons = plain.size() > 0 ? plain[0].toInt() : 3000;
    const int photos = plain.size() > 1 ? plain[1].toInt() : 300;
    const int large = plain.size() > 2 ? plain[2].toInt() : 100000;
    if (persons <= 1 || photos < 0 || photos > persons || large < 0) {
        std::fprintf(stderr, "kullanım: %s\n", usage);
        return 2;
    }
    if (chromium.isEmpty())
        std::fprintf(stderr, "chromium bulunamadı: yalnızca yazma ölçülecek\n");

    QTemporaryDir temporary;
    const QString kept = option(args, "--dir", QString());
    const QDir dir(kept.isEmpty() ? temporary.path() : kept);
    struct Case {
        const char* name;
        int persons, photos;
        double writeGoalMs, openGoalMs, searchGoalMs;
        qint64 sizeGoal;
    };
    std::vector<Case> cases{{"fotoğraflı", persons, photos, 3000, 2000, 100, 15'000'000}};
    if (large > 0)
        cases.push_back({"büyük", large, 0, 0, 10000, 300, 0});
    bool allMet = true;
    try {
        for (const Case& c : cases) {
            QElapsedTimer t;
            t.start();
            const QString db = dir.filePath(u("paylasim-%1-%2.fdb").arg(c.persons).arg(c.photos));
            const Family f = !kept.isEmpty() && QFile::exists(db) ? Family{db, c.persons, c.photos}
                                                                  : makeFamily(db, c.persons, c.photos);
            std::printf("\n== %s aile: %d kişi, %d fotoğraf (hazırlık %.1f s)\n", c.name, f.persons, f.photos,
                        ms(t) / 1000);
            std::fflush(stdout);
            const QString page = temporary.filePath(u(c.name) + u(".html"));
            const WriteFigures w = timeWrite(f, cli, page, rounds);
            std::printf("%-44s %10.0f ms%s\n", "yazma (tavrion-cli share, süreç)", w.processMs,
                        c.writeGoalMs > 0
                            ? (w.processMs <= c.writeGoalMs ? "  hedef 3000 ms: tuttu" : "  hedef 3000 ms: TUTMADI")
                            : "");
            std::printf("%-44s %10.0f ms\n", "  okuma (KISI, EVLILIK)", w.loadMs);
            std::printf("%-44s %10.0f ms\n", "  fotoğraflar (okuma, küçültme, JPEG)", w.photosMs);
            std::printf("%-44s %10.0f ms\n", "    bunun okuması", w.photoReadMs);
            std::printf("%-44s %10.0f ms\n", "  veri (JSON, yakınlık cümleleri)", w.jsonMs);
            std::printf("%-44s %10.0f ms\n", "  sayfa", w.pageMs);
            std::printf("%-44s %10.2f MB%s\n", "dosya", double(w.bytes) / 1e6,
                        c.sizeGoal > 0 ? (w.bytes < c.sizeGoal ? "  hedef 15 MB: tuttu" : "  hedef 15 MB: TUTMADI")
                                       : "");
            if (c.writeGoalMs > 0)
                allMet = allMet && w.processMs <= c.writeGoalMs;
            if (c.sizeGoal > 0)
                allMet = allMet && w.bytes < c.sizeGoal;
            if (chromium.isEmpty())
                continue;
            const QString profile = temporary.filePath(u("chromium-") + u(c.name));
            // A first run makes the browser's profile; not counted.
            timeBrowser(chromium, page, profile, u("x"), 1, 1);
            const struct {
                const char* label;
                const char* text;
            } queries[] = {{"çok bulan", "mehmet"}, {"iki kelime", "ali yıl"}, {"bulamayan", "qqzzx"}};
            for (const auto& q : queries) {
                const BrowserFigures b = timeBrowser(chromium, page, profile, u(q.text), searches, rounds);
                if (!b.ok) {
                    std::printf("tarayıcı ölçümü alınamadı\n");
                    allMet = false;
                    break;
                }
                if (&q == &queries[0]) {
                    const bool openMet = b.openMs <= c.openGoalMs;
                    std::printf("%-44s %10.0f ms  hedef %.0f ms: %s\n", "açılış (gezinme başı -> ilk kişi)", b.openMs,
                                c.openGoalMs, openMet ? "tuttu" : "TUTMADI");
                    std::printf("%-44s %10.0f ms\n", "  Chromium başlangıçtan çıkışa, görüntüyle", b.chromiumMs);
                    allMet = allMet && openMet;
                }
                const bool searchMet = b.searchMaxMs <= c.searchGoalMs;
                std::printf("%-44s %10.1f ms  (en çok %.1f ms) hedef %.0f ms: %s\n",
                            (u("arama \"") + u(q.text) + u("\" (") + u(q.label) + u(")")).toUtf8().constData(),
                            b.searchMedianMs, b.searchMaxMs, c.searchGoalMs, searchMet ? "tuttu" : "TUTMADI");
                allMet = allMet && searchMet;
            }
            std::fflush(stdout);
        }
    } catch (const fb::Error& e) {
        std::fprintf(stderr, "veritabanı hatası: %s\n", e.text().toUtf8().constData());
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "hata: %s\n", e.what());
        return 1;
    }
    std::printf("\n%s\n", allMet ? "hedefler tuttu" : "hedeflerden biri tutmadı");
    return allMet ? 0 : 1;
}
