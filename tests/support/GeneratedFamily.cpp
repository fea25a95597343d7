/*
 * Gives each test its own copy of a large generated family database, which is built once per size,
 * seed and cache key and then reused by concurrently running test programs. copyGeneratedFamily
 * names the cached file and, when it is absent, builds it under a lock file through a per-process
 * part file and a rename. It then prunes families of other keys and copies the cached file to the
 * test's path. build creates the empty structure and fills it with GenerateFamily in one committed
 * transaction.
 */
#include "GeneratedFamily.h"

#include "FamilyCacheKey.h"
#include "FamilyGenerator.h"
#include "SchemaFixtures.h"

#include "data/Schema.h"
#include "fb/Firebird.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>

#include <stdexcept>

#include <cstdio>
#include <unistd.h>

namespace {

QString cacheDir()
{
    // The environment variable, when set, overrides the build's default folder.
    const QString dir = qEnvironmentVariable("TAVRION_TEST_CACHE", QStringLiteral(TAVRION_TEST_CACHE_DIR));
    QDir().mkpath(dir);
    return dir;
}

void build(const QString& file, const GeneratedFamily& family)
{
    QFile::remove(file);
    createEmptyDatabase(file, fixtures::embeddedParams());
    fb::Database db;
    db.setDatabaseName(file);
    db.setParams(fixtures::embeddedParams());
    db.open();
    {
        fb::Transaction tr(db);
        tr.start();
        const int written = GenerateFamily(db, tr, family.persons, family.seed);
        tr.commit();
        // The count is checked after the commit; on a throw the caller removes the half-made file.
        if (written != family.persons)
            throw std::runtime_error("the generator wrote " + std::to_string(written) + " persons, not "
                                     + std::to_string(family.persons));
    }
    db.close();
}

} // namespace

void copyGeneratedFamily(const QString& path, const GeneratedFamily& family)
{
    // For 5000 persons and seed 42, this gives family-5000-42-<key>.fdb in the cache folder.
    const QString cached = cacheDir()
                           + QStringLiteral("/family-%1-%2-%3.fdb")
                                 .arg(family.persons)
                                 .arg(family.seed)
                                 .arg(QStringLiteral(TAVRION_FAMILY_CACHE_KEY));
    if (!QFileInfo::exists(cached)) {
        // Test programs run side by side: one makes the file, the others wait for it. A file
        // appears only whole (renamed into place), so a reader that finds it needs no lock.
        QLockFile lock(cached + QStringLiteral(".lock"));
        lock.setStaleLockTime(0); // only a dead holder frees it, however long the making takes
        if (!lock.lock())
            throw std::runtime_error("cannot lock " + cached.toStdString());
        // The check is repeated under the lock, because a process that held the lock before may
        // have finished the file meanwhile.
        if (!QFileInfo::exists(cached)) {
            // The process id keeps the part files of separate processes apart.
            const QString part = cached + QStringLiteral(".part%1").arg(::getpid());
            try {
                build(part, family);
            } catch (...) {
                QFile::remove(part);
                throw;
            }
            if (std::rename(QFile::encodeName(part).constData(), QFile::encodeName(cached).constData()) != 0) {
                QFile::remove(part);
                throw std::runtime_error("cannot rename " + part.toStdString());
            }
            // Families made from other sources are of no more use.
            const QString current = QStringLiteral("-%1.fdb").arg(QStringLiteral(TAVRION_FAMILY_CACHE_KEY));
            for (const QFileInfo& old : QDir(cacheDir()).entryInfoList({QStringLiteral("family-*.fdb")}, QDir::Files))
                if (!old.fileName().endsWith(current))
                    QFile::remove(old.filePath());
        }
    }
    // QFile::copy does not overwrite, so any earlier file at path is removed first; the owner
    // read-write mode lets the test write to its copy.
    QFile::remove(path);
    if (!QFile::copy(cached, path))
        throw std::runtime_error("cannot copy " + cached.toStdString() + " to " + path.toStdString());
    QFile(path).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}
