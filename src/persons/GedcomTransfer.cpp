/*
 * Runs GEDCOM import and export on the program's connection, behind a window-modal progress
 * dialog. Both entry points check the connection and ask for a file through the dialog service.
 * They then call the familydb store functions with a progress callback that also reports the
 * Cancel button. Import measures the database file before and after the run. If a failed or
 * cancelled import grew the file by at least 1 MiB, the user is told, and maintenance is offered
 * when an admin session with a main window can start it. Export reports its counts and at most 20
 * warnings.
 */
#include "persons/GedcomTransfer.h"

#include "core/Messages.h"
#include "core/ProgramIdentity.h"
#include "data/Connection.h"
#include "data/DataModule.h"
#include "data/DatabaseMaintenance.h"
#include "data/LoginState.h"
#include "data/MainWindowLink.h"
#include "family/gedcom/GedcomReader.h"
#include "familydb/gedcom/GedcomStore.h"
#include "render/PhotoFile.h"
#include "ui/DialogService.h"

#include <QApplication>
#include <QFileInfo>
#include <QProgressDialog>
#include <QPushButton>

#include <memory>

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

const QString kFilter = QStringLiteral("GEDCOM dosyaları (*.ged *.GED);;Tüm dosyalar (*)");

// The callback sets the stage text and percent, then processes events so the dialog repaints and a
// Cancel click is seen. It returns false once Cancel was pressed. The dialog is captured by
// reference, so it must outlive every call; callers delete it only after the store function
// returns.
GedcomProgress progressOf(QProgressDialog& dlg)
{
    return [&dlg](int percent, const QString& stage) {
        dlg.setLabelText(stage);
        dlg.setValue(percent);
        QCoreApplication::processEvents();
        return !dlg.wasCanceled();
    };
}

// A failed import leaves the pages it filled allocated: the file stays grown (or the disk full)
// until a maintenance run rewrites it. Say so, and offer the run to whoever may start it.
constexpr qint64 kWorthReclaiming = 1024 * 1024;

// An unknown size before the run (negative) or growth under 1 MiB shows only the failure text. For
// example, going from 10485760 to 13631488 bytes is 3145728 bytes of growth, shown as "3.0 MB".
void OfferMaintenanceAfterFailedImport(const QString& failure, qint64 bytesBefore, qint64 bytesAfter)
{
    if (bytesBefore < 0 || bytesAfter - bytesBefore < kWorthReclaiming) {
        ShowInfo(failure);
        return;
    }
    const QString grown = failure
                          + u("\r\n\r\nYarım kalan aktarım veritabanı dosyasını %1 MB büyüttü. Bu boş yeri "
                              "Veritabanı Bakımı geri kazanır.")
                                .arg(QString::number(double(bytesAfter - bytesBefore) / (1024 * 1024), 'f', 1));
    MainWindowLink* main = CurrentMainWindow();
    // Without a main window or an admin login, the text only says that a Yetkili session can run
    // maintenance.
    if (!main || Login().currentUser != kAdminUser) {
        ShowInfo(grown + u("\r\nBakımı Yetkili oturumu yapabilir."));
        return;
    }
    if (QuestionBox(grown + u("\r\n\r\nVeritabanı Bakımı şimdi yapılsın mı?"), true) == MbYes)
        main->runDatabaseMaintenance();
}

} // namespace

// Minimum duration 0 shows the dialog at once. With auto close and auto reset off, reaching 100
// neither hides nor resets it. The caller deletes it.
QProgressDialog* BuildGedcomProgress(QWidget* parent, const QString& label)
{
    auto* dlg = new QProgressDialog(label, u("İptal"), 0, 100, parent);
    dlg->setObjectName(u("GedcomProgress"));
    dlg->setWindowTitle(ProgramIdentity::mainCaption() + u(" - GEDCOM"));
    dlg->setWindowModality(Qt::WindowModal);
    dlg->setMinimumDuration(0);
    dlg->setAutoClose(false);
    dlg->setAutoReset(false);
    dlg->setValue(0);
    return dlg;
}

