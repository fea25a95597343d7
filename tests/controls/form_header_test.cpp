/*
 * Checks how the header widget paints itself: a left-to-right colour gradient across its width, a
 * 24-pixel picture at x 5 and the title drawn in white from x 40, while the child title label
 * stays hidden. The picture is the program icon unless an image list entry can be shown, chosen
 * directly or through a menu action's "ImageIndex" property. An index the list does not hold, or a
 * destroyed list, brings the icon back. Each test grabs the widget as an image and counts pixels
 * in rectangles with small colour predicates.
 */
#include "controls/FormHeader.h"
#include "ControlsTestUtil.h"

#include <QLabel>
#include <QSet>

#include <memory>

#include <gtest/gtest.h>

namespace {
// Near-white means every channel is above 240. EndColor (229, 239, 255) fails on red, so no
// gradient pixel counts as title text.
bool whiteish(QColor c) { return c.red() > 240 && c.green() > 240 && c.blue() > 240; }
// Navy means blue exceeds red by more than 40 and the HSV value is under 160. The gradient fails
// this: StartColor (99, 147, 206) has value 206.
bool navy(QColor c) { return c.blue() > c.red() + 40 && c.value() < 160; }
// The program's 24-pixel icon at x 5: its navy ground and its gold tree.
bool showsProgramIcon(const QImage& img)
{
    // The icon box spans x 5 to 28 and y 3 to 26 of the 30-pixel-high header.
    const QRect icon(5, 3, 24, 24);
    const auto gold = [](QColor c) { return ctl::near(c, QColor(0xf0, 0xc0, 0x60), 40); };
    // Both parts must hold: over 200 of the 576 box pixels navy, and a few near the gold. A plain
    // dark square does not pass.
    return ctl::countPixels(img, icon, navy) > 200 && ctl::countPixels(img, icon, gold) > 5;
}
} // namespace

TEST(FormHeader, GradientFromStartToEndWithTheProgramIconWhenThereIsNoImage)
{
    FormHeader h;
    h.resize(300, 30);
    EXPECT_EQ(h.height(), 30);
    EXPECT_EQ(h.StartColor(), QColor(99, 147, 206));
    EXPECT_EQ(h.EndColor(), QColor(229, 239, 255));
    h.setTitle(QString::fromUtf8("Kişi Kartı"));
    const QImage img = ctl::grab(&h);
    ctl::save(&h, "header_program_icon");

    // The first and last columns match StartColor and EndColor exactly, so the gradient reaches
    // both ends.
    EXPECT_EQ(img.pixelColor(3, 2), QColor(99, 147, 206));
    EXPECT_EQ(img.pixelColor(296, 2), QColor(229, 239, 255));
    EXPECT_EQ(img.pixelColor(299, 2), QColor(229, 239, 255)); // the fill covers the right bevel
    QSet<QRgb> bands;
    for (int x = 1; x < 300; ++x)
        bands.insert(img.pixel(x, 2));
    // The 299 columns from x 1 to 299 give exactly 50 distinct colours, so the gradient is drawn
    // as 50 solid bands.
    EXPECT_EQ(bands.size(), 50);
    // No empty circle: the program's icon, and nothing of it beyond its 24 pixels.
    EXPECT_TRUE(showsProgramIcon(img));
    // x 30 to 39 lies just right of the 24-pixel box (5 + 24 = 29) and left of the title.
    EXPECT_EQ(ctl::countPixels(img, QRect(30, 3, 10, 24), navy), 0);
    // The title in white from x 40 on.
    EXPECT_GT(ctl::countPixels(img, QRect(40, 3, 150, 24), whiteish), 20);
    // No white in x 36 to 39, so the painted title does not start before x 40.
    EXPECT_EQ(ctl::countPixels(img, QRect(36, 3, 4, 24), whiteish), 0);
    EXPECT_FALSE(h.titleLabel()->isVisible());
}

