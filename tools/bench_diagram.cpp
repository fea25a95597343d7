// Times the three diagram trees, built with the per-person walk as first written and with the fast
// builders, and the reading of the photographs, on a generated database: embedded, and through
// the local server on 127.0.0.1 when it answers (the administrator password from
// TAVRION_FB_ADMIN_PASSWORD or build/fb-admin.env).
//
//   bench_diagram [generated persons] [descendants] [ancestor generations] [photos]
//
// Defaults: 20000 generated persons (GenerateFamily), a wide family of 10000 descendants (three
// children per couple, every child married), a full ancestor tree of 15 generations, 1000
// photographs of 120 x 150 pixels. The by-spouse diagram is drawn for the wide family; its walk
// (one statement per person that reads the whole table) only for a small family of 300
// descendants.
// Prints build times (and node counts) of walk and fast path, and the peak memory. Environment:
// BENCH_NO_WALK=1 skips the walks (the by-spouse walk costs minutes here), BENCH_RUNS the runs
// per fast build (the shortest is printed), BENCH_TEMPLATE the caption template.
#include "BenchArgs.h"
#include "family/trees/BoxCaption.h"
#include "familydb/trees/DiagramBuilders.h"
#include "DiagramWalks.h"
#include "data/Schema.h"
#include "fb/Firebird.h"
#include "DiagramFamilies.h"
#include "FamilyGenerator.h"
#include "PeakMemory.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTcpSocket>
#include <QUuid>

#include <sys/stat.h>

#include <cstdio>
#include <functional>

namespace {

// The default caption template; BENCH_TEMPLATE replaces it.
QString kTemplate = QStringLiteral("[ADI_SOYADI]|[LAKAP]|[BABA_AD]|[ANNE_AD]|[DOG_TAR]|[OL_TAR]");
// Each build runs this many times (BENCH_RUNS, default 3); the shortest time is printed.
int kRuns = 3;

QStringList embeddedParams()
{
    return {QStringLiteral("user_name=SYSDBA"), QStringLiteral("password=x"), QStringLiteral("lc_ctype=WIN1254")};
}

QString adminPassword()
{
    const QString env = qEnvironmentVariable("TAVRION_FB_ADMIN_PASSWORD");
    if (!env.isEmpty())
        return env;
    for (const QString& path :
         {QStringLiteral("build/fb-admin.env"), QCoreApplication::applicationDirPath() + "/fb-admin.env"}) {
        QFile f(path);
        if (f.open(QIODevice::ReadOnly))
            for (const QByteArray& line : f.readAll().split('\n'))
                if (line.startsWith("TAVRION_FB_ADMIN_PASSWORD="))
                    return QString::fromUtf8(line.mid(26)).trimmed();
    }
    return {};
}

bool serverAvailable()
{
    QTcpSocket s;
    s.connectToHost(QStringLiteral("127.0.0.1"), 3050);
    return s.waitForConnected(2000);
}

struct Timed {
    double ms = 0;
    int nodes = 0;
};

Timed timeTree(const std::function<TreeNodes()>& build, int runs)
{
    Timed r;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        const TreeNodes tree = build();
        const double ms = double(t.nsecsElapsed()) / 1e6;
        if (i == 0 || ms < r.ms)
            r.ms = ms;
        r.nodes = int(tree.preOrder().size());
    }
    return r;
}

struct Roots {
    qint64 wide = 0, smallWide = 0, ancestors = 0, photoFirst = 0;
    int photos = 0;
};

