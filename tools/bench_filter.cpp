// Times the person list's Filter (count, open, first screen of the grid) against the same two
// statements run through the Firebird layer alone, on a generated embedded database.
//
//   bench_filter [persons] [--keep]
//
// persons defaults to 100000. Each case runs once to warm up, then kRuns times alternating the
// two readers; the median of each is printed with the ratio and the peak memory of the process.
#include "BenchArgs.h"
#include "BenchStats.h"
#include "controls/DataGrid.h"
#include "data/DataModule.h"
#include "data/LoginState.h"
#include "data/Schema.h"
#include "fb/Firebird.h"
#include "lists/PersonListScreen.h"
#include "familydb/search/KisiFilterDb.h"

#include "FamilyGenerator.h"
#include "PeakMemory.h"

#include <QApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <unistd.h>

namespace {

constexpr int kRuns = 7;

const QStringList kParams = {QStringLiteral("user_name=SYSDBA"), QStringLiteral("password=x"),
                             QStringLiteral("lc_ctype=WIN1254")};

// Resident set size now, from /proc/self/statm.
double rssMb()
{
    QFile f(QStringLiteral("/proc/self/statm"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> parts = f.readAll().split(' ');
    return parts.size() > 1 ? parts[1].toDouble() * double(getpagesize()) / (1024.0 * 1024.0) : 0;
}

// The two statements alone: the count, then the list opened and as many rows read (every
// column) as the grid's first screen took from the dataset.
double statementsAlone(DataModule& dm, const QStringList& lines, int rows, QString* count)
{
    QElapsedTimer t;
    t.start();
    *count = CountListRows(dm.DB_KUSAK, dm.TR_KUSAK, lines);
    fb::Statement st(dm.DB_KUSAK, dm.TR_KUSAK);
    st.prepare(JoinStatement(lines));
    st.execute();
    volatile qsizetype sink = 0;
    for (int r = 0; r < rows && st.fetch(); ++r)
        for (int c = 0; c < st.columnCount(); ++c)
            if (st.column(c).type == fb::SqlType::Blob)
                sink = sink + st.blobId(c).size();
            else
                sink = sink + st.value(c).toString().size();
    st.closeCursor();
    return double(t.nsecsElapsed()) / 1e6;
}

// The count with the ordering line kept inside the sub-select, for comparison.
double sortedCount(DataModule& dm, const QStringList& lines)
{
    QStringList inner = lines;
    inner[0] = QStringLiteral("SELECT K.BLKISIKODU FROM KISI K");
    const QString sql = QStringLiteral("SELECT COUNT(K.BLKISIKODU) FROM KISI K\nWHERE K.BLKISIKODU IN (")
                        + inner.join(QLatin1Char('\n')) + QStringLiteral("\n)");
    QElapsedTimer t;
    t.start();
    fb::Statement st(dm.DB_KUSAK, dm.TR_KUSAK);
    st.prepare(sql);
    st.execute();
    st.fetch();
    st.closeCursor();
    return double(t.nsecsElapsed()) / 1e6;
}

double screenFilter(PersonListScreen& s, int* rows)
{
    QElapsedTimer t;
    t.start();
    s.Filter();
    s.listGrid->viewport()->repaint(); // the first screen of rows drawn
    const double ms = double(t.nsecsElapsed()) / 1e6;
    *rows = s.QLIST.fetchedCount();
    return ms;
}

} // namespace

int main(int argc, char** argv)
{
    if (const int code = CheckBenchArgs(argc, argv, "bench_filter [persons] [--keep]", 1, {"--keep"}); code >= 0)
        return code;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    int persons = 100000;
    bool keep = false;
    for (int i = 1; i < argc; ++i) {
        const QString a = QString::fromLocal8Bit(argv[i]);
        if (a == QLatin1String("--keep"))
            keep = true;
        else
            persons = a.toInt();
    }
    QTemporaryDir home;
    home.setAutoRemove(!keep);
    qputenv("TAVRION_HOME", home.path().toLocal8Bit());
    const QString path = home.path() + QStringLiteral("/KUSAK.FDB");

    createEmptyDatabase(path, kParams);
    DataModule dm;
    setD_Genel(&dm);
    dm.DB_KUSAK.setDatabaseName(path);
    dm.DB_KUSAK.setParams(kParams);
    dm.DB_KUSAK.open();
    Login().currentUser = QStringLiteral("Yetkili");
    Login().serverMode = true;

    QElapsedTimer fill;
    fill.start();
    dm.TR_KUSAK.ensureStarted();
    const int made = GenerateFamily(dm.DB_KUSAK, dm.TR_KUSAK, persons, 1071);
    const char* how = "GenerateFamily";
    dm.commitRetaining();
    std::printf("database: %s, %d persons (%s) in %.1f s\n", qPrintable(path), made, how, fill.elapsed() / 1000.0);
    const long baseKb = peakKb();
    const double baseRss = rssMb();

    PersonListScreen screen;
    screen.resize(1280, 800);
    screen.show();
    QApplication::processEvents();

    struct Case {
        const char* name;
        QString ad;
    } cases[] = {{"empty panel", QString()}, {"name criterion \"ah\"", QStringLiteral("ah")}};
    for (const Case& c : cases) {
        screen.Clear();
        screen.NameEdit->setText(c.ad);
        int rows = 0;
        QString count;
        screenFilter(screen, &rows); // warm-up
        statementsAlone(dm, screen.statement(), rows, &count);
        std::vector<double> filterMs, aloneMs;
        for (int r = 0; r < kRuns; ++r) {
            filterMs.push_back(screenFilter(screen, &rows));
            aloneMs.push_back(statementsAlone(dm, screen.statement(), rows, &count));
        }
        std::vector<double> sortedMs;
        for (int r = 0; r < 3; ++r)
            sortedMs.push_back(sortedCount(dm, screen.statement()));
        const double f = median(filterMs), a = median(aloneMs);
        std::printf("%-24s count %s (screen %s), first screen %d rows: Filter %.1f ms, statements alone %.1f ms, "
                    "ratio %.2f (goal <= 1.30)\n",
                    c.name, qPrintable(count), qPrintable(screen.statusText(1)), rows, f, a, f / a);
        std::printf("%-24s count with the ordering line inside the sub-select: %.1f ms\n", "", median(sortedMs));
    }
    std::printf("peak memory: %.1f MB (%.1f MB after filling the database); resident %.1f MB before the screen, "
                "%.1f MB after the runs\n",
                peakKb() / 1024.0, baseKb / 1024.0, baseRss, rssMb());
    screen.QLIST.close();
    dm.closeConnection();
    setD_Genel(nullptr);
    return 0;
}
