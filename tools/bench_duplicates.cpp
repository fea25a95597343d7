// Times the duplicate search on a generated family with planted duplicates, and a merge.
//
//   bench_duplicates [persons] [planted] [seed]
//
// persons (default 100000) counts the planted copies (default 1000). Each copy is of a generated
// person with one slip: the names without Turkish letters ("Şükrü Işık" -> "SUKRU ISIK"), the
// birth day one off, or no surname; every second copy is entered without its parent links.
// Prints the search time (reading the database included), the recall of the planted pairs
// among the first 1,500 listed, the precision of the list, and the time of merges.
// Goals: within 5 s, recall at least 95 %, a merge under 100 ms.
#include "BenchStats.h"
#include "FamilyGenerator.h"
#include "SplitMix.h"
#include "data/Schema.h"
#include "familydb/duplicates/DuplicatesDb.h"
#include "fb/Firebird.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QSet>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <cstdio>
#include <exception>

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

// Processor seconds of the process (user + system), the figure that a busy machine spoils least.
double cpuSeconds()
{
    rusage r{};
    getrusage(RUSAGE_SELF, &r);
    // Seconds and microseconds are summed apart: 1 s 600000 µs of user time and 0 s 500000 µs of
    // system time give 1 + 1.1 = 2.1 s.
    return double(r.ru_utime.tv_sec + r.ru_stime.tv_sec) + double(r.ru_utime.tv_usec + r.ru_stime.tv_usec) / 1e6;
}

QString withoutTurkishLetters(const QString& s)
{
    QString r = s.toUpper();
    const std::pair<const char*, const char*> map[] = {{"Ş", "S"}, {"İ", "I"}, {"Ğ", "G"}, {"Ç", "C"},
                                                       {"Ö", "O"}, {"Ü", "U"}, {"Â", "A"}};
    for (const auto& [from, to] : map)
        r.replace(u(from), u(to));
    return r;
}