void RunGedcomImport(QWidget* parent, const std::function<void()>& showError)
{
    DataModule* m = CurrentDataModule();
    if (!m || !m->connected())
        return;
    FileRequest r;
    r.caption = u("GEDCOM Dosyasından Al");
    r.filter = kFilter;
    const QString file = DialogService::instance().openFile(parent, r);
    if (file.isEmpty())
        return;
    std::unique_ptr<QProgressDialog> dlg(BuildGedcomProgress(parent, u("Dosya okunuyor...")));
    GedcomImportOptions o;
    o.user = Login().currentUser;
    // Photos named in the file are loaded and converted to BMP, with any error text passed back
    // through the pointer.
    o.photoLoader = [](const QString& f, QString* error) { return LoadPhotoAsBmp(f, error); };
    o.progress = progressOf(*dlg);
    // Asks whether persons already in the database should be added anyway. With 12 known out of 50
    // and 10 names given, ", ..." is appended because 12 is more than 10.
    o.confirmKnown = [](int known, int total, const QStringList& names) {
        return QuestionBox(u("Dosyadaki %1 kişiden %2 kişi veritabanında zaten var:\r\n%3%4\r\n\r\nBu kişiler yine de "
                             "eklensin mi?")
                               .arg(total)
                               .arg(known)
                               .arg(names.join(u(", ")))
                               .arg(known > names.size() ? u(", ...") : QString()),
                           true)
               == MbYes;
    };
    GedcomImportResult result;
    // Measured before the import so the growth left by a failure can be computed.
    const qint64 bytesBefore = DatabaseFileBytes(m->DB_KUSAK);
    try {
        result = ImportGedcomFile(m->DB_KUSAK, file, o);
    } catch (const GedcomError& e) {
        // The progress dialog is closed before any message box appears.
        dlg.reset();
        OfferMaintenanceAfterFailedImport(u("GEDCOM dosyası alınamadı; veri tabanında değişiklik yapılmadı.\r\n\r\n")
                                              + e.text(),
                                          bytesBefore, DatabaseFileBytes(m->DB_KUSAK));
        return;
    } catch (const fb::Error&) {
        // A refusal or a full disk: the server's message first, then what the failure left.
        dlg.reset();
        // Without a handler the database error goes on to the caller.
        if (!showError)
            throw;
        showError();
        const qint64 bytesAfter = DatabaseFileBytes(m->DB_KUSAK);
        // After the error is shown, maintenance is offered only when the file grew by at least 1
        // MiB; otherwise nothing more is shown.
        if (bytesBefore >= 0 && bytesAfter - bytesBefore >= kWorthReclaiming)
            OfferMaintenanceAfterFailedImport(u("GEDCOM dosyası alınamadı; veri tabanında değişiklik yapılmadı."),
                                              bytesBefore, bytesAfter);
        return;
    }
    dlg.reset();
    if (result.cancelled) {
        // A cancelled import shows its summary through the same check, so a cancel that grew the
        // file can also lead to maintenance.
        OfferMaintenanceAfterFailedImport(GedcomImportSummary(result), bytesBefore, DatabaseFileBytes(m->DB_KUSAK));
        return;
    }
    ShowInfo(GedcomImportSummary(result));
}

void RunGedcomExport(QWidget* parent, const QList<double>& keys)
{
    DataModule* m = CurrentDataModule();
    if (!m || !m->connected())
        return;
    FileRequest r;
    r.caption = u("GEDCOM Dosyasına Ver");
    r.filter = kFilter;
    r.defaultSuffix = u("ged");
    const QString file = DialogService::instance().saveFile(parent, r);
    if (file.isEmpty())
        return;
    std::unique_ptr<QProgressDialog> dlg(BuildGedcomProgress(parent, u("Kişiler okunuyor...")));
    GedcomExportOptions o;
    o.user = Login().currentUser;
    // The keys of the persons to export are passed on unchanged.
    o.keys = keys;
    o.progress = progressOf(*dlg);
    GedcomExportResult result;
    try {
        result = ExportGedcomFile(m->DB_KUSAK, file, o);
    } catch (const GedcomError& e) {
        dlg.reset();
        ShowInfo(e.text());
        return;
    }
    dlg.reset();
    if (result.cancelled) {
        // After a cancel, the message says the file was not written.
        ShowInfo(u("GEDCOM dosyasına aktarma iptal edildi; dosya yazılmadı."));
        return;
    }
    QString text = u("GEDCOM dosyası yazıldı:\r\n%1\r\n\r\nKişi     : %2\r\nAile     : %3\r\nFotoğraf : %4")
                       .arg(QFileInfo(file).absoluteFilePath())
                       .arg(result.persons)
                       .arg(result.families)
                       .arg(result.photos);
    if (!result.warnings.isEmpty())
        text += u("\r\n\r\nUyarılar:\r\n") + result.warnings.mid(0, 20).join(u("\r\n"));
    ShowInfo(text);
}
