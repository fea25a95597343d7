// Times the relationship between two persons on a generated embedded database in a temporary
// folder: the first answer (the family graph read from the database, then the search and the
// text) and each further answer on the graph already read.
//
//   bench_relation [persons] [questions] [database]
//
// persons defaults to 100000, questions to 500; pairs are drawn at random with a fixed seed. A
// database given is used as it is (for example one that family_gen filled) instead of a new one.
#include "BenchArgs.h"
#include "data/Schema.h"
#include "familydb/relation/RelationGraphDb.h"
#include "family/relation/RelationText.h"
#include "fb/Firebird.h"
#include "FamilyGenerator.h"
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

double ms(const QElapsedTimer& t) { return double(t.nsecsElapsed()) / 1e6; }

} // namespace

int main(int argc, char** argv)
{
    if (const int code = CheckBenchArgs(argc, argv, "bench_relation [persons] [questions] [database]", 2); code >= 0)
        return code;
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int persons = args.size() > 1 ? args[1].toInt() : 100000;
    const int questions = args.size() > 2 ? args[2].toInt() : 500;
    if (persons <= 1 || questions <= 0) {
        std::fprintf(stderr, "kullanım: bench_relation [kişi sayısı] [soru sayısı] [veri tabanı]\n");
        return 2;
    }
    QTemporaryDir dir;
    const bool given = args.size() > 3;
    const QString path = given ? args[3] : dir.path() + QStringLiteral("/REL.FDB");
    try {
        QElapsedTimer t;
        t.start();
        if (!given) {
            createEmptyDatabase(path, kParams);
            fb::Database db;
            db.setDatabaseName(path);
            db.setParams(kParams);
            db.open();
            fb::Transaction tr(db);
            GenerateFamily(db, tr, persons, 1);
            tr.commit();
            db.close();
            std::printf("%d kişi üretildi: %lld ms\n", persons, static_cast<long long>(t.elapsed()));
        }

        // The first answer on a fresh connection: what the screen does when it opens.
        fb::Database db;
        db.setDatabaseName(path);
        db.setParams(kParams);
        db.open();
        fb::Transaction tr(db);
        QElapsedTimer first;
        first.start();
        const RelationGraph g = LoadRelationGraph(db, tr);
        const double readMs = ms(first);
        std::mt19937 rng(20260101);
        std::uniform_int_distribution<int> pick(0, g.size() - 1);
        int a = pick(rng), b = pick(rng);
        RelationSearcher searcher(g);
        RelationAnswer answer = DescribeRelation(g, a, b, searcher.find(a, b));
        const double firstMs = ms(first);
        tr.commit();
        std::printf("ilk cevap: %.1f ms (grafiğin okunması %.1f ms, %d kişi)\n  %s\n", firstMs, readMs, g.size(),
                    answer.sentence.toUtf8().constData());

        std::vector<double> times;
        int found = 0, chains = 0, longest = 0;
        for (int i = 0; i < questions; ++i) {
            a = pick(rng);
            b = pick(rng);
            QElapsedTimer q;
            q.start();
            const RelationResult r = searcher.find(a, b);
            answer = DescribeRelation(g, a, b, r);
            times.push_back(ms(q));
            found += r.found ? 1 : 0;
            chains += int(r.chains.size());
            longest = std::max(longest, r.links);
        }
        std::sort(times.begin(), times.end());
        std::printf("sonraki cevaplar, %d soru: ortanca %.2f ms, %%95 %.2f ms, en uzun %.2f ms\n", questions,
                    times[times.size() / 2], times[std::min(times.size() - 1, times.size() * 95 / 100)], times.back());
        std::printf("  %d çiftte bağ bulundu, %d zincir, en uzun bağ %d halka\n", found, chains, longest);
        std::printf("en yüksek bellek: %ld kB\n", peakKb());
        db.close();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "Hata: %s\n", e.what());
        return 1;
    }
    return 0;
}
