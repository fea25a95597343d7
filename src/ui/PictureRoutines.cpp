#include "ui/PictureRoutines.h"

#include "core/Routines.h"
#include "core/Messages.h"

#include <QDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

namespace {
// The most memory a single picture may take while it is decoded whole (a format that cannot
// decode at a smaller size); beyond that a file is refused rather than exhausting the machine.
constexpr qint64 kMaxDecodeMegabytes = 512;

// Raises the image reader's allocation limit for one read, and only when it is too low.
class AllocationAllowance {
public:
    explicit AllocationAllowance(int megabytes) : m_old(QImageReader::allocationLimit())
    {
        if (m_old > 0 && megabytes > m_old)
            QImageReader::setAllocationLimit(megabytes);
    }
    ~AllocationAllowance() { QImageReader::setAllocationLimit(m_old); }
    AllocationAllowance(const AllocationAllowance&) = delete;
    AllocationAllowance& operator=(const AllocationAllowance&) = delete;

private:
    int m_old;
};

QImage decode(const QString& file, const char* format, const char* formatName)
{
    QImageReader reader(file, format);
    // The extension decides the decoder; content of another kind is an error, not a guess.
    reader.setAutoDetectImageFormat(false);
    reader.setDecideFormatFromContent(false);
    int megabytes = 0;
    const QSize full = reader.size(); // from the file's header; invalid when it cannot be read
    if (full.isValid() && std::max(full.width(), full.height()) > kMaxPictureSide) {
        reader.setScaledSize(full.scaled(kMaxPictureSide, kMaxPictureSide, Qt::KeepAspectRatio));
        reader.setQuality(100); // smooth scaling
        if (!reader.supportsOption(QImageIOHandler::ScaledSize)) {
            // Decoded whole, then scaled: four bytes a pixel at most.
            const qint64 needed = qint64(full.width()) * full.height() * 4 / (1024 * 1024) + 1;
            if (needed > kMaxDecodeMegabytes)
                throw PictureError(QStringLiteral("%1 resim dosyası okunamadı: resim çok büyük (%2 x %3 piksel).")
                                       .arg(file)
                                       .arg(full.width())
                                       .arg(full.height()));
            megabytes = int(needed);
        }
    }
    const AllocationAllowance allowance(megabytes);
    QImage image = reader.read();
    if (image.isNull())
        throw PictureError(
            QStringLiteral("%1 resim dosyası okunamadı: dosyanın içeriği geçerli bir %2 resmi değil.\r\n(%3)")
                .arg(file, QLatin1String(formatName), reader.errorString()));
    return FitPicture(image);
}
} // namespace

QImage LoadPictureFile(const QString& file)
{
    const QFileInfo info(file);
    if (!info.isFile()) {
        ShowInfo(file + QStringLiteral(" Resim dosyası bulunamadı..."));
        return {};
    }
    const QString ext = info.suffix().toLower();
    if (ext == QLatin1String("bmp"))
        return decode(file, "bmp", "BMP");
    QImage image;
    if (ext == QLatin1String("jpg") || ext == QLatin1String("jpeg"))
        image = decode(file, "jpeg", "JPEG");
    else if (ext == QLatin1String("gif"))
        image = decode(file, "gif", "GIF");
    else {
        ShowInfo(QStringLiteral("Geçersiz resim formatı..."));
        return {};
    }
    // Drawn onto a plain bitmap: transparent GIF pixels become white.
    QImage bitmap(image.size(), QImage::Format_RGB32);
    bitmap.fill(Qt::white);
    QPainter p(&bitmap);
    p.drawImage(0, 0, image);
    p.end();
    return bitmap;
}

QDialog* BuildPictureFullSizeDialog(const QImage& image, QWidget* parent)
{
    auto* dlg = new QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                                        | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    dlg->setObjectName(QStringLiteral("PictureFullSize"));
    dlg->resize(100, 100);

    auto* layout = new QVBoxLayout(dlg);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* picture = new QLabel(dlg);
    picture->setObjectName(QStringLiteral("Image1"));
    picture->setAlignment(Qt::AlignCenter);
    picture->setPixmap(QPixmap::fromImage(image));
    layout->addWidget(picture);

    dlg->setWindowTitle(MainWindowCaption());
    // Fixed size, no resizing: the window is exactly the picture. Escape rejects a QDialog.
    dlg->setFixedSize(image.isNull() ? QSize(100, 100) : image.size());
    QRect screen(0, 0, 0, 0);
    if (QScreen* s = parent && parent->screen() ? parent->screen() : QGuiApplication::primaryScreen())
        screen = s->geometry();
    // Halves truncated toward zero: a picture larger than the screen starts off its top-left.
    dlg->move(screen.x() + (screen.width() - dlg->width()) / 2, screen.y() + (screen.height() - dlg->height()) / 2);
    return dlg;
}

void ShowPictureFullSize(const QImage& image, QWidget* parent)
{
    std::unique_ptr<QDialog> dlg(BuildPictureFullSizeDialog(image, parent));
    dlg->exec();
}
