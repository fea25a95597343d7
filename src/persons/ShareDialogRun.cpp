// The share window's actions on the program's connection: the person search, the file choice
// through the dialog service, the writing and its messages.
#include "persons/ShareDialog.h"

#include "core/FrontEnd.h"
#include "core/Messages.h"
#include "core/SqlText.h"
#include "data/DataModule.h"
#include "data/LoginState.h"
#include "familydb/share/ShareFamilyDb.h"
#include "familydb/share/ShareFile.h"
#include "persons/PersonFlags.h"
#include "persons/PersonSearchDialog.h"
#include "render/SharePage.h"
#include "ui/DialogService.h"

#include <QFileInfo>
#include <QCoreApplication>
#include <QLineEdit>
#include <QProgressDialog>

#include <optional>

namespace {

// The messages hold Turkish letters, so they are read as UTF-8.
QString u(const char* s) { return QString::fromUtf8(s); }

} // namespace

// The two names are trimmed together, so a missing half leaves no stray space. When both are
// empty, the login name is used instead.
QString DefaultSharer()
{
    const LoginState& login = Login();
    const QString name = (login.currentUserFirstName + u(" ") + login.currentUserSurname).trimmed();
    return name.isEmpty() ? login.currentUser : name;
}

// When the search is left without a choice, the person stays as it was. Key text that is not a
// number becomes 0, which setPerson treats as no person.
void ShareDialog::pickPerson()
{
    if (const std::optional<QString> chosen = PickPersonKey(this))
        setPerson(chosen->toLongLong());
}

void ShareDialog::save()
{
    DataModule* m = CurrentDataModule();
    // With no open connection, the call returns without a message.
    if (!m || !m->connected())
        return;
    FileRequest r;
    r.caption = u("Aile Sitesi Olarak Paylaş");
    r.filter = u("Web sayfası (*.html)");
    r.defaultSuffix = u("html");
    r.fileName = u("aile.html");
    QString file = DialogService::instance().saveFile(this, r);
    if (file.isEmpty())
        return;
    // A name with no suffix gets .html added; a name with any other suffix is kept as typed.
    if (QFileInfo(file).suffix().isEmpty())
        file += u(".html");
    // Bundles the photo-address function and the page builder that WriteShareFile uses.
    const SharePageMaker maker{[](const QByteArray& stored) { return SharePhotoAddress(stored); }, BuildSharePage};
    ShareFileResult result;
    {
        // A large family takes a while (each person's relationship is searched): shown, and
        // it may be stopped, leaving no file.
        WaitCursor wait;
        QProgressDialog progress(u("Akrabalıklar hesaplanıyor..."), u("İptal"), 0, 100, this);
        progress.setObjectName(u("ShareProgress"));
        progress.setWindowTitle(windowTitle());
        progress.setWindowModality(Qt::WindowModal);
        // The progress window appears only after half a second. It neither closes nor resets
        // itself at 100, so only the callback changes it.
        progress.setMinimumDuration(500);
        progress.setAutoClose(false);
        progress.setAutoReset(false);
        result = WriteShareFile(m->DB_KUSAK, m->TR_KUSAK, m_family, options(), withPhotos(), file, maker,
                                QDate::currentDate(), [&progress](int percent) {
                                    progress.setValue(percent);
                                    QCoreApplication::processEvents();
                                    return !progress.wasCanceled();
                                });
    }
    if (result.cancelled)
        return; // the window stays open, as it was
    if (!result.ok()) {
        ShowInfo(result.error);
        return;
    }
    // The share window is accepted first, so it is already closed when the summary appears. The
    // photo count is added only when photographs were asked for.
    accept();
    QString text = u("Aile sayfası yazıldı:\r\n%1\r\n\r\nKişi     : %2")
                       .arg(QFileInfo(file).absoluteFilePath())
                       .arg(result.persons);
    if (withPhotos())
        text += u("\r\nFotoğraf : %1").arg(result.photos);
    if (result.unreadablePhotos > 0)
        text += u("\r\n\r\n%1 kişinin fotoğrafı okunamadı; sayfaya konmadı.").arg(result.unreadablePhotos);
    ShowInfo(text);
}

void RunShareFamily(QWidget* parent, const ShareDialogPreset& preset)
{
    DataModule* m = CurrentDataModule();
    if (!m || !m->connected())
        return;
    ShareFamily family;
    {
        WaitCursor wait;
        family = LoadShareFamily(m->DB_KUSAK, m->TR_KUSAK);
    }
    if (family.persons.empty()) {
        ShowInfo(u("Veritabanında paylaşılacak kişi yok."));
        return;
    }
    ShareDialog dialog(std::move(family), preset, parent);
    dialog.exec();
}