TEST(FormHeader, ImageListPictureTakesThePlaceOfTheProgramIcon)
{
    ImageList images;
    QPixmap red(16, 16);
    red.fill(Qt::red);
    images.add(red);
    FormHeader h;
    h.resize(300, 30);
    h.setImageList(&images);
    h.setImageIndex(0);
    const QImage img = ctl::grab(&h);
    ctl::save(&h, "header_image");
    EXPECT_EQ(img.pixelColor(5, 7), QColor(Qt::red)); // x 5, y = 30/2 - 16/2
    // (20, 22) is the picture's last pixel, 5 + 15 and 7 + 15, so it is drawn at its own 16-pixel
    // size.
    EXPECT_EQ(img.pixelColor(20, 22), QColor(Qt::red));
    EXPECT_EQ(ctl::countPixels(img, QRect(5, 3, 24, 24), navy), 0); // nothing of the program's icon
}

TEST(FormHeader, MenuItemGivesTitleAndPicture)
{
    QPixmap green(16, 16);
    green.fill(Qt::green);
    auto* action = new QAction(QIcon(green), QString::fromUtf8("&Kişi Kart &Kaydı"));
    FormHeader h;
    h.resize(300, 30);
    h.setMenuItem(action);
    // Both ampersands are removed from the title, not only the first.
    EXPECT_EQ(h.Title(), QString::fromUtf8("Kişi Kart Kaydı"));
    EXPECT_EQ(h.titleLabel()->text(), h.Title());
    const QImage img = ctl::grab(&h);
    ctl::save(&h, "header_menuitem");
    // (10, 15) lies inside the 16-pixel picture at x 5, y 7, so the action's icon is what is
    // drawn.
    EXPECT_EQ(img.pixelColor(10, 15), QColor(Qt::green));
    delete action;
    // Deleting the action clears the header's reference to it.
    EXPECT_EQ(h.MenuItem(), nullptr);
}

TEST(FormHeader, DefaultsAndTheHiddenTitleLabel)
{
    FormHeader h;
    EXPECT_EQ(h.height(), 30);
    EXPECT_EQ(h.ImageIndex(), -1);
    EXPECT_EQ(h.TitleFont().pointSize(), 14);
    EXPECT_TRUE(h.TitleFont().bold());
    EXPECT_EQ(h.TitleFontColor(), QColor(Qt::white));
    EXPECT_EQ(h.frameShadow(), QFrame::Sunken);
    EXPECT_EQ(h.lineWidth(), 2);
    h.resize(300, 40);
    h.setTitle("Yedekleme");
    EXPECT_EQ(h.titleLabel()->text(), "Yedekleme");
    // The hidden label is still placed where the painted title goes: at x 40, centred vertically.
    EXPECT_EQ(h.titleLabel()->x(), 40);
    EXPECT_EQ(h.titleLabel()->y(), (40 - h.titleLabel()->height()) / 2);
    h.show();
    h.resize(300, 60); // centred again when the height changes
    EXPECT_EQ(h.titleLabel()->y(), (60 - h.titleLabel()->height()) / 2);
    // isHidden is true only for an explicit hide, so the label stays hidden after show().
    EXPECT_TRUE(h.titleLabel()->isHidden());
}

TEST(FormHeader, MenuItemImageNumberAndALostImageList)
{
    auto images = std::make_unique<ImageList>();
    QPixmap red(16, 16), blue(16, 16);
    red.fill(Qt::red);
    blue.fill(Qt::blue);
    images->add(red);
    images->add(blue);
    QAction action(QString::fromUtf8("&Yedek Al"));
    // setMenuItem takes this dynamic property as the picture index.
    action.setProperty("ImageIndex", 1);
    FormHeader h;
    h.resize(300, 30);
    h.setImageList(images.get());
    h.setMenuItem(&action);
    EXPECT_EQ(h.ImageIndex(), 1);
    EXPECT_EQ(h.Title(), "Yedek Al");
    EXPECT_EQ(ctl::grab(&h).pixelColor(10, 15), QColor(Qt::blue));

    h.setImageIndex(5); // a number the list does not hold: the program's icon
    EXPECT_TRUE(showsProgramIcon(ctl::grab(&h)));
    h.setImageIndex(0);
    EXPECT_EQ(ctl::grab(&h).pixelColor(10, 15), QColor(Qt::red));
    images.reset();
    // Destroying the list clears the header's pointer, and painting falls back to the program
    // icon.
    EXPECT_EQ(h.imageList(), nullptr);
    EXPECT_TRUE(showsProgramIcon(ctl::grab(&h)));
}
