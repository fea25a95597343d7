// Times the first-degree relatives screen on a generated embedded database: one move in its list
// (the after-scroll step: three relatives queries, their grids filled and painted), and the list
// report of 1,000 listed persons (each person's relatives read, laid out, every page painted).
//
//   bench_first_degree_screen [persons] [moves]
//
// persons defaults to 100000, moves to 200. Runs on the offscreen platform.
#include "BenchArgs.h"
#include "BenchStats.h"
#include "controls/DataGrid.h"
#include "data/DataModule.h"
#include "data/LoginState.h"
#include "data/Schema.h"
#include "fb/Firebird.h"
#include "kinship/FirstDegreeScreen.h"
#include "kinship/KinDiagramScreen.h"
#include "reports/ReportLayout.h"
#include "render/ReportOutput.h"

#include "FamilyGenerator.h"
#include "PeakMemory.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <random>
#include <vector>

namespace {

// Connection parameters shared by database creation and the data module's connection; lc_ctype
// makes the connection use the WIN1254 character set.
const QStringList kParams{QStringLiteral("user_name=SYSDBA"), QStringLiteral("password=x"),
                          QStringLiteral("lc_ctype=WIN1254")};

double ms(const QElapsedTimer& t) { return double(t.nsecsElapsed()) / 1e6; }

} // namespace

