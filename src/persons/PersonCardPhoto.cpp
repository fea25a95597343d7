// The person card's photograph: stored as a bitmap whatever file it came from.
#include "persons/PersonCard.h"

#include "persons/PersonPicture.h"
#include "ui/DialogService.h"
#include "core/Messages.h"
#include "ui/PictureRoutines.h"

namespace {
// Shown by FotoGosterClick and FotoKaldirClick when the person has no stored photograph.
const QString kNoPicture = QStringLiteral("Resim eklenmemiş...");
}

// Shows the current person's RESIM in personPhoto. The box is hidden when there is no person or no
// data.
void PersonCard::reloadPhoto()
{
    const QByteArray data = hasPerson() ? KISI_DS.value(QStringLiteral("RESIM")).toByteArray() : QByteArray();
    if (data.isEmpty()) {
        personPhoto->clear();
        personPhoto->hide();
        return;
    }
    personPhoto->show();
    // On a false return the box is left visible and draws its own "cannot be read" notice. The
    // message box below comes on top of that.
    if (personPhoto->setData(data))
        return;
    // Reported once per person, not on every reload.
    if (m_badPhotoKey != personKey()) {
        m_badPhotoKey = personKey();
        ShowInfo(kBadPictureMessage);
    }
}

// Lets the user pick a picture file of any listed kind and stores it in RESIM converted to BMP
// bytes. KISI_DS is put into edit if it is not already, so the photo becomes part of the person's
// pending edit.
void PersonCard::FotoEkleClick()
{
    if (!KISI_DS.active())
        return;
    FileRequest r;
    r.caption = QStringLiteral("Fotoğraf ekle");
    r.filter = QStringLiteral("Resim dosyaları (*.jpg *.jpeg *.gif *.bmp *.JPG *.JPEG *.GIF *.BMP);;Tüm dosyalar (*)");
    const QString file = DialogService::instance().openFile(this, r);
    if (file.isEmpty())
        return;
    QImage image;
    try {
        image = LoadPictureFile(file);
    } catch (const PictureError& e) {
        ShowInfo(e.text());
        return;
    }
    // A null image without an exception is ignored without any message.
    if (image.isNull())
        return;
    runGuarded([this, &image] {
        if (!KISI_DS.isEditing())
            KISI_DS.edit();
        KISI_DS.setValue(QStringLiteral("RESIM"), PictureToBmp(image));
        // The box shows the image as loaded, not as decoded back from the stored bytes.
        personPhoto->setImage(image);
        personPhoto->show();
    });
}

void PersonCard::FotoGosterClick()
{
    const QByteArray data = hasPerson() ? KISI_DS.value(QStringLiteral("RESIM")).toByteArray() : QByteArray();
    if (data.isEmpty()) {
        ShowInfo(kNoPicture);
        return;
    }
    const QImage image = PictureFromBmp(data);
    if (image.isNull()) {
        ShowInfo(kBadPictureMessage);
        return;
    }
    ShowPictureFullSize(image, this);
}

// Sets RESIM to null within the person's edit and clears the box. It reports the missing photo
// when there is nothing to remove.
void PersonCard::FotoKaldirClick()
{
    if (!hasPerson() || KISI_DS.value(QStringLiteral("RESIM")).toByteArray().isEmpty()) {
        ShowInfo(kNoPicture);
        return;
    }
    runGuarded([this] {
        if (!KISI_DS.isEditing())
            KISI_DS.edit();
        KISI_DS.setValue(QStringLiteral("RESIM"), QVariant());
        personPhoto->clear();
    });
}
