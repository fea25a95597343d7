// Times a data grid over a large person list: the first screen of rows, the jump to the last
// row (Ctrl+End, which moves the dataset to its last row), scrolling to the end with the scroll
// bar, and the process's memory before and after; then the dataset alone for comparison. Each
// of the three runs in a child process of its own.
//
//   bench_grid [rows] [--keep] [--db FILE]
//
// rows defaults to 100000. --db reuses a database a run with --keep left (rows must match). The database is an embedded one of the program's own structure in a
// temporary folder, filled by a child process so that its memory does not count here. The grid
// runs on the offscreen platform unless QT_QPA_PLATFORM says otherwise.
#include "BenchArgs.h"
#include "controls/DataGrid.h"
#include "data/Dataset.h"
#include "data/Schema.h"
#include "fb/Firebird.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QProcess>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QUuid>
#include <QVBoxLayout>

#include <cstdio>
#include <ctime>

namespace {

// Connection parameters used by the fill child, every phase child and database creation alike.
const QStringList kParams{QStringLiteral("user_name=SYSDBA"), QStringLiteral("password=x"),
                          QStringLiteral("lc_ctype=WIN1254")};

// VmHWM and VmRSS of this process in MiB.
struct Memory {
    // Both values are in MiB; they stay zero when the status file cannot be read.
    double hwm = 0, rss = 0;
};

// Reads the Linux /proc/self/status file, where VmHWM is the peak resident size and VmRSS the
// current one, both in kB. A line "VmHWM: 204800 kB" gives hwm 200.0.
Memory memory()
{
    Memory m;
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return m;
    // simplified() collapses the runs of tabs and spaces, so split(' ') yields the name, the
    // number and the unit.
    for (const QByteArray& line : f.readAll().split('\n')) {
        const QList<QByteArray> parts = line.simplified().split(' ');
        // Every other status line is ignored. The ternary picks which field the value goes to.
        if (parts.size() >= 2 && (parts[0] == "VmHWM:" || parts[0] == "VmRSS:"))
            (parts[0] == "VmHWM:" ? m.hwm : m.rss) = parts[1].toDouble() / 1024.0;
    }
    return m;
}

void printMemory(const char* when)
{
    const Memory m = memory();
    std::printf("  memory %-34s VmHWM %7.1f MiB  VmRSS %7.1f MiB\n", when, m.hwm, m.rss);
}

// Person rows of the program's KISI table, all 45 columns, about as full as a real family's.
class RowMaker {
public:
    // Returns the 45 values in KISI's column order, because the INSERT in fill() binds them by
    // position. With the fixed generator seed, each run produces the same rows.
    QVariantList row(int i)
    {
        // bounded(2) yields 0 or 1, so about half the rows are women.
        const bool woman = rng.bounded(2) == 1;
        const QString il = pick(iller), soyad = pick(soyadlar);
        // The birth date is a random offset of up to 44,999 days from the base date.
        const QDate dog = QDate(1900, 1, 1).addDays(rng.bounded(45000));
        // Leaves the value null one time in four, when bounded(4) returns 0.
        auto maybe = [&](const QVariant& v) { return rng.bounded(4) == 0 ? QVariant() : v; };
        // bounded(100000000, 999999999) always has nine digits, so each phone number has 11
        // characters with the prefix.
        auto phone = [&] { return QStringLiteral("05%1").arg(rng.bounded(100000000, 999999999)); };
        // From row 3 on, the parent key lies in 1..i-1, since bounded excludes its upper end, so
        // it always names a row already inserted. Rows 1 and 2 get null. The same value fills both
        // parent columns.
        const QVariant parent = i > 2 ? QVariant(double(rng.bounded(1, i))) : QVariant();
        return {double(i),
                QStringLiteral("K%1").arg(i, 6, 10, QLatin1Char('0')),
                soyad + QStringLiteral("giller"),
                QVariant(),
                QVariant(),
                maybe(QStringLiteral("ÖZ-%1").arg(rng.bounded(100))),
                QVariant(),
                QDate(2010, 1, 1).addDays(rng.bounded(5000)),
                woman ? pick(kadin) : pick(erkek),
                soyad,
                parent,
                parent,
                maybe(0.0),
                woman ? QStringLiteral("1") : QStringLiteral("0"),
                dog,
                QVariant(),
                pick(iller),
                QStringLiteral("Evli"),
                woman ? QVariant() : QVariant(QStringLiteral("Yaptı")),
                QStringLiteral("Cumhuriyet Cad. No:%1 Daire:%2 Çankaya/%3")
                    .arg(rng.bounded(1, 200))
                    .arg(rng.bounded(1, 30))
                    .arg(il),
                il,
                QStringLiteral("Merkez"),
                maybe(QStringLiteral("03124567890")),
                QVariant(),
                phone(),
                maybe(phone()),
                QVariant(),
                maybe(QStringLiteral("Ailenin büyüğü; bayramlarda herkesi bir araya getirir.")),
                QStringLiteral("Lise"),
                maybe(QStringLiteral("%1 Anadolu Lisesi").arg(il)),
                il,
                QStringLiteral("Merkez"),
                maybe(QStringLiteral("Okul birincisi")),
                maybe(QStringLiteral("%1 İnşaat Ticaret Ltd. Şti.").arg(soyad)),
                maybe(QStringLiteral("03124567890")),
                QVariant(),
                maybe(QStringLiteral("Organize Sanayi Bölgesi %1. Cadde %2").arg(rng.bounded(1, 30)).arg(il)),
                il,
                QStringLiteral("Merkez"),
                maybe(QStringLiteral("Yüksek tansiyon")),
                QVariant(),
                QVariant(),
                QStringLiteral("YETKILI"),
                maybe(QStringLiteral("AYSE")),
                maybe(QStringLiteral("Hafız"))};
    }

private:
    // Draws a uniform index below the list's size, so any element can come out.
    QString pick(const QStringList& l) { return l[int(rng.bounded(int(l.size())))]; }
    QRandomGenerator rng{1071};
    const QStringList erkek{"Ahmet",   "Mehmet", "Mustafa", "Ali",   "Hüseyin",
                            "İbrahim", "Ömer",   "Çağrı",   "Şükrü", "Ümit"};
    const QStringList kadin{"Ayşe", "Fatma", "Emine", "Zeynep", "Elif", "Şerife", "Gülşen", "Özlem", "Çiğdem", "Işıl"};
    const QStringList soyadlar{"Yılmaz", "Kaya",   "Demir", "Şahin", "Çelik",
                               "Yıldız", "Öztürk", "Aydın", "Doğan", "Ağaoğlu"};
    const QStringList iller{"Ankara",     "İstanbul", "İzmir",     "Bursa", "Çorum",
                            "Diyarbakır", "Muğla",    "Şanlıurfa", "Iğdır"};
};

// Runs in the --fill child, so the insert work and its memory stay out of the measured processes.
// The return value becomes the child's exit code; an fb::Error is turned into 1 in main.
int fill(const QString& file, int rows)
{
    createEmptyDatabase(file, kParams);
    fb::Database db;
    db.setDatabaseName(file);
    db.setParams(kParams);
    db.open();
    fb::Transaction tr(db);
    fb::Statement st(db, tr);
    QStringList marks;
    // Forty-five markers, matching the number of values row() returns.
    for (int i = 0; i < 45; ++i)
        marks << QStringLiteral("?");
    st.prepare(QStringLiteral("INSERT INTO KISI VALUES (%1)").arg(marks.join(QLatin1Char(','))));
    RowMaker maker;
    for (int i = 1; i <= rows; ++i) {
        const QVariantList values = maker.row(i);
        for (int c = 0; c < int(values.size()); ++c)
            st.setParam(c, values[c]);
        st.execute();
        // Committing with retain every 20,000 rows keeps the transaction open. For 100,000 rows
        // that happens at 20,000, 40,000 and so on, before the final commit.
        if (i % 20000 == 0)
            tr.commitRetaining();
    }
    tr.commit();
    db.close();
    return 0;
}

// Three passes of event processing, so events posted while earlier ones are handled also get their
// turn.
void settle()
{
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

// One grid on a 1024 x 700 form over SELECT * FROM KISI, as a list screen shows it.
struct Screen {
    // Members are destroyed in reverse order: form, and with it its child grid, goes before ds, so
    // the grid never outlives its dataset.
    explicit Screen(fb::Database& db, fb::Transaction& tr) : ds(db, tr)
    {
        // Only the SQL is set here; callers open the dataset themselves, so the timing starts with
        // the open.
        ds.setSql(QStringLiteral("SELECT * FROM KISI ORDER BY BLKISIKODU"));
        form.resize(1024, 700);
        auto* layout = new QVBoxLayout(&form);
        grid = new DataGrid(&form);
        layout->addWidget(grid);
        grid->setDataset(&ds);
        // Showing the form and settling here keeps window setup out of the first-screen timing.
        form.show();
        settle();
    }
    Dataset ds;
    QWidget form;
    DataGrid* grid = nullptr;
};

// Wall-clock and processor time (all threads, the embedded engine's too) of one step.
struct Stopwatch {
    QElapsedTimer wall;
    double cpu0 = 0;
    // CLOCK_PROCESS_CPUTIME_ID sums every thread of the process, so the embedded engine's work is
    // counted. For example, 2 s and 500,000,000 ns give 2500.0 ms.
    static double cpuMs()
    {
        timespec ts{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
        return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
    }
    // Both clocks start together. print() reads them when called, so everything between restart()
    // and print() is counted.
    void restart()
    {
        wall.start();
        cpu0 = cpuMs();
    }
    // The wall figure is nanoseconds divided by 1e6; the processor figure is the difference of two
    // cpuMs() readings.
    void print(const char* what, const QString& note = QString()) const
    {
        std::printf("  %-36s %8.1f ms wall %8.1f ms cpu  %s\n", what, wall.nsecsElapsed() / 1e6, cpuMs() - cpu0,
                    qPrintable(note));
    }
};

// One step of the run, in a process of its own so that each starts from a clean heap.
int phase(const QString& name, const QString& file, int rows)
{
    // Each phase opens its own connection and transaction on the given file, since it runs in a
    // fresh process.
    fb::Database db;
    db.setDatabaseName(file);
    db.setParams(kParams);
    db.open();
    fb::Transaction tr(db);
    db.setDefaultTransaction(&tr);
    int rc = 0;
    Stopwatch t;
    // Any name other than "alone" or "jump" runs the scroll phase.
    if (name == QLatin1String("alone")) {
        std::printf("the dataset alone (no grid):\n");
        printMemory("connected");
        Dataset ds(db, tr);
        ds.setSql(QStringLiteral("SELECT * FROM KISI ORDER BY BLKISIKODU"));
        t.restart();
        ds.open();
        // last() fetches every row, so the note gives the full row count and the memory line shows
        // all rows held at once.
        ds.last();
        t.print("open and last()", QStringLiteral("%1 rows").arg(ds.fetchedCount()));
        printMemory("holding every row");
        ds.close();
        printMemory("closed");
    } else if (name == QLatin1String("jump")) {
        std::printf("grid, jump to the last row with Ctrl+End:\n");
        Screen s(db, tr);
        printMemory("connected, grid shown");
        t.restart();
        s.ds.open();
        // The synchronous repaint makes the grid fetch what its first screen needs before the
        // timer is read.
        s.grid->viewport()->repaint();
        t.print("first screen of rows", QStringLiteral("%1 rows fetched").arg(s.ds.fetchedCount()));
        printMemory("with the first screen");
        t.restart();
        // sendEvent delivers Ctrl+End at once; settle() then handles whatever follows from it.
        QKeyEvent end(QEvent::KeyPress, Qt::Key_End, Qt::ControlModifier);
        QApplication::sendEvent(s.grid, &end);
        settle();
        s.grid->viewport()->repaint();
        t.print("jump to the last row",
                QStringLiteral("on row %1 of %2").arg(s.ds.recNo() + 1).arg(s.ds.fetchedCount()));
        // Rows are zero-based, so with 100,000 rows both the dataset and the grid's current index
        // must be 99,999. Otherwise the phase exits with 1, which run() counts as a failure.
        if (s.ds.recNo() != rows - 1 || s.grid->currentIndex().row() != rows - 1) {
            std::fprintf(stderr, "the grid is not on the last row (dataset %d, grid %d)\n", s.ds.recNo(),
                         s.grid->currentIndex().row());
            rc = 1;
        }
        printMemory("on the last row");
    } else {
        std::printf("grid, dragging the scroll bar to the end until every row is there:\n");
        Screen s(db, tr);
        s.ds.open();
        s.grid->viewport()->repaint();
        printMemory("with the first screen");
        t.restart();
        int drags = 0;
        QScrollBar* bar = s.grid->verticalScrollBar();
        // Setting the bar to its maximum can fetch more rows, which raises the maximum again. The
        // loop drags until the bar stays at its end and the dataset reports every row fetched.
        while (bar->value() < bar->maximum() || !s.ds.allFetched()) {
            bar->setValue(bar->maximum());
            settle();
            s.grid->viewport()->repaint();
            ++drags;
        }
        t.print("scrolled to the end", QStringLiteral("%1 drags, %2 rows").arg(drags).arg(s.ds.fetchedCount()));
        printMemory("scrolled to the end");
        // A count different from rows fails the phase. That is why a database given with --db must
        // match the row count.
        if (s.ds.fetchedCount() != rows)
            rc = 1;
    }
    // The transaction is committed before the connection closes.
    tr.commit();
    db.close();
    std::fflush(stdout);
    return rc;
}

// Starts this same program once per phase with --phase, one after another. Any crash, wait failure
// or non-zero exit makes the result 1, but the remaining phases still run.
int run(const QString& file, int rows)
{
    int rc = 0;
    for (const char* name : {"jump", "scroll", "alone"}) {
        QProcess child;
        // Forwarded channels let each child write straight to this process's output and error
        // streams.
        child.setProcessChannelMode(QProcess::ForwardedChannels);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--phase"), QLatin1String(name), file, QString::number(rows)});
        // waitForFinished(-1) waits with no time limit.
        if (!child.waitForFinished(-1) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
            rc = 1;
    }
    return rc;
}

} // namespace

int main(int argc, char** argv)
{
    // The internal --fill form needs only QCoreApplication, and it is handled before the platform
    // is set.
    if (argc == 4 && QByteArray(argv[1]) == "--fill") {
        QCoreApplication app(argc, argv);
        try {
            return fill(QString::fromLocal8Bit(argv[2]), QByteArray(argv[3]).toInt());
        } catch (const fb::Error& e) {
            std::fprintf(stderr, "%s\n", qPrintable(e.text()));
            return 1;
        }
    }
    // Set only when empty, so a platform the user chose wins. It must come before QApplication is
    // constructed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The internal --phase form is handled before CheckBenchArgs, whose lists name only --keep and
    // --db.
    if (argc == 5 && QByteArray(argv[1]) == "--phase") {
        try {
            return phase(QString::fromLatin1(argv[2]), QString::fromLocal8Bit(argv[3]), QByteArray(argv[4]).toInt());
        } catch (const fb::Error& e) {
            std::fprintf(stderr, "%s\n", qPrintable(e.text()));
            return 1;
        }
    }
    if (const int code = CheckBenchArgs(argc, argv, "bench_grid [rows] [--keep] [--db FILE]", 1, {"--keep"}, {"--db"});
        code >= 0)
        return code;
    int rows = 100000;
    bool keep = false;
    QString reuse;
    // mid(1) drops the program path. A later positive number replaces an earlier one, and --db
    // without a following value falls through to the usage error.
    const QStringList args = app.arguments().mid(1);
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        bool ok = false;
        if (a == QLatin1String("--keep"))
            keep = true;
        else if (a == QLatin1String("--db") && i + 1 < args.size())
            reuse = args[++i];
        else if (const int n = a.toInt(&ok); ok && n > 0)
            rows = n;
        else {
            std::fprintf(stderr, "usage: bench_grid [rows] [--keep] [--db FILE]\n");
            return 2;
        }
    }
    // A reused database is neither filled nor removed.
    if (!reuse.isEmpty()) {
        std::printf("%d KISI rows (45 columns) in %s; embedded engine, platform %s\n", rows, qPrintable(reuse),
                    qPrintable(QApplication::platformName()));
        // Flushing before the children start keeps this header ahead of their forwarded output.
        std::fflush(stdout);
        try {
            return run(reuse, rows);
        } catch (const fb::Error& e) {
            std::fprintf(stderr, "%s\n", qPrintable(e.text()));
            return 1;
        }
    }
    // The first 8 hex digits of a new UUID give the folder a name unlikely to clash with another
    // run.
    const QString dir =
        QDir::tempPath() + QStringLiteral("/tavrion-grid-") + QUuid::createUuid().toString(QUuid::Id128).left(8);
    QDir().mkpath(dir);
    const QString file = dir + QStringLiteral("/KUSAK.FDB");
    QElapsedTimer t;
    t.start();
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--fill"), file, QString::number(rows)});
    // On failure the half-made folder is removed before exiting.
    if (!child.waitForFinished(-1) || child.exitCode() != 0) {
        std::fprintf(stderr, "filling the database failed\n");
        QDir(dir).removeRecursively();
        return 1;
    }
    std::printf("%d KISI rows (45 columns) in %s, filled in %.1f s; embedded engine, platform %s\n", rows,
                qPrintable(file), t.elapsed() / 1000.0, qPrintable(QApplication::platformName()));
    std::fflush(stdout);
    // Starts at 1, so an fb::Error thrown from run() still ends in failure.
    int rc = 1;
    try {
        rc = run(file, rows);
    } catch (const fb::Error& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.text()));
    }
    // A kept file can be passed back with --db to skip the fill.
    if (keep)
        std::printf("database kept: %s\n", qPrintable(file));
    else
        QDir(dir).removeRecursively();
    return rc;
}