// A person as read back, copied and altered for each planted duplicate; the parent links stay
// QVariant so a missing link is written back as null.
struct Original {
    qint64 key;
    QString ad, soyad, gender, place;
    QDate birth;
    QVariant father, mother;
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int count = args.size() > 1 ? args.at(1).toInt() : 100000;
    const int planted = args.size() > 2 ? args.at(2).toInt() : 1000;
    const quint32 seed = args.size() > 3 ? args.at(3).toUInt() : 1u;
    // Generation makes count - planted persons, so planted must be positive and below count; other
    // input ends with code 2.
    if (count <= planted || planted <= 0) {
        std::fprintf(stderr, "kullanım: bench_duplicates [kişi sayısı] [eklenen kopya sayısı] [tohum]\n");
        return 2;
    }
    QTemporaryDir dir;
    const QStringList params = {u("user_name=SYSDBA"), u("password=x"), u("lc_ctype=WIN1254")};
    const QString path = dir.filePath(u("mukerrer.fdb"));
    try {
        QElapsedTimer t;
        t.start();
        createEmptyDatabase(path, params);
        QSet<DuplicatePairKey> plantedPairs;
        {
            fb::Database db;
            db.setDatabaseName(path);
            db.setParams(params);
            db.open();
            fb::Transaction tr(db);
            tr.start();
            GenerateFamily(db, tr, count - planted, seed);
            std::vector<Original> persons;
            {
                fb::Statement st(db, tr);
                // Only persons with name, surname and birth date are read, so each of the three
                // slips below changes a stored value.
                st.prepare(u("SELECT BLKISIKODU, AD, SOYAD, CINSIYET, DOG_YER, DOG_TAR, BABA_KOD, ANNE_KOD FROM KISI "
                             "WHERE DOG_TAR IS NOT NULL AND AD IS NOT NULL AND SOYAD IS NOT NULL"));
                st.execute();
                while (st.fetch())
                    persons.push_back({qint64(st.value(0).toDouble()), st.value(1).toString(), st.value(2).toString(),
                                       st.value(3).toString(), st.value(4).toString(), st.value(5).toDate(),
                                       st.value(6), st.value(7)});
                st.closeCursor();
            }
            // Copies get keys counting up from the largest key among the persons read.
            qint64 next = 0;
            for (const Original& p : persons)
                next = std::max(next, p.key);
            // A seed of its own, fixed for each run seed: seed 1 gives 1 × 7919 + 17 = 7936.
            Rng rng(quint64(seed) * 7919u + 17u);
            fb::Statement ins(db, tr);
            ins.prepare(u("INSERT INTO KISI (BLKISIKODU, KISI_KOD, AD, SOYAD, CINSIYET, DOG_YER, DOG_TAR, BABA_KOD, "
                          "ANNE_KOD) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"));
            QSet<qint64> used;
            for (int i = 0; i < planted; ++i) {
                const Original* p = nullptr;
                // Draws until an unused person comes up, so each original is copied at most once;
                // this needs at least planted persons to have been read.
                do
                    p = &persons[size_t(rng.next() % persons.size())];
                while (used.contains(p->key));
                used.insert(p->key);
                Original c = *p;
                // i % 3 picks the slip in turn: 0 strips the Turkish letters, 1 moves the birth
                // date by a day, 2 drops the surname; i = 4, for example, moves the date.
                switch (i % 3) {
                case 0:
                    c.ad = withoutTurkishLetters(c.ad);
                    c.soyad = withoutTurkishLetters(c.soyad);
                    break;
                case 1:
                    // The lowest bit of the next random number picks the direction.
                    c.birth = c.birth.addDays(rng.next() % 2 ? 1 : -1);
                    break;
                default:
                    c.soyad.clear();
                    break;
                }
                // Odd copies lose both parent links; with the cycle of three, each slip shows up
                // with and without links in every six copies, e.g. i = 3 strips the letters and
                // the links.
                if (i % 2) {
                    c.father = QVariant();
                    c.mother = QVariant();
                }
                const qint64 key = ++next;
                ins.setParam(0, double(key));
                // MK<i> gives each copy its own KISI_KOD.
                ins.setParam(1, u("MK%1").arg(i));
                ins.setParam(2, c.ad);
                // A dropped surname is written as null, not as empty text.
                ins.setParam(3, c.soyad.isEmpty() ? QVariant() : QVariant(c.soyad));
                ins.setParam(4, c.gender);
                ins.setParam(5, c.place);
                ins.setParam(6, c.birth);
                ins.setParam(7, c.father);
                ins.setParam(8, c.mother);
                ins.execute();
                // The original and its copy form the pair the search is expected to list.
                plantedPairs.insert(MakeDuplicatePairKey(p->key, key));
            }
            tr.commit();
            db.close();
        }
        // restart returns the time since start, here the whole preparation, and starts the timer
        // again.
        const qint64 prepared = t.restart();

        fb::Database db;
        db.setDatabaseName(path);
        db.setParams(params);
        db.open();
        t.restart();
        const double cpuBefore = cpuSeconds();
        // The timed search is given only the connection and the minimum score, so reading the
        // persons falls inside its time.
        const std::vector<DuplicatePair> pairs = FindDuplicatesInDatabase(db, kDefaultDuplicateMinScore);
        const qint64 searched = t.restart();
        const double searchCpu = cpuSeconds() - cpuBefore;
        // The two steps apart: reading the persons, and the search itself.
        qint64 readMs = 0, findMs = 0;
        {
            fb::Transaction tr(db);
            tr.start();
            t.restart();
            std::vector<DuplicatePerson> persons = LoadDuplicatePersons(db, tr);
            readMs = t.restart();
            // The result is thrown away, as only the comparison's time is wanted; the second
            // argument is default-constructed.
            FindDuplicates(std::move(persons), {});
            findMs = t.restart();
            tr.commit();
        }

        int foundFirst = 0, foundAll = 0;
        const size_t window = 1500;
        for (size_t i = 0; i < pairs.size(); ++i) {
            const bool hit = plantedPairs.contains({pairs[i].first, pairs[i].second});
            foundAll += hit;
            if (i < window)
                foundFirst += hit;
        }
        // Recall counts only hits among the first 1500 listed: 960 of 1000 planted pairs found
        // there gives 96 %.
        const double recall = 100.0 * foundFirst / plantedPairs.size();
        // Precision is taken over the whole list, and is 0 when nothing is listed.
        const double precision = pairs.empty() ? 0 : 100.0 * foundAll / double(pairs.size());
        const double precisionFirst = 100.0 * foundFirst / double(std::min(window, pairs.size()));

        // Merges of planted pairs, each in its own transaction as the window does it.
        std::vector<double> mergeMs, planMs, mergeCpuMs;
        int merged = 0;
        for (const DuplicatePair& p : pairs) {
            // At most 20 merges, of planted pairs only, in the order the search listed them.
            if (merged == 20)
                break;
            if (!plantedPairs.contains({p.first, p.second}))
                continue;
            QElapsedTimer m;
            m.start();
            const double cpu0 = cpuSeconds();
            MergePlan plan;
            {
                fb::Transaction tr(db);
                tr.start();
                // The plan is made and committed in its own transaction; ApplyMerge then gets only
                // the connection and the plan.
                plan = PlanMerge(db, tr, p.first, p.second);
                tr.commit();
            }
            // Timed from the same start, so each merge time includes its plan.
            planMs.push_back(double(m.nsecsElapsed()) / 1e6);
            // A refused plan, or one with a non-empty overflow(), counts in the plan times but is
            // neither applied nor counted as a merge.
            if (!plan.refusal.isEmpty() || !plan.overflow().isEmpty())
                continue;
            ApplyMerge(db, plan);
            mergeMs.push_back(double(m.nsecsElapsed()) / 1e6);
            mergeCpuMs.push_back((cpuSeconds() - cpu0) * 1000);
            ++merged;
        }
        db.close();

        std::printf("kişi: %d (kopya %d), hazırlık: %.1f s\n", count, planted, prepared / 1000.0);
        std::printf("arama: %.2f s (işlemci %.2f s; okuma %.2f s, karşılaştırma %.2f s), listelenen çift: %zu (eşik %d)\n",
                    searched / 1000.0, searchCpu, readMs / 1000.0, findMs / 1000.0, pairs.size(),
                    kDefaultDuplicateMinScore);
        std::printf("ilk %zu çiftte bulunan kopya: %d / %lld (duyarlılık %%%.1f)\n", window, foundFirst,
                    qint64(plantedPairs.size()), recall);
        std::printf("kesinlik: listenin tamamında %%%.1f, ilk %zu çiftte %%%.1f\n", precision, window, precisionFirst);
        std::printf("birleştirme (%zu kez, planı dahil): ortanca %.1f ms, en çok %.1f ms (plan ortanca %.1f ms; "
                    "işlemci ortanca %.1f ms)\n",
                    mergeMs.size(), median(mergeMs), maxOf(mergeMs), median(planMs), median(mergeCpuMs));
        // All goals must hold and at least one merge must have been done; the exit code is 0 only
        // then.
        const bool ok = searched < 5000 && recall >= 95.0 && maxOf(mergeMs) < 100.0 && !mergeMs.empty();
        std::printf("%s\n", ok ? "hedefler tuttu" : "hedeflerden biri tutmadı");
        return ok ? 0 : 1;
    } catch (const fb::Error& e) {
        // A database error prints its text and falls through to exit code 1.
        std::fprintf(stderr, "veritabanı hatası: %s\n", e.text().toUtf8().constData());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "hata: %s\n", e.what());
    }
    return 1;
}
