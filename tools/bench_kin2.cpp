// Times one move of the second-degree relatives list and of the cousins list (every row
// fetched) with the statements as first written and with the faster ones, on a generated
// embedded database in a temporary folder.
//
//   bench_kin2 [persons] [moves] [reference moves]
//
// persons defaults to 100000, moves to 200, reference moves to 5: the statements as first
// written cost whole-table passes per move. Moves are taken among persons with both parents.
// Also times both fast lists for 1,000 persons in a row (what printing the list report runs)
// and prints the peak memory of the process.
#include "BenchArgs.h"
#include "BenchStats.h"
#include "core/SqlText.h"
#include "data/Schema.h"
#include "family/kinship/CousinKin.h"
#include "family/search/KisiFilter.h"
#include "family/kinship/SecondDegreeKin.h"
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

const QStringList kParams = {QStringLiteral("user_name=SYSDBA"), QStringLiteral("password=x"),
                             QStringLiteral("lc_ctype=WIN1254")};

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

struct Move {
    QString p, f, m;
};

// Milliseconds of one statement, every row fetched; rows added to *rows.
template <typename Make> double timed(fb::Database& db, fb::Transaction& tr, Make make, const Move& mv, long* rows)
{
    QElapsedTimer t;
    t.start();
    *rows += fetchAll(db, tr, make(mv.p, mv.f, mv.m));
    return double(t.nsecsElapsed()) / 1e6;
}

// Milliseconds to prepare a statement without running it.
template <typename Make> double prepareOnly(fb::Database& db, fb::Transaction& tr, Make make, const Move& mv)
{
    QElapsedTimer t;
    t.start();
    fb::Statement st(db, tr);
    st.prepare(JoinStatement(make(mv.p, mv.f, mv.m)));
    return double(t.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    if (const int code = CheckBenchArgs(argc, argv, "bench_kin2 [persons] [moves] [reference moves]", 3); code >= 0)
        return code;
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int persons = args.size() > 1 ? args[1].toInt() : 100000;
    const int moves = args.size() > 2 ? args[2].toInt() : 200;
    const int referenceMoves = std::min(moves, args.size() > 3 ? args[3].toInt() : 5);
    if (persons <= 0 || moves <= 0 || referenceMoves < 0) {
        std::fprintf(stderr, "kullanım: bench_kin2 [kişi sayısı] [hareket sayısı] [ilk yazılış hareket sayısı]\n");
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
        tr.commitRetaining();
        std::printf("%d kişi üretildi: %lld ms\n", persons, static_cast<long long>(t.elapsed()));

        std::vector<Move> chosen, listed;
        {
            fb::Statement st(db, tr);
            st.prepare(QStringLiteral("SELECT BLKISIKODU, BABA_KOD, ANNE_KOD FROM KISI"));
            st.execute();
            std::vector<Move> withParents;
            while (st.fetch()) {
                const Move mv{KeyValueText(st.value(0)), KeyText(st.value(1)), KeyText(st.value(2))};
                if (!mv.f.isEmpty() && !mv.m.isEmpty())
                    withParents.push_back(mv);
            }
            std::mt19937 rng(20261212);
            std::uniform_int_distribution<size_t> pick(0, withParents.size() - 1);
            for (int i = 0; i < moves; ++i)
                chosen.push_back(withParents[pick(rng)]);
            for (int i = 0; i < 1000; ++i)
                listed.push_back(withParents[pick(rng)]);
        }
        // One move untimed, so that both paths start with the same warm cache.
        fetchAll(db, tr, CousinsStatement(chosen[0].p, chosen[0].f, chosen[0].m));

        std::vector<double> fastKin2, fastCousins, refKin2, refCousins, prepKin2, prepCousins;
        long rowsKin2 = 0, rowsCousins = 0, refRowsKin2 = 0, refRowsCousins = 0, sameKin2 = 0, sameCousins = 0;
        for (const Move& mv : chosen) {
            fastKin2.push_back(timed(db, tr, SecondDegreeStatement, mv, &rowsKin2));
            fastCousins.push_back(timed(db, tr, CousinsStatement, mv, &rowsCousins));
            prepKin2.push_back(prepareOnly(db, tr, SecondDegreeStatement, mv));
            prepCousins.push_back(prepareOnly(db, tr, CousinsStatement, mv));
        }
        for (int i = 0; i < referenceMoves; ++i) {
            const Move& mv = chosen[size_t(i)];
            refKin2.push_back(timed(db, tr, ReferenceSecondDegreeStatement, mv, &refRowsKin2));
            refCousins.push_back(timed(db, tr, ReferenceCousinsStatement, mv, &refRowsCousins));
            sameKin2 += fetchAll(db, tr, SecondDegreeStatement(mv.p, mv.f, mv.m));
            sameCousins += fetchAll(db, tr, CousinsStatement(mv.p, mv.f, mv.m));
        }
        // A report over 1,000 listed persons (here with both parents) runs both lists once per person.
        QElapsedTimer report;
        report.start();
        long reportRows = 0;
        for (const Move& mv : listed) {
            reportRows += fetchAll(db, tr, SecondDegreeStatement(mv.p, mv.f, mv.m));
            reportRows += fetchAll(db, tr, CousinsStatement(mv.p, mv.f, mv.m));
        }
        const double reportMs = double(report.nsecsElapsed()) / 1e6;
        tr.commit();
        db.close();
        std::printf(
            "hızlı yol, %d hareket: 2. derece ortanca %.2f ms (en uzun %.2f, %ld satır), kuzenler ortanca %.2f ms "
            "(en uzun %.2f, %ld satır)\n",
            moves, median(fastKin2), maxOf(fastKin2), rowsKin2, median(fastCousins), maxOf(fastCousins), rowsCousins);
        std::printf("  bunun hazırlama payı: 2. derece %.2f ms, kuzenler %.2f ms\n", median(prepKin2),
                    median(prepCousins));
        if (referenceMoves > 0)
            std::printf(
                "ilk yazılış, %d hareket: 2. derece ortanca %.1f ms (%ld satır; hızlı yolla %ld), kuzenler ortanca "
                "%.1f ms (%ld satır; hızlı yolla %ld)\n",
                referenceMoves, median(refKin2), refRowsKin2, sameKin2, median(refCousins), refRowsCousins,
                sameCousins);
        std::printf("1000 kişilik liste için iki liste: %.0f ms, %ld satır\n", reportMs, reportRows);
        std::printf("en yüksek bellek: %ld kB\n", peakKb());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "Hata: %s\n", e.what());
        return 1;
    }
    return 0;
}
