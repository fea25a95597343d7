/*
 * Draws a dialog's header band by hand in paintEvent: the frame's sunken bevel, a gradient from
 * the start to the end colour, the title text and a picture chosen by picture(). Each setter
 * stores its value and calls update(), so the band repaints on the next event cycle. setMenuItem
 * feeds both setTitle and the picture sources. A hidden QLabel mirrors the title and font, and
 * placeLabel keeps it vertically centred at x 40 whenever the title, the font or the size changes.
 */
#include "controls/FormHeader.h"

#include "controls/ControlPainting.h"
#include "ui/ProgramArt.h"

#include <QLabel>
#include <QPainter>

FormHeader::FormHeader(QWidget* parent) : QFrame(parent), m_label(new QLabel(this))
{
    // A lowered 2-pixel bevel around the band.
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(2);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The fixed vertical policy together with the 30-pixel height in sizeHint keeps the band at
    // this height inside a layout.
    resize(width(), 30);
    m_titleFont.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans")});
    m_titleFont.setPointSize(14);
    m_titleFont.setBold(true);
    m_label->setObjectName(QStringLiteral("TitleLabel"));
    m_label->setAttribute(Qt::WA_TranslucentBackground);
    m_label->setFont(m_titleFont);
    m_label->hide();
}

QSize FormHeader::sizeHint() const { return QSize(QFrame::sizeHint().width(), 30); }

void FormHeader::setTitle(const QString& title)
{
    m_title = title;
    m_label->setText(title);
    placeLabel();
    update();
}

void FormHeader::setTitleFont(const QFont& font)
{
    m_titleFont = font;
    m_label->setFont(font);
    placeLabel();
    update();
}

void FormHeader::setImageList(ImageList* list)
{
    // Dropping every connection from the old list stops its changed signal from repainting this
    // header after the list is switched.
    if (m_images)
        disconnect(m_images, nullptr, this, nullptr);
    m_images = list;
    if (list)
        connect(list, &ImageList::changed, this, qOverload<>(&QWidget::update));
    update();
}

void FormHeader::setMenuItem(QAction* item)
{
    m_menuItem = item;
    if (!item)
        return;
    const QVariant index = item->property("ImageIndex");
    m_imageIndex = index.isValid() ? index.toInt() : -1;
    m_menuIcon = item->icon();
    // A caption "&Open" becomes the title "Open"; every ampersand is removed, a doubled one
    // included.
    setTitle(QString(item->text()).remove(QLatin1Char('&')));
}

void FormHeader::placeLabel()
{
    m_label->adjustSize();
    m_label->move(40, (height() - m_label->height()) / 2);
}

void FormHeader::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    placeLabel();
}

// The list image when there is one, else the icon taken from the menu item, else the
// program's icon.
QPixmap FormHeader::picture() const
{
    if (m_images && m_imageIndex >= 0 && m_images->has(m_imageIndex))
        return m_images->image(m_imageIndex);
    if (!m_menuIcon.isNull()) {
        const QSize size = m_menuIcon.actualSize(QSize(24, 24));
        return m_menuIcon.pixmap(size);
    }
    return ProgramIconPixmap(24);
}

void FormHeader::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    QPainter p(this);
    const QRect client = rect();
    // The gradient rectangle moves its left and top edges in by one pixel and its bottom edge up
    // by two, and reaches two pixels past the right edge; it is drawn over the frame painted just
    // before.
    zypaint::fillGradient(p, client.adjusted(1, 1, 2, -2), m_start, m_end, GradientDirection::LeftToRight);

    p.setFont(m_titleFont);
    p.setPen(m_titleColor);
    const QFontMetrics fm(m_titleFont);
    // Top of a vertically centred text box: a 30-pixel band with a 22-pixel font height gives y 4,
    // and the baseline is y 4 + ascent.
    const int y = (height() - fm.height()) / 2;
    p.drawText(QPoint(40, y + fm.ascent()), m_title);

    const QPixmap pic = picture();
    const int h = pic.deviceIndependentSize().toSize().height();
    // Using the logical height centres a high-DPI pixmap by its on-screen size: a 24-pixel picture
    // in a 30-pixel band is drawn at y 3.
    p.drawPixmap(5, height() / 2 - h / 2, pic);
}
