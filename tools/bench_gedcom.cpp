// Times a GEDCOM import of a generated file into an empty embedded database and the export of
// that database back to GEDCOM, and prints the peak memory of the process.
//
//   bench_gedcom [persons] [seed]
//
// persons defaults to 100000. The file, the database and the exported file live in a temporary
// folder. Goals: import within 10 s, export within 5 s.
#include "BenchArgs.h"
#include "data/Schema.h"
#include "fb/Firebird.h"
#include "familydb/gedcom/GedcomStore.h"
#include "GedcomGenerator.h"
#include "PeakMemory.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>
#include <exception>
#include <utility>

#include <sys/wait.h>
#include <unistd.h>

namespace {
// Resident and peak resident size now, in MB, for the stage lines of -v.
std::pair<long, long> residentMb()
{
    long rss = 0, hwm = 0;
    if (FILE* f = std::fopen("/proc/self/status", "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, f)) {
            std::sscanf(line, "VmRSS: %ld", &rss);
            std::sscanf(line, "VmHWM: %ld", &hwm);
        }
        std::fclose(f);
    }
    return {rss / 1024, hwm / 1024};
}

// Processor seconds of the process (user + system), the figure that a busy machine spoils least.
double cpuSeconds()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}
} // namespace

int main(int argc, char** argv)
{
    if (const int code = CheckBenchArgs(argc, argv, "bench_gedcom [persons] [seed]", 2); code >= 0)
        return code;
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int count = args.size() > 1 ? args.at(1).toInt() : 100000;
    const quint32 seed = args.size() > 2 ? args.at(2).toUInt() : 1u;
    if (count <= 0) {
        std::fprintf(stderr, "kullanım: bench_gedcom [kişi sayısı] [tohum]\n");
        return 2;
    }
    QTemporaryDir dir;
    const QStringList params = {QStringLiteral("user_name=SYSDBA"), QStringLiteral("password=x"),
                                QStringLiteral("lc_ctype=WIN1254")};
    try {
        QElapsedTimer t;
        t.start();
        const QString ged = dir.filePath(QStringLiteral("aile.ged"));
        {
            // The file is made in a child process: its text would otherwise count in the import's
            // peak memory.
            const pid_t child = fork();
            if (child == 0) {
                const QByteArray text = GenerateGedcom(count, seed);
                QFile f(ged);
                _exit(f.open(QIODevice::WriteOnly) && f.write(text) == text.size() && f.flush() ? 0 : 1);
            }
            int status = 0;
            if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
                throw std::runtime_error("GEDCOM dosyası yazılamadı");
        }
        const qint64 generated = t.restart();
        rusage children{};
        getrusage(RUSAGE_CHILDREN, &children);
        const long kbAfterGenerate = children.ru_maxrss;
        const QString path = dir.filePath(QStringLiteral("bos.fdb"));
        createEmptyDatabase(path, params);
        const qint64 created = t.restart();
        fb::Database db;
        db.setDatabaseName(path);
        db.setParams(params);
        db.open();
        t.restart();
        double cpu = cpuSeconds();
        GedcomImportOptions io;
        io.user = QStringLiteral("SYSDBA");
        // With -v: when each stage began.
        const bool verbose = qEnvironmentVariableIsSet("BENCH_VERBOSE");
        QString lastStage;
        QElapsedTimer stageTimer;
        stageTimer.start();
        auto stages = [&](int percent, const QString& stage) {
            if (verbose && stage != lastStage) {
                const auto [rss, hwm] = residentMb();
                std::printf("  %6lld ms  %3d%%  %-28s bellek %ld MB (tepe %ld MB)\n",
                            static_cast<long long>(stageTimer.elapsed()), percent, stage.toUtf8().constData(), rss,
                            hwm);
                lastStage = stage;
            }
            return true;
        };
        io.progress = stages;
        const GedcomImportResult r = ImportGedcomFile(db, ged, io);
        const qint64 imported = t.restart();
        const double importCpu = cpuSeconds() - cpu;
        cpu = cpuSeconds();
        const long kbAfterImport = peakKb();
        GedcomExportOptions eo;
        stageTimer.restart();
        lastStage.clear();
        eo.progress = stages;
        const GedcomExportResult e = ExportGedcomFile(db, dir.filePath(QStringLiteral("geri.ged")), eo);
        const qint64 exported = t.elapsed();
        const double exportCpu = cpuSeconds() - cpu;
        db.close();
        std::printf("GEDCOM dosyası: %d kişi, %.1f MB, üretim %lld ms (tepe bellek %ld MB)\n", count,
                    double(QFileInfo(ged).size()) / 1048576.0, static_cast<long long>(generated),
                    kbAfterGenerate / 1024);
        std::printf("boş veri tabanı: %lld ms\n", static_cast<long long>(created));
        std::printf(
            "içe aktarma: %.2f s (işlemci %.2f s) — %d kişi, %d çift, %d uyarı (hedef 10 s); tepe bellek %ld MB\n",
            double(imported) / 1000.0, importCpu, r.persons, r.couples, r.warnings, kbAfterImport / 1024);
        std::printf("dışa aktarma: %.2f s (işlemci %.2f s) — %d kişi, %d aile (hedef 5 s)\n", double(exported) / 1000.0,
                    exportCpu, e.persons, e.families);
        std::printf("süreç tepe belleği: %ld MB\n", peakKb() / 1024);
    } catch (const fb::Error& e) {
        std::fprintf(stderr, "Veri tabanı hatası: %s\n", e.text().toUtf8().constData());
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "Hata: %s\n", e.what());
        return 1;
    }
    return 0;
}
