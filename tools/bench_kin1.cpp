// Times one move of the first-degree relatives list (parents, children and siblings of one
// person, every row fetched) with the statements as first written and with the faster ones, on a
// generated embedded database in a temporary folder.
//
//   bench_kin1 [persons] [moves] [reference moves]
//
// persons defaults to 100000, moves to 200. The statements as first written cost a whole-table
// pass per move, so they run for the first "reference moves" persons only (default: moves).
// Prints the median per move of each and the peak memory of the process.
#include "BenchArgs.h"
#include "BenchStats.h"
#include "core/SqlText.h"
#include "data/Schema.h"
#include "family/kinship/FirstDegreeKin.h"
#include "family/search/KisiFilter.h"
#include "fb/Firebird.h"
#include "FamilyGenerator.h"
#include "KinReferenceStatements.h"
#include "PeakMemory.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <random>
#include <vector>

namespace {

// Connection parameters shared by database creation and the benchmark's connection.
const QStringList kParams = {QStringLiteral("user_name=SYSDBA"), QStringLiteral("password=x"),
                             QStringLiteral("lc_ctype=WIN1254")};

// Runs one statement joined from its parts and reads every column of every row, so the timing
// includes value conversion. Returns the row count; an empty statement returns 0 without touching
// the database.
int fetchAll(fb::Database& db, fb::Transaction& tr, const QStringList& statement)
{
    if (statement.isEmpty())
        return 0;
    fb::Statement st(db, tr);
    st.prepare(JoinStatement(statement));
    st.execute();
    int n = 0;
    while (st.fetch()) {
        for (int i = 0; i < st.columnCount(); ++i)
            (void)st.value(i);
        ++n;
    }
    return n;
}

} // namespace

int main(int argc, char** argv)
{
    // Up to three positional arguments are accepted.
    if (const int code = CheckBenchArgs(argc, argv, "bench_kin1 [persons] [moves] [reference moves]", 3); code >= 0)
        return code;
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int persons = args.size() > 1 ? args[1].toInt() : 100000;
    const int moves = args.size() > 2 ? args[2].toInt() : 200;
    // The reference count is capped at moves because only that many persons are chosen: moves 200
    // with reference 500 gives 200. Non-numeric text gives 0, which for reference moves simply
    // skips that path.
    const int referenceMoves = std::min(moves, args.size() > 3 ? args[3].toInt() : moves);
    if (persons <= 0 || moves <= 0 || referenceMoves < 0) {
        std::fprintf(stderr, "kullanım: bench_kin1 [kişi sayısı] [hareket sayısı] [ilk yazılış hareket sayısı]\n");
        return 2;
    }
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/KIN.FDB");
    try {
        QElapsedTimer t;
        t.start();
        createEmptyDatabase(path, kParams);
        fb::Database db;
        db.setDatabaseName(path);
        db.setParams(kParams);
        db.open();
        fb::Transaction tr(db);
        GenerateFamily(db, tr, persons, 1);
        // Commits the generated rows while keeping tr open for the reads that follow.
        tr.commitRetaining();
        std::printf("%d kişi üretildi: %lld ms\n", persons, static_cast<long long>(t.elapsed()));

        // The person's key text, then the two parent key texts, passed to the statement builders.
        struct Move {
            QString p, f, m;
        };
        std::vector<Move> chosen;
        {
            std::vector<QString> keys;
            fb::Statement st(db, tr);
            st.prepare(QStringLiteral("SELECT BLKISIKODU, BABA_KOD, ANNE_KOD FROM KISI"));
            st.execute();
            std::vector<Move> all;
            while (st.fetch())
                all.push_back({KeyValueText(st.value(0)), KeyText(st.value(1)), KeyText(st.value(2))});
            // Every person is read once; moves are then drawn from them with replacement, so one
            // person can come up more than once.
            std::mt19937 rng(20261212);
            std::uniform_int_distribution<size_t> pick(0, all.size() - 1);
            for (int i = 0; i < moves; ++i)
                chosen.push_back(all[pick(rng)]);
        }
        // One move untimed, so that both paths start with the same warm cache.
        fetchAll(db, tr, ParentsStatement(chosen[0].f, chosen[0].m));

        std::vector<double> fast, fastParents, fastChildren, fastSiblings, reference;
        long rowsFast = 0, rowsReference = 0;
        for (const Move& mv : chosen) {
            QElapsedTimer m;
            m.start();
            // a, b and c are cumulative readings of one timer, and each statement's time is a
            // difference. For example, a = 0.4, b = 1.0 and c = 1.5 give children 0.6, siblings
            // 0.5 and a total of 1.5 ms.
            rowsFast += fetchAll(db, tr, ParentsStatement(mv.f, mv.m));
            const double a = double(m.nsecsElapsed()) / 1e6;
            rowsFast += fetchAll(db, tr, ChildrenStatement(mv.p));
            const double b = double(m.nsecsElapsed()) / 1e6;
            rowsFast += fetchAll(db, tr, SiblingsStatement(mv.p, mv.f, mv.m));
            const double c = double(m.nsecsElapsed()) / 1e6;
            fast.push_back(c);
            fastParents.push_back(a);
            fastChildren.push_back(b - a);
            fastSiblings.push_back(c - b);
        }
        // The reference statements run only for the first referenceMoves chosen persons.
        for (int i = 0; i < referenceMoves; ++i) {
            const Move& mv = chosen[size_t(i)];
            QElapsedTimer m;
            m.start();
            rowsReference += fetchAll(db, tr, ReferenceParentsStatement(mv.f, mv.m));
            rowsReference += fetchAll(db, tr, ReferenceChildrenStatement(mv.p));
            rowsReference += fetchAll(db, tr, ReferenceSiblingsStatement(mv.p, mv.f, mv.m));
            reference.push_back(double(m.nsecsElapsed()) / 1e6);
        }
        // Runs the fast statements again, untimed, on the same persons as the reference. Equal row
        // counts show both statement sets return the same rows for them.
        long rowsFastSame = 0;
        for (int i = 0; i < referenceMoves; ++i) {
            const Move& mv = chosen[size_t(i)];
            rowsFastSame += fetchAll(db, tr, ParentsStatement(mv.f, mv.m)) + fetchAll(db, tr, ChildrenStatement(mv.p))
                            + fetchAll(db, tr, SiblingsStatement(mv.p, mv.f, mv.m));
        }
        tr.commit();
        db.close();
        // fast is never empty because moves must be positive, so max_element has an element to
        // dereference.
        std::printf("hızlı yol, %d hareket: ortanca %.2f ms (ebeveyn %.2f, çocuk %.2f, kardeş %.2f), en uzun %.2f ms, "
                    "%ld satır\n",
                    moves, median(fast), median(fastParents), median(fastChildren), median(fastSiblings),
                    *std::max_element(fast.begin(), fast.end()), rowsFast);
        // The reference line is printed only when at least one reference move ran.
        if (referenceMoves > 0)
            std::printf("ilk yazılış, %d hareket: ortanca %.1f ms, %ld satır (aynı kişiler hızlı yolla %ld satır)\n",
                        referenceMoves, median(reference), rowsReference, rowsFastSame);
        std::printf("en yüksek bellek: %ld kB\n", peakKb());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "Hata: %s\n", e.what());
        return 1;
    }
    return 0;
}
