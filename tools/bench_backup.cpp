// Times the program's backup and restore of one generated database against gbak on the same
// file, both through the embedded engine of this machine, and prints the backup's size.
//
//   bench_backup [persons] [rounds]
//
// persons defaults to 100000, rounds to 3 (the median of each is printed). gbak must be on the
// PATH (Debian: firebird3.0-utils).
#include "BenchArgs.h"
#include "BenchStats.h"
#include "data/BackupSets.h"
#include "data/Schema.h"
#include "fb/Firebird.h"
#include "FamilyGenerator.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// The same parameters create, fill and open the database; the password x here matches the one set
// on each backup and restore job below.
const QStringList kParams = {QStringLiteral("user_name=SYSDBA"), QStringLiteral("password=x"),
                             QStringLiteral("lc_ctype=WIN1254")};

// Runs gbak to completion and returns its wall time in milliseconds; a crash or nonzero exit
// prints the arguments and gbak's merged output and ends the benchmark with code 1, so a failed
// run never enters a median.
double runGbak(const QString& gbak, const QStringList& args)
{
    QElapsedTimer t;
    t.start();
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(gbak, args);
    // -1 waits without a time limit, since Qt's default of 30 s can be shorter than the backup of
    // a large database.
    p.waitForFinished(-1);
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        std::fprintf(stderr, "gbak %s failed:\n%s\n", args.join(' ').toUtf8().constData(), p.readAll().constData());
        std::exit(1);
    }
    return t.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    // A nonnegative code from CheckBenchArgs ends the program with that code; a negative one lets
    // the benchmark run.
    if (const int code = CheckBenchArgs(argc, argv, "bench_backup [persons] [rounds]", 2); code >= 0)
        return code;
    QCoreApplication app(argc, argv);
    const int persons = argc > 1 ? std::atoi(argv[1]) : 100000;
    // rounds is held at 1 or more, so every median below has a value; a non-numeric argument reads
    // as 0 and so gives 1 round.
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
    const QString gbak = QStandardPaths::findExecutable(QStringLiteral("gbak"));
    if (gbak.isEmpty()) {
        std::fprintf(stderr, "gbak not found on the PATH\n");
        return 1;
    }
    QTemporaryDir dir;
    const QString source = dir.path() + QStringLiteral("/Data");
    QDir().mkpath(source);
    const QString database = source + QStringLiteral("/KUSAK.FDB");
    createEmptyDatabase(database, kParams);
    {
        fb::Database db;
        db.setDatabaseName(database);
        db.setParams(kParams);
        db.open();
        fb::Transaction tr(db);
        // The fixed seed 7 makes every run of the benchmark generate the same family.
        GenerateFamily(db, tr, persons, 7);
        tr.commit();
        db.close();
    }
    std::printf("database: %d persons, %.1f MB\n", persons, QFileInfo(database).size() / 1048576.0);

    std::vector<double> ourBackup, gbakBackup, ourRestore, gbakRestore;
    qint64 ourSize = 0, gbakSize = 0;
    for (int round = 0; round < rounds; ++round) {
        backup::BackupJob job;
        job.sourceFolder = source;
        // Each round backs up into its own Yedek<round> root, apart from the sets of earlier
        // rounds.
        job.backupRoot = dir.path() + QStringLiteral("/Yedek%1").arg(round);
        job.account.password = QStringLiteral("x");
        QElapsedTimer t;
        t.start();
        const backup::BackupResult result = backup::RunBackup(job);
        ourBackup.push_back(t.nsecsElapsed() / 1e6);
        // Only the first file the backup lists is measured, and the printed size is that of the
        // last round.
        ourSize = QFileInfo(result.backupFiles.value(0)).size();

        const QString gbakFile = dir.path() + QStringLiteral("/gbak%1.fbk").arg(round);
        gbakBackup.push_back(runGbak(
            gbak, {QStringLiteral("-b"), QStringLiteral("-user"), QStringLiteral("SYSDBA"), database, gbakFile}));
        gbakSize = QFileInfo(gbakFile).size();

        // The program's restore: into a new file beside the database, replacing it after it opens.
        backup::RestoreJob restore;
        restore.sourceFolder = source;
        // The restore reads the set that this round's backup has just written.
        restore.setFolder = result.setFolder;
        restore.account.password = QStringLiteral("x");
        t.restart();
        backup::RestoreSet(restore);
        ourRestore.push_back(t.nsecsElapsed() / 1e6);

        const QString gbakTarget = dir.path() + QStringLiteral("/gbak%1.fdb").arg(round);
        gbakRestore.push_back(
            runGbak(gbak, {QStringLiteral("-c"), QStringLiteral("-rep"), QStringLiteral("-p"), QStringLiteral("4096"),
                           QStringLiteral("-user"), QStringLiteral("SYSDBA"), gbakFile, gbakTarget}));
        // Both gbak files go each round, so the temporary folder does not keep a database and a
        // backup per round.
        QFile::remove(gbakTarget);
        QFile::remove(gbakFile);
    }
    // A ratio above 1 means the program took longer than gbak for that step.
    const double b = median(ourBackup), gb = median(gbakBackup), r = median(ourRestore), gr = median(gbakRestore);
    std::printf("backup : program %8.0f ms   gbak %8.0f ms   ratio %.2f\n", b, gb, b / gb);
    std::printf("restore: program %8.0f ms   gbak %8.0f ms   ratio %.2f\n", r, gr, r / gr);
    std::printf("backup file: program %.1f MB, gbak %.1f MB\n", ourSize / 1048576.0, gbakSize / 1048576.0);
    return 0;
}