void runAll(fb::Database& db, const Roots& roots, const char* where, bool walks)
{
    fb::Transaction tr(db);
    tr.start();
    using Builder = TreeNodes (*)(fb::Database&, fb::Transaction&, qint64, const DiagramBuildOptions&);
    struct Case {
        const char* name;
        Builder walk, fast;
        qint64 root;
        bool g1;
        bool walk_ = true; // the by-spouse walk reads the whole table per person: only the small family
    };
    const Case cases[] = {
        {"alt kuşak (G1 kapalı)", WalkDescendantTree, BuildDescendantTree, roots.wide, false},
        {"alt kuşak (G1 açık)", WalkDescendantTree, BuildDescendantTree, roots.wide, true},
        {"üst kuşak", WalkAncestorTree, BuildAncestorTree, roots.ancestors, false},
        {"eşten alt kuşak (G1 kapalı)", WalkSpouseTree, BuildSpouseTree, roots.wide, false, false},
        {"eşten alt kuşak (G1 açık)", WalkSpouseTree, BuildSpouseTree, roots.wide, true, false},
        {"eşten, küçük aile (G1 kapalı)", WalkSpouseTree, BuildSpouseTree, roots.smallWide, false},
    };
    std::printf("== %s\n", where);
    // One untimed build so both paths meet the same warm cache.
    BuildDescendantTree(db, tr, roots.wide, {false, kTemplate});
    for (const Case& c : cases) {
        const DiagramBuildOptions o{c.g1, kTemplate};
        const Timed fast = timeTree([&] { return c.fast(db, tr, c.root, o); }, kRuns);
        std::printf("  %-30s hızlı: %8.1f ms, %6d düğüm", c.name, fast.ms, fast.nodes);
        if (walks && c.walk_) {
            const Timed walk = timeTree([&] { return c.walk(db, tr, c.root, o); }, 1);
            std::printf("   yürüyüş: %9.1f ms, %6d düğüm", walk.ms, walk.nodes);
        }
        std::printf("\n");
        std::fflush(stdout);
    }
    std::vector<qint64> keys;
    for (int i = 0; i < roots.photos; ++i)
        keys.push_back(roots.photoFirst + i);
    QElapsedTimer t;
    double best = 0;
    QHash<qint64, QByteArray> photos;
    for (int i = 0; i < kRuns; ++i) {
        t.start();
        photos = ReadPhotos(db, tr, keys);
        const double ms = double(t.nsecsElapsed()) / 1e6;
        if (i == 0 || ms < best)
            best = ms;
    }
    qint64 bytes = 0;
    for (const QByteArray& p : photos)
        bytes += p.size();
    std::printf("  %-30s %8.1f ms, %d resim, %lld bayt\n", "resimler (ReadPhotos)", best, int(photos.size()),
                (long long)bytes);
    // The first way for comparison: one statement per box.
    t.restart();
    int one = 0;
    for (qint64 k : keys) {
        fb::Statement st(db, tr);
        st.prepare(QStringLiteral("SELECT RESIM FROM KISI WHERE BLKISIKODU=%1").arg(k));
        st.execute();
        if (st.fetch() && !st.isNull(0)) {
            (void)st.value(0);
            ++one;
        }
    }
    std::printf("  %-30s %8.1f ms, %d resim\n", "resimler (kutu başına sorgu)", double(t.nsecsElapsed()) / 1e6, one);
    tr.commit();
}

} // namespace

// BENCH_CAPTION_MICRO=1: the cost of one caption, alone.
class FakeRow : public CaptionRow {
public:
    bool hasField(const QString& name) const override { return m_v.contains(name); }
    QVariant value(const QString& name) const override { return m_v.value(name); }
    QHash<QString, QVariant> m_v{{QStringLiteral("ADI_SOYADI"), QStringLiteral("Mehmet Yılmaz")},
                                 {QStringLiteral("LAKAP"), QVariant()},
                                 {QStringLiteral("BABA_AD"), QStringLiteral("Ali")},
                                 {QStringLiteral("ANNE_AD"), QStringLiteral("Ayşe")},
                                 {QStringLiteral("DOG_TAR"), QDate(1950, 3, 4)},
                                 {QStringLiteral("OL_TAR"), QVariant()}};
};