int main(int argc, char** argv)
{
    // A non-negative result from CheckBenchArgs ends the program with that exit code before any Qt
    // object exists. A negative result lets the run go on.
    if (const int code = CheckBenchArgs(argc, argv, "bench_first_degree_screen [persons] [moves]", 2); code >= 0)
        return code;
    // The platform must be set before QApplication is constructed, since it is read while the
    // application starts. Offscreen lets the screens be shown and painted without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // std::atoi gives 0 for text that is not a number, and the check below then rejects it. For
    // example, "abc" as the person count gives 0, which is under 1000.
    const int persons = argc > 1 ? std::atoi(argv[1]) : 100000;
    const int moves = argc > 2 ? std::atoi(argv[2]) : 200;
    if (persons < 1000 || moves <= 0) {
        std::fprintf(stderr, "kullanım: bench_first_degree_screen [kişi sayısı, en az 1000] [hareket sayısı]\n");
        return 2;
    }
    // Holds the database and the report PDFs. The folder and its files go away when home is
    // destroyed at the end of main.
    QTemporaryDir home;
    qputenv("TAVRION_HOME", home.path().toLocal8Bit());
    const QString path = home.path() + QStringLiteral("/KUSAK.FDB");
    try {
        // The database file must exist before the data module's connection is pointed at it and
        // opened.
        createEmptyDatabase(path, kParams);
        DataModule dm;
        // The registration is cleared again with nullptr after the connection closes, so it never
        // outlives dm at the end of the try block.
        setD_Genel(&dm);
        dm.DB_KUSAK.setDatabaseName(path);
        dm.DB_KUSAK.setParams(kParams);
        dm.DB_KUSAK.open();
        Login().currentUser = QStringLiteral("Yetkili");
        Login().serverMode = true;
        QElapsedTimer fill;
        fill.start();
        // The transaction is started before generation. commitRetaining then makes the generated
        // rows permanent while keeping that transaction open for the screens.
        dm.TR_KUSAK.ensureStarted();
        GenerateFamily(dm.DB_KUSAK, dm.TR_KUSAK, persons, 1);
        dm.commitRetaining();
        // fill.elapsed() is in milliseconds; dividing by 1000 gives seconds, so 12,345 ms prints
        // 12.3 s.
        std::printf("%d kişi üretildi: %.1f s\n", persons, fill.elapsed() / 1000.0);

        {
            // The screen lives in its own block, so it is destroyed before the second-degree and
            // cousin screens are built.
            FirstDegreeScreen screen;
            screen.resize(1280, 900);
            screen.show();
            // One pass of events lets the shown window lay itself out before the first query runs.
            QApplication::processEvents();
            screen.Filter();
            // Asks for up to every person, so the random picks below can land anywhere in the
            // list. The returned figure is printed as the list size.
            const int listed = screen.QLIST.fetchMore(persons);
            std::mt19937 rng(20261212);
            // Picks span the fetched rows, 0 to fetchedCount() - 1; with 100,000 fetched rows a
            // pick lies in 0..99,999.
            std::uniform_int_distribution<int> pick(0, screen.QLIST.fetchedCount() - 1);
            // This first move is made outside the timing, so the first query's setup does not
            // enter the median.
            screen.QLIST.moveTo(pick(rng)); // warm-up
            QApplication::processEvents();
            std::vector<double> step;
            int relatives = 0;
            for (int i = 0; i < moves; ++i) {
                QElapsedTimer t;
                t.start();
                // Each timed step covers the move, a synchronous repaint and the pending events,
                // which is the whole step after a scroll as the user sees it.
                screen.QLIST.moveTo(pick(rng));
                screen.repaint(); // the grids painted with their new rows
                QApplication::processEvents();
                step.push_back(ms(t));
                // After each move, the rows held by the three relatives datasets are added up. An
                // inactive dataset counts as zero.
                for (Dataset* ds : {&screen.Q_AB, &screen.Cocuk_Q, &screen.Q_Kardes})
                    relatives += ds->active() ? ds->fetchedCount() : 0;
            }
            std::printf(
                "liste %d kişi; liste hareketi (üç sorgu, tablolar dolu ve çizilmiş), %d hareket: ortanca %.2f ms, "
                "en uzun %.2f ms, %d akraba satırı\n",
                listed, moves, median(step), maxOf(step), relatives);

            // 1,000 keys from the middle of the family (the first ones are the founders, with no
            // parents recorded), the report of them.
            screen.Clear();
            // With 100,000 persons the key range is 50,001 to 51,000. Clear runs first, so earlier
            // filter settings do not mix with this range.
            screen.keyFromEdit->setText(QString::number(persons / 2 + 1));
            screen.keyToEdit->setText(QString::number(persons / 2 + 1000));
            screen.Filter();
            QElapsedTimer t;
            t.start();
            // The layout is timed alone. Because t is not restarted, ms(t) after writePdf gives
            // layout plus PDF drawing together.
            const rpt::ReportDocument doc = rpt::layoutReport(screen.listReport());
            const double layout = ms(t);
            // A failed write does not stop the run; it is only noted at the end of the printed
            // line.
            const bool written = rpt::writePdf(doc, home.path() + QStringLiteral("/rapor.pdf"));
            std::printf("rapor, %d kişi: %d sayfa, hazırlık %.0f ms, PDF'e çizim ile toplam %.0f ms%s\n",
                        screen.QLIST.recordCount(), int(doc.pages.size()), layout, ms(t),
                        written ? "" : " (PDF yazılamadı)");
        }
        // The second-degree and cousin screens: a list move, and their reports of the same 1,000.
        auto kinScreen = [&](KinDiagramScreen& screen, const char* name) {
            // The same steps as the first-degree block, taken through the KinDiagramScreen
            // reference, so both the second-degree and the cousin screens run them.
            screen.resize(1280, 900);
            screen.show();
            QApplication::processEvents();
            screen.Filter();
            screen.QLIST.fetchMore(persons);
            // A seed different from the first-degree screen's gives this screen its own sequence
            // of rows.
            std::mt19937 rng(20261213);
            std::uniform_int_distribution<int> pick(0, screen.QLIST.fetchedCount() - 1);
            std::vector<double> step;
            for (int i = 0; i < moves; ++i) {
                QElapsedTimer t;
                t.start();
                screen.QLIST.moveTo(pick(rng));
                screen.repaint();
                QApplication::processEvents();
                step.push_back(ms(t));
            }
            screen.Clear();
            screen.keyFromEdit->setText(QString::number(persons / 2 + 1));
            screen.keyToEdit->setText(QString::number(persons / 2 + 1000));
            screen.Filter();
            QElapsedTimer t;
            t.start();
            const rpt::ReportDocument doc = rpt::layoutReport(screen.listReport());
            const double layout = ms(t);
            rpt::writePdf(doc, home.path() + QStringLiteral("/rapor2.pdf"));
            std::printf(
                "%s: liste hareketi ortanca %.2f ms, en uzun %.2f ms; rapor %d kişi, %d sayfa: hazırlık %.0f ms, "
                "PDF ile %.0f ms\n",
                name, median(step), maxOf(step), screen.QLIST.recordCount(), int(doc.pages.size()), layout, ms(t));
        };
        {
            // Each screen is built in its own block, so it is destroyed before the next one is
            // built.
            SecondDegreeScreen second;
            kinScreen(second, "2. derece");
        }
        {
            CousinsScreen cousins;
            kinScreen(cousins, "kuzenler");
        }
        // peakKb() is in kB; dividing by 1024 gives MB, so 524,288 kB prints 512.0 MB.
        std::printf("en yüksek bellek: %.1f MB\n", peakKb() / 1024.0);
        // The connection is closed and the registration cleared before dm is destroyed when the
        // try block ends.
        dm.closeConnection();
        setD_Genel(nullptr);
    } catch (const std::exception& e) {
        // Failures from creation, connection, generation or the screens end the program here with
        // exit code 1.
        std::fprintf(stderr, "Hata: %s\n", e.what());
        return 1;
    }
    return 0;
}
