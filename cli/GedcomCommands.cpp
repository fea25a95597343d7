// GEDCOM import and export from the command line, on the same import and export the menu runs.
#include "Commands.h"

#include "data/Schema.h"
#include "fb/FbError.h"
#include "family/gedcom/GedcomReader.h"
#include "familydb/gedcom/GedcomStore.h"
#include "render/PhotoFile.h"

#include <QFileInfo>

namespace {
// Turns a UTF-8 literal into a QString.
QString u(const char* s) { return QString::fromUtf8(s); }
} // namespace

// Creates a database only for a local path that does not exist yet; server paths and existing
// files are left alone.
void CreateMissingDatabase(const CliArgs& args)
{
    if (IsServerDatabase(args.database) || QFileInfo::exists(args.database))
        return;
    try {
        // The new database is made at the absolute path, with the WIN1254 character set and the
        // command-line user and password.
        createEmptyDatabase(QFileInfo(args.database).absoluteFilePath(),
                            {u("user_name=") + args.user, u("password=") + args.password, u("lc_ctype=WIN1254")});
    } catch (const fb::Error& e) {
        throw CommandError{u("Boş veritabanı oluşturulamadı : ") + args.database + u("\n") + e.text()};
    }
}

int RunImport(fb::Database& db, const CliArgs& args, QTextStream& out)
{
    GedcomImportOptions o;
    o.user = args.user;
    o.reportFile = args.reportFile;
    // The photographs named in the file are loaded through LoadPhotoAsBmp.
    o.photoLoader = [](const QString& file, QString* error) { return LoadPhotoAsBmp(file, error); };
    QString refusal;
    // Without --tekrar-ekle, finding persons that are already known is refused. The refusal
    // message keeps the first three example names, and returning false stops the import.
    if (!args.addAgain)
        o.confirmKnown = [&refusal](int known, int total, const QStringList& names) {
            refusal = u("Dosyadaki %1 kişiden %2 kişi veritabanında zaten var (ör. %3); veritabanında değişiklik "
                        "yapılmadı.\nYine de eklemek için --tekrar-ekle seçeneğini verin.")
                          .arg(total)
                          .arg(known)
                          .arg(names.mid(0, 3).join(u(", ")));
            return false;
        };
    try {
        const GedcomImportResult r = ImportGedcomFile(db, args.gedcomFile, o);
        // Only a cancellation caused by that refusal becomes an error; any other cancellation just
        // prints its summary.
        if (r.cancelled && !refusal.isEmpty())
            throw CommandError{refusal};
        out << GedcomImportSummary(r) << '\n';
        // The result is 3 when no report file was written and the import was not cancelled, and 0
        // otherwise.
        return r.reportFile.isEmpty() && !r.cancelled ? 3 : 0;
    } catch (const GedcomError& e) {
        throw CommandError{u("GEDCOM dosyası alınamadı; veritabanında değişiklik yapılmadı.\n") + e.text()};
    }
}

void RunExport(fb::Database& db, const CliArgs& args, QTextStream& out)
{
    GedcomExportOptions o;
    o.user = args.user;
    try {
        const GedcomExportResult r = ExportGedcomFile(db, args.gedcomFile, o);
        // Warnings are printed to out before the summary line, not to err.
        for (const QString& w : r.warnings)
            out << u("Uyarı: ") << w << '\n';
        out << u("GEDCOM dosyası yazıldı: %1\nKişi: %2, aile: %3, fotoğraf: %4\n")
                   .arg(QFileInfo(args.gedcomFile).absoluteFilePath())
                   .arg(r.persons)
                   .arg(r.families)
                   .arg(r.photos);
    } catch (const GedcomError& e) {
        throw CommandError{e.text()};
    }
}