int main(int argc, char** argv)
{
    if (const int code = CheckBenchArgs(
            argc, argv, "bench_diagram [generated persons] [descendants] [ancestor generations] [photos]", 4);
        code >= 0)
        return code;
    QCoreApplication app(argc, argv);
    if (qEnvironmentVariableIsSet("BENCH_CAPTION_MICRO")) {
        FakeRow row;
        QElapsedTimer t;
        t.start();
        int len = 0;
        for (int i = 0; i < 100000; ++i)
            len += int(BuildBoxCaption(kTemplate, row).size());
        std::printf("BuildBoxCaption: %.2f µs (%d)\n", double(t.nsecsElapsed()) / 1e3 / 100000, len);
        t.restart();
        for (int i = 0; i < 100000; ++i)
            len += int(CaptionFieldText(row, QStringLiteral("DOG_TAR")).size());
        std::printf("CaptionFieldText(DOG_TAR): %.2f µs (%d)\n", double(t.nsecsElapsed()) / 1e3 / 100000, len);
        return 0;
    }
    const QStringList args = app.arguments();
    const int generated = args.size() > 1 ? args[1].toInt() : 20000;
    const int descendants = args.size() > 2 ? args[2].toInt() : 10000;
    const int ancestorGenerations = args.size() > 3 ? args[3].toInt() : 15;
    const int photoCount = args.size() > 4 ? args[4].toInt() : 1000;
    const bool walks = qEnvironmentVariable("BENCH_NO_WALK").isEmpty();
    if (qEnvironmentVariableIsSet("BENCH_TEMPLATE"))
        kTemplate = qEnvironmentVariable("BENCH_TEMPLATE");
    if (qEnvironmentVariableIntValue("BENCH_RUNS") > 0)
        kRuns = qEnvironmentVariableIntValue("BENCH_RUNS");
    // A folder the server (user firebird) can read and write.
    const QString dir =
        QDir::tempPath() + QStringLiteral("/tavrion-bench-") + QUuid::createUuid().toString(QUuid::Id128).left(12);
    QDir().mkpath(dir);
    ::chmod(QFile::encodeName(dir).constData(), 01777);
    const QString path = dir + QStringLiteral("/DIAGRAM.FDB");
    int rc = 0;
    try {
        QElapsedTimer t;
        t.start();
        createEmptyDatabase(path, embeddedParams());
        ::chmod(QFile::encodeName(path).constData(), 0666);
        Roots roots;
        {
            fb::Database db;
            db.setDatabaseName(path);
            db.setParams(embeddedParams());
            db.open();
            fb::Transaction tr(db);
            tr.start();
            if (generated > 0)
                GenerateFamily(db, tr, generated, 1);
            const WrittenFamily wide = WriteWideFamily(db, tr, 20, 3, descendants);
            const WrittenFamily anc = WriteAncestorTree(db, tr, ancestorGenerations);
            const WrittenFamily small = WriteWideFamily(db, tr, 20, 3, 300);
            roots.smallWide = small.root;
            roots.wide = wide.root;
            roots.ancestors = anc.root;
            roots.photoFirst = wide.root;
            roots.photos = photoCount;
            WritePhotos(db, tr, wide.root, photoCount, 120, 150);
            tr.commit();
            db.close();
            std::printf(
                "veritabanı: %d üretilmiş kişi, geniş aile %d kişi (%d torun), ata ağacı %d kişi, %d resim: %lld ms\n",
                generated, wide.persons, descendants, anc.persons, photoCount, (long long)t.elapsed());
        }
        {
            fb::Database db;
            db.setDatabaseName(path);
            db.setParams(embeddedParams());
            db.open();
            runAll(db, roots, "gömülü (embedded)", walks);
            db.close();
        }
        const QString pw = adminPassword();
        if (serverAvailable() && !pw.isEmpty()) {
            fb::Database db;
            db.setDatabaseName(QStringLiteral("127.0.0.1:") + path);
            db.setParams({QStringLiteral("user_name=SYSDBA"), QStringLiteral("password=") + pw,
                          QStringLiteral("lc_ctype=WIN1254")});
            db.open();
            runAll(db, roots, "yerel sunucu (127.0.0.1)", walks);
            db.close();
        } else {
            std::printf("== yerel sunucu yok (127.0.0.1:3050 ya da parola bulunamadı)\n");
        }
        std::printf("en yüksek bellek: %ld kB\n", peakKb());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "Hata: %s\n", e.what());
        rc = 1;
    }
    QDir(dir).removeRecursively();
    return rc;
}
