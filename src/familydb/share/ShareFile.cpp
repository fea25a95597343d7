/*
 * Writes the shareable family page. It checks the target path and selects the persons to show.
 * Optionally, it turns the stored photographs of persons shown in full into page addresses through
 * maker.photo. It then builds the JSON with BuildShareJson and passes it with the title to
 * maker.page, whose output is saved through QSaveFile. Selection and build errors come back in
 * result.error and a cancel in result.cancelled, not as exceptions. The second overload loads the
 * family from the database first.
 */
#include "familydb/share/ShareFile.h"

#include "familydb/share/ShareFamilyDb.h"
#include "familydb/trees/DiagramBuilders.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

// The persons the page shows, and of them those shown in full (the only ones with a photograph).
struct Written {
    int persons = 0;
    QSet<qint64> inFull;
};

Written writtenOf(const ShareFamily& family, const ShareOptions& options, const QList<qint64>& selected,
                  const QDate& today)
{
    // A selected key with no loaded row counts as not living, so it is counted and shown in full.
    QHash<qint64, const SharePerson*> rows;
    for (const SharePerson& p : family.persons)
        rows.insert(p.key, &p);
    Written w;
    for (qint64 key : selected) {
        const SharePerson* p = rows.value(key);
        const bool living = p && ShareIsLiving(*p, options, today);
        // Example: under Hide a living person is skipped entirely; under Show it is counted and
        // shown in full; under any other setting it is counted but not shown in full, so it gets
        // no photograph.
        if (living && options.living == ShareLiving::Hide)
            continue;
        ++w.persons;
        if (!living || options.living == ShareLiving::Show)
            w.inFull.insert(key);
    }
    return w;
}

} // namespace

ShareFileResult WriteShareFile(fb::Database& db, fb::Transaction& tr, const ShareFamily& loaded,
                               const ShareOptions& options, bool withPhotos, const QString& path,
                               const SharePageMaker& maker, const QDate& today, const ShareProgress& progress)
{
    ShareFileResult result;
    const QFileInfo target(path);
    // Checked before any work: a blank name, a folder, or a missing parent folder each returns an
    // error with nothing written.
    if (path.trimmed().isEmpty()) {
        result.error = u("Sayfa dosyasının adı verilmedi.");
        return result;
    }
    if (target.isDir()) {
        result.error = u("Sayfa dosyası yazılamadı : ") + path + u("\nBu bir klasör; bir dosya adı veriniz.");
        return result;
    }
    if (!target.absoluteDir().exists()) {
        result.error = u("Sayfa dosyası yazılamadı : ") + path + u("\nKlasör yok: ") + target.absolutePath();
        return result;
    }
    QByteArray json;
    // Copied so that photo addresses can be added without changing the caller's family.
    ShareFamily family = loaded;
    // Only ShareError and ShareCancelled are caught; anything else thrown here, such as by
    // ReadPhotos, passes to the caller.
    try {
        const QList<qint64> selected = ShareSelectedKeys(family, options);
        const Written written = writtenOf(family, options, selected, today);
        result.persons = written.persons;
        if (withPhotos && maker.photo) {
            // Photographs are read only for persons shown in full; the keys come out of a QSet, so
            // they are in no particular order.
            const std::vector<qint64> keys(written.inFull.begin(), written.inFull.end());
            const QHash<qint64, QByteArray> stored = ReadPhotos(db, tr, keys);
            for (auto it = stored.begin(); it != stored.end(); ++it) {
                const QString address = maker.photo(it.value());
                // An empty address from maker.photo counts as an unreadable photo, and that person
                // gets no photograph.
                if (address.isEmpty()) {
                    ++result.unreadablePhotos;
                } else {
                    family.photos.insert(it.key(), address);
                    ++result.photos;
                }
            }
        }
        json = BuildShareJson(family, options, today, progress);
    } catch (const ShareError& e) {
        result.error = e.text;
        return result;
    } catch (const ShareCancelled&) {
        result.cancelled = true;
        return result;
    }
    // A blank title becomes "Aile Ağacı"; otherwise the trimmed title is used.
    const QString title = options.title.trimmed().isEmpty() ? u("Aile Ağacı") : options.title.trimmed();
    // Written beside and put in place whole: a page half written is never left behind.
    QSaveFile file(path);
    // If the open, the write or the commit fails, the error text includes the file's error string;
    // commit is skipped after an earlier failure, so any existing file is left as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(maker.page(json, title)) < 0 || !file.commit())
        result.error = u("Sayfa dosyası yazılamadı : ") + path + u("\n") + file.errorString();
    return result;
}

ShareFileResult WriteShareFile(fb::Database& db, fb::Transaction& tr, const ShareOptions& options, bool withPhotos,
                               const QString& path, const SharePageMaker& maker, const QDate& today,
                               const ShareProgress& progress)
{
    // Loads the family first; errors from that load are not caught here.
    return WriteShareFile(db, tr, LoadShareFamily(db, tr), options, withPhotos, path, maker, today, progress);
}
