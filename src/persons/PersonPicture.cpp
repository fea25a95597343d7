/*
 * Converts pictures to and from the BMP bytes kept in the RESIM column, and paints a photograph
 * box. PictureFromBmp gives one of three results: a null image for empty data, a null image with
 * *bad set for data that is not a readable bitmap, or the decoded image. PersonPicture keeps the
 * last image and the bad flag. setData, setImage and clear each replace both and schedule a
 * repaint, which paintEvent turns into the notice, nothing, or the scaled picture.
 */
#include "persons/PersonPicture.h"

#include "ui/PictureRoutines.h"

#include <QBuffer>
#include <QPainter>

QByteArray PictureToBmp(const QImage& image) { return PictureBmpBytes(image); }

// bad is optional. When it is given, it is reset first so that a stale true never survives a good
// or empty call.
QImage PictureFromBmp(const QByteArray& data, bool* bad)
{
    if (bad)
        *bad = false;
    if (data.isEmpty())
        return {};
    QImage image;
    // Only a bitmap is accepted: the column is defined to hold one.
    if (!data.startsWith("BM") || !image.loadFromData(data, "BMP")) {
        if (bad)
            *bad = true;
        return {};
    }
    return image;
}

PersonPicture::PersonPicture(QWidget* parent) : QWidget(parent) { setMinimumSize(40, 40); }

bool PersonPicture::setData(const QByteArray& data)
{
    bool bad = false;
    m_image = PictureFromBmp(data, &bad);
    // m_bad is what paintEvent checks; the return value tells the caller the same thing.
    m_bad = bad;
    update();
    return !bad;
}

void PersonPicture::setImage(const QImage& image)
{
    m_image = image;
    m_bad = false;
    update();
}

void PersonPicture::clear()
{
    m_image = QImage();
    m_bad = false;
    update();
}

void PersonPicture::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // The unreadable notice wins over any picture, and m_image is null in that case anyway.
    if (m_bad) {
        p.drawText(rect().adjusted(2, 2, -2, -2), Qt::AlignCenter | Qt::TextWordWrap,
                   QStringLiteral("Resim okunamadı"));
        return;
    }
    if (m_image.isNull())
        return;
    // The image is fitted inside the box keeping its aspect ratio and centred. For example, a
    // 200×100 image in a 60×70 box scales to 60×30 and is drawn at (0, 20).
    const QSize s = m_image.size().scaled(size(), Qt::KeepAspectRatio);
    const QRect r(QPoint((width() - s.width()) / 2, (height() - s.height()) / 2), s);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(r, m_image);
}
