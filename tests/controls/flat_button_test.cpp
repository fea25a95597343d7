/*
 * Tests FlatButton, a self-painted button with a caption, a picture, a gradient face, menus and a
 * modal result. Most checks grab its pixels or send it mouse and key events. ButtonDialog puts one
 * button and a line edit in a dialog and counts OnClick, so the focus can be moved off the button
 * and clicks can be compared. keyed() builds a picture whose magenta border is its transparent
 * colour, leaving a 12x12 square whose pixel count shows whether and how the picture was drawn.
 * The static layoutContent is checked with worked positions, then compared with where painting
 * actually puts the picture and caption.
 */
#include "controls/ModalResult.h"
#include "controls/FlatButton.h"
#include "ControlsTestUtil.h"

#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QSet>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// A dialog with a button and an edit to move the focus to.
struct ButtonDialog {
    ButtonDialog()
    {
        dialog.resize(300, 200);
        button = new FlatButton(&dialog);
        button->setObjectName("ZyWinButton1");
        // The "&" makes Alt+T a shortcut for the button, used at the end of the keyboard test.
        button->setCaption("&Tamam");
        button->move(20, 20);
        other = new QLineEdit(&dialog);
        other->move(20, 100);
        // The lambda captures `this`, so a ButtonDialog must stay where it was built while the
        // dialog can still emit.
        QObject::connect(button, &FlatButton::OnClick, [this] { ++clicks; });
    }
    QDialog dialog;
    FlatButton* button;
    QLineEdit* other;
    int clicks = 0;
};

// A 16x16 picture without alpha: a 12x12 square of `c` on magenta, the colour of its
// bottom-left pixel and so its transparent colour.
QPixmap keyed(QColor c)
{
    // The fill leaves a 2-pixel magenta border around the square, so the bottom-left pixel, and
    // with it the transparent colour, is magenta.
    QPixmap pm(16, 16);
    pm.fill(Qt::magenta);
    QPainter p(&pm);
    p.fillRect(2, 2, 12, 12, c);
    return pm;
}

} // namespace

TEST(FlatButton, StartsAsAHandCursorTabStopOfHundredByThirty)
{
    QWidget parent;
    QPalette pal = parent.palette();
    pal.setColor(QPalette::Window, QColor(10, 200, 30));
    parent.setPalette(pal);
    FlatButton b(&parent);
    EXPECT_EQ(b.size(), QSize(100, 30));
    EXPECT_EQ(b.cursor().shape(), Qt::PointingHandCursor);
    EXPECT_TRUE(b.focusPolicy() & Qt::TabFocus);
    // The colour comes from the parent's Window palette entry, not from the button's own palette.
    EXPECT_EQ(b.Color(), QColor(10, 200, 30)); // colour comes from the parent
    EXPECT_EQ(b.ImageIndex(), -1);
    EXPECT_TRUE(b.font().bold());
    b.setAbout("x");
    // setAbout leaves About at "s1.06" whatever is passed.
    EXPECT_EQ(b.About(), "s1.06");
}

TEST(FlatButton, PressedLooksFlatAndNormalHasTheHighlight)
{
    ButtonDialog d;
    ASSERT_TRUE(ctl::showActive(&d.dialog));
    FlatButton* b = d.button;
    b->setColor(QColor(212, 208, 200));
    d.other->setFocus(); // no focus frame on the button for the normal picture
    const int W = b->width(), H = b->height();

    const QImage normal = ctl::grab(b);
    ctl::save(b, "button_normal");
    // Normal look: a white highlight on the top and left, and a 2-pixel black edge on the bottom
    // and right. The face colour starts at (W-3, H-3). The left highlight stops at H-2 because the
    // bottom row is dark.
    EXPECT_EQ(normal.pixelColor(0, 0), QColor(Qt::white));
    EXPECT_EQ(normal.pixelColor(1, 1), QColor(Qt::white));
    EXPECT_EQ(normal.pixelColor(0, H - 2), QColor(Qt::white)); // left highlight ends above the dark edge
    EXPECT_EQ(normal.pixelColor(W - 1, H - 1), QColor(Qt::black));
    EXPECT_EQ(normal.pixelColor(W - 2, H - 2), QColor(Qt::black)); // 2-pixel dark edge
    EXPECT_EQ(normal.pixelColor(W - 3, H - 3), QColor(212, 208, 200));

    QTest::mousePress(b, Qt::LeftButton, {}, QPoint(W / 2, H / 2));
    ASSERT_TRUE(b->isPressed());
    const QImage pressed = ctl::grab(b);
    ctl::save(b, "button_pressed");
    // Pressed look: a 1-pixel black frame with the face colour right inside it, and neither
    // highlight nor 2-pixel edge.
    EXPECT_EQ(pressed.pixelColor(0, 0), QColor(Qt::black));
    EXPECT_EQ(pressed.pixelColor(1, 1), QColor(212, 208, 200));
    EXPECT_EQ(pressed.pixelColor(W - 2, H - 2), QColor(212, 208, 200));
    // The caption moved: in OverCol (blue) and 2 pixels right and down.
    auto blue = [](QColor c) { return c.blue() > 150 && c.red() < 100 && c.green() < 100; };
    EXPECT_GT(ctl::countPixels(pressed, pressed.rect(), blue), 10);
    QTest::mouseRelease(b, Qt::LeftButton, {}, QPoint(W / 2, H / 2));
}

TEST(FlatButton, FocusedButtonDrawsCaptionInOverColAndAFocusRectangle)
{
    ButtonDialog d;
    ASSERT_TRUE(ctl::showActive(&d.dialog));
    d.button->setFocus();
    ASSERT_TRUE(d.button->hasFocus());
    const QImage img = ctl::grab(d.button);
    ctl::save(d.button, "button_focused");
    EXPECT_EQ(img.pixelColor(0, 0), QColor(Qt::black)); // the focus frame covers the highlight corner
    EXPECT_EQ(img.pixelColor(1, 1), QColor(Qt::white));
    // Dotted focus rectangle 3 pixels inside.
    const int dots =
        ctl::countPixels(img, QRect(3, 3, 1, img.height() - 6), [](QColor c) { return c == QColor(Qt::black); });
    // More than 3 but fewer than the column's full height of black pixels shows that the line is
    // dotted, not solid.
    EXPECT_GT(dots, 3);
    EXPECT_LT(dots, img.height() - 6);
}

// layoutContent works in whole pixels. Without a caption the picture is centred, e.g. a 15x15
// picture on 101x31 lands at ((101-15)/2, (31-15)/2) = (43, 8), and d=2 moves it to (45, 10). The
// offset d shifts picture and caption alike, as poLeft (21,7)/(42,9) becomes (23,9)/(44,11). With
// poTop on 100 wide, the picture's x is (100-16)/2 = 42 and the caption's is (100-40)/2 = 30.
TEST(FlatButton, ContentLayoutUsesIntegerDivisions)
{
    using B = FlatButton;
    struct Case {
        QSize size, pic, cap;
        B::TPicPos align;
        int d;
        QPoint picAt, capAt;
    };
    const QSize even(100, 30), odd(101, 31), pic16(16, 16), pic15(15, 15), cap(40, 13);
    const Case cases[] = {
        {even, pic16, cap, B::poLeft, 0, {21, 7}, {42, 9}},    {even, pic16, cap, B::poLeft, 2, {23, 9}, {44, 11}},
        {even, pic16, cap, B::poRight, 0, {66, 7}, {21, 9}},   {even, pic16, cap, B::poTop, 0, {42, -1}, {30, 18}},
        {even, pic16, cap, B::poBottom, 0, {42, 13}, {30, 0}}, {odd, pic15, cap, B::poLeft, 0, {22, 8}, {42, 9}},
        {odd, pic15, cap, B::poTop, 2, {45, 1}, {32, 19}},     {odd, pic15, QSize(), B::poLeft, 2, {45, 10}, {}},
    };
    for (const Case& c : cases) {
        const B::ContentLayout l = B::layoutContent(c.size, c.pic, c.cap, c.align, c.d);
        EXPECT_EQ(l.picture.topLeft(), c.picAt) << int(c.align) << " d=" << c.d;
        // An empty caption size must give a null caption rectangle, not one of zero size at some
        // position.
        if (!c.cap.isEmpty())
            EXPECT_EQ(l.caption.topLeft(), c.capAt) << int(c.align) << " d=" << c.d;
        else
            EXPECT_TRUE(l.caption.isNull());
    }
    const B::ContentLayout captionOnly = B::layoutContent(odd, QSize(), cap, B::poTop, 0);
    EXPECT_TRUE(captionOnly.picture.isNull());
    // A caption with no picture is centred on both axes: (101-40)/2 = 30 and (31-13)/2 = 9.
    EXPECT_EQ(captionOnly.caption.topLeft(), QPoint(30, 9));
}

// The painted picture and caption stand where the layout says, normal and pressed.
TEST(FlatButton, PaintedContentFollowsTheLayout)
{
    using B = FlatButton;
    FlatButton b;
    b.resize(120, 60);
    b.setColor(QColor(212, 208, 200));
    b.setCaption("Kaydet");
    b.setGlpyh(keyed(Qt::red));
    const QFontMetrics fm(b.font());
    // The caption size is measured with the button's own bold font so the layout matches what
    // painting uses.
    const QSize cap(fm.horizontalAdvance("Kaydet"), fm.height());
    auto redBox = [](const QImage& img) {
        QRect box;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (img.pixelColor(x, y) == QColor(Qt::red))
                    box |= QRect(x, y, 1, 1);
        return box;
    };
    auto inkBox = [](const QImage& img, const QRect& within) {
        QRect box;
        for (int y = within.top(); y <= within.bottom(); ++y)
            for (int x = within.left(); x <= within.right(); ++x)
                if (img.pixelColor(x, y).lightness() < 100)
                    box |= QRect(x, y, 1, 1);
        return box;
    };
    for (B::TPicPos align : {B::poLeft, B::poRight, B::poTop, B::poBottom}) {
        b.setGlphyAlign(align);
        const B::ContentLayout l = B::layoutContent(b.size(), QSize(16, 16), cap, align, 0);
        const QImage img = ctl::grab(&b);
        // keyed's red square starts 2 pixels in and is 12x12, so its box is the layout's 16x16
        // picture rectangle shrunk by 2 on every side.
        EXPECT_EQ(redBox(img), l.picture.adjusted(2, 2, -2, -2))
            << int(align); // the 12x12 square inside the key colour
        // The caption's ink lies inside its box (the face is light, the edges are left out).
        const QRect ink = inkBox(img, QRect(2, 2, b.width() - 4, b.height() - 4)); // red is too light to count
        EXPECT_FALSE(ink.isEmpty()) << int(align);
        // The caption rectangle is widened by one pixel each way so antialiased ink at its edge
        // still counts as inside.
        EXPECT_TRUE(l.caption.adjusted(-1, -1, 1, 1).contains(ink))
            << int(align) << " ink " << ink.x() << "," << ink.y();
    }
    // Without a caption the picture is centred; with ShowCaption off as well.
    b.setShowCaption(false);
    // On 120x60 the centred 16x16 picture sits at (52, 22), so its red square is at (54, 24), size
    // 12x12.
    EXPECT_EQ(redBox(ctl::grab(&b)), QRect(60 - 8 + 2, 30 - 8 + 2, 12, 12));
    b.setShowCaption(true);
    b.setCaption(QString());
    EXPECT_EQ(redBox(ctl::grab(&b)), QRect(60 - 8 + 2, 30 - 8 + 2, 12, 12));
}

TEST(FlatButton, ReleaseOutsideDoesNotClickInsideClicksAndClosesTheDialog)
{
    ButtonDialog d;
    d.button->setModalResult(mrOk);
    ASSERT_TRUE(ctl::showActive(&d.dialog));
    FlatButton* b = d.button;
    const QPoint mid(50, 15);

    QTest::mousePress(b, Qt::LeftButton, {}, mid);
    // A press both holds the mouse and, since the button is a tab stop, takes the focus.
    EXPECT_TRUE(b->isHeld());
    EXPECT_TRUE(b->hasFocus()); // a tab stop takes the focus on press
    ctl::moveHeld(b, QPoint(200, 200));
    // Leaving while held clears the pressed look but keeps the button held, so a release outside
    // clicks nothing and ends the hold.
    EXPECT_FALSE(b->isPressed());
    QTest::mouseRelease(b, Qt::LeftButton, {}, QPoint(200, 200));
    EXPECT_EQ(d.clicks, 0);
    EXPECT_FALSE(b->isHeld());
    EXPECT_TRUE(d.dialog.isVisible());

    // Out and back in while held: pressed again, and the release clicks.
    QTest::mousePress(b, Qt::LeftButton, {}, mid);
    ctl::moveHeld(b, QPoint(-5, 15));
    EXPECT_FALSE(b->isPressed());
    ctl::moveHeld(b, mid);
    // Coming back inside while still held presses it again. The release then clicks, sets the
    // dialog result to mrOk and closes the dialog.
    EXPECT_TRUE(b->isPressed());
    QTest::mouseRelease(b, Qt::LeftButton, {}, mid);
    EXPECT_EQ(d.clicks, 1);
    EXPECT_EQ(d.dialog.result(), mrOk);
    EXPECT_FALSE(d.dialog.isVisible());
}

TEST(FlatButton, ModalResultEndsExecAndAHandlerMayKeepTheDialogOpen)
{
    ButtonDialog d;
    d.button->setModalResult(mrCancel);
    // The zero-delay timer fires inside exec's own event loop, so the click happens while the
    // dialog runs modally and exec returns that result.
    QTimer::singleShot(0, d.button, [&] { d.button->click(); });
    EXPECT_EQ(d.dialog.exec(), mrCancel);

    // A handler refusing the input sets the result back to none: the dialog stays.
    ButtonDialog keep;
    keep.button->setModalResult(mrOk);
    // The dialog stays open when an OnClick handler resets the result to mrNone, so the result is
    // applied before the handlers and checked after them.
    QObject::connect(keep.button, &FlatButton::OnClick, [&] { keep.dialog.setResult(mrNone); });
    ASSERT_TRUE(ctl::showActive(&keep.dialog));
    keep.button->click();
    EXPECT_EQ(keep.clicks, 1);
    EXPECT_TRUE(keep.dialog.isVisible());

    // Without a modal result a click leaves the dialog open.
    ButtonDialog plain;
    ASSERT_TRUE(ctl::showActive(&plain.dialog));
    plain.button->click();
    EXPECT_EQ(plain.clicks, 1);
    EXPECT_TRUE(plain.dialog.isVisible());
}

TEST(FlatButton, KeyboardSpaceEnterAndOtherKeys)
{
    ButtonDialog d;
    ASSERT_TRUE(ctl::showActive(&d.dialog));
    FlatButton* b = d.button;
    b->setFocus();

    // Space only presses the button; the click comes on release.
    QTest::keyPress(b, Qt::Key_Space);
    EXPECT_TRUE(b->isPressed());
    EXPECT_EQ(d.clicks, 0);
    QTest::keyRelease(b, Qt::Key_Space);
    EXPECT_EQ(d.clicks, 1);
    EXPECT_FALSE(b->isPressed());

    // Another key while Space is down ends the press; the Space release then does nothing.
    QTest::keyPress(b, Qt::Key_Space);
    // Any other key ends the press, so the later Space release finds nothing to click.
    QTest::keyClick(b, Qt::Key_A);
    EXPECT_FALSE(b->isPressed());
    QTest::keyRelease(b, Qt::Key_Space);
    EXPECT_EQ(d.clicks, 1);

    // Return clicks at once. The dialog stays open because this button has no modal result and the
    // dialog received no Enter.
    QTest::keyClick(b, Qt::Key_Return);
    EXPECT_EQ(d.clicks, 2);
    EXPECT_TRUE(d.dialog.isVisible()); // Enter went to the button, not to the dialog

    // A focus change in the window ends a press.
    QTest::keyPress(b, Qt::Key_Space);
    // Moving the focus away while Space is down also ends the press.
    d.other->setFocus();
    EXPECT_FALSE(b->isPressed());
    QTest::keyRelease(b, Qt::Key_Space);
    EXPECT_EQ(d.clicks, 2);

    // The "&" of the caption gives Alt+T.
    QTest::keyClick(&d.dialog, Qt::Key_T, Qt::AltModifier);
    EXPECT_EQ(d.clicks, 3);
}

TEST(FlatButton, DisabledButtonDoesNotClickAndDrawsGreyAndEmbossed)
{
    ButtonDialog d;
    ImageList images;
    images.add(keyed(Qt::red));
    // The picture comes from the image list through index 0, not from Glpyh.
    d.button->setImages(&images);
    d.button->setImageIndex(0);
    d.button->setColor(QColor(212, 208, 200));
    ASSERT_TRUE(ctl::showActive(&d.dialog));
    d.other->setFocus();
    auto red = [](QColor c) { return c.red() > 200 && c.green() < 60 && c.blue() < 60; };
    auto magenta = [](QColor c) { return c == QColor(Qt::magenta); };
    auto grey = [](QColor c) { return c == QColor(128, 128, 128); };
    const QRect inside(2, 2, d.button->width() - 4, d.button->height() - 4); // within the edges

    const QImage enabled = ctl::grab(d.button);
    // Enabled: exactly the 12x12 red square is drawn, and the magenta border becomes face colour.
    EXPECT_EQ(ctl::countPixels(enabled, enabled.rect(), red), 12 * 12);
    EXPECT_EQ(ctl::countPixels(enabled, enabled.rect(), magenta), 0); // the transparent colour became the face

    d.button->setEnabled(false);
    QTest::mouseClick(d.button, Qt::LeftButton, {}, QPoint(50, 15));
    EXPECT_EQ(d.clicks, 0);
    EXPECT_FALSE(d.button->isPressed());
    const QImage disabled = ctl::grab(d.button);
    ctl::save(d.button, "button_disabled");
    EXPECT_EQ(ctl::countPixels(disabled, disabled.rect(), red), 0);
    EXPECT_EQ(ctl::countPixels(disabled, disabled.rect(), magenta), 0);
    // Embossed: the shape in the shadow colour, its highlight copy showing along the right and bottom.
    const QColor shadow = d.button->palette().color(QPalette::Dark);
    const QColor light = d.button->palette().color(QPalette::Light);
    // The Light and Dark counts below can only tell the two copies apart if the colours differ.
    ASSERT_NE(shadow, light);
    EXPECT_EQ(ctl::countPixels(disabled, inside, [&](QColor c) { return c == shadow; }), 12 * 12);
    // Disabled: the shape is drawn in the Dark colour with a Light copy behind it, offset one
    // pixel right and down. Only the copy's right column and bottom row show: 12 + 12 - 1 = 23
    // pixels, because the corner is shared.
    EXPECT_EQ(ctl::countPixels(disabled, inside, [&](QColor c) { return c == light; }), 12 + 12 - 1);
    EXPECT_GT(ctl::countPixels(disabled, disabled.rect(), grey), 5); // the caption in the grey colour

    // A Glpyh picture is drawn unchanged even when disabled.
    d.button->setGlpyh(keyed(Qt::red));
    const QImage glyph = ctl::grab(d.button);
    EXPECT_EQ(ctl::countPixels(glyph, glyph.rect(), red), 12 * 12);

    d.button->setEnabled(true);
    // Re-enabling restores mouse clicks.
    QTest::mouseClick(d.button, Qt::LeftButton, {}, QPoint(50, 15));
    EXPECT_EQ(d.clicks, 1);
}

TEST(FlatButton, GradientRunsFromStartToEndColour)
{
    FlatButton b;
    b.resize(200, 30);
    b.setShowCaption(false);
    b.setGradient(FlatButton::grLeftToRight);
    b.setGradStartCl(QColor(255, 0, 0));
    b.setGradEndCl(QColor(0, 0, 255));
    QImage img = ctl::grab(&b);
    ctl::save(&b, "button_gradient");
    // The first and last face pixels carry the exact end colours. The middle is close to the
    // average, (128, 0, 128), within 10.
    EXPECT_EQ(img.pixelColor(3, 15), QColor(255, 0, 0));
    EXPECT_EQ(img.pixelColor(196, 15), QColor(0, 0, 255));
    EXPECT_TRUE(ctl::near(img.pixelColor(100, 15), QColor(128, 0, 128), 10));

    b.setGradient(FlatButton::grBottomToTop);
    img = ctl::grab(&b);
    // Row 28 belongs to the 2-pixel dark edge, so the face's lowest visible row is 27, which holds
    // the second band.
    EXPECT_EQ(img.pixelColor(100, 28), QColor(Qt::black)); // the 2-pixel dark edge
    // The lowest row of the face shows the second band: the first lies under the dark edge.
    EXPECT_TRUE(ctl::near(img.pixelColor(100, 27), QColor(255, 0, 0), 10));
    EXPECT_TRUE(ctl::near(img.pixelColor(100, 2), QColor(0, 0, 255), 15));
}

TEST(FlatButton, GradientHasFiftyBandsInEachDirection)
{
    FlatButton b;
    b.resize(300, 120);
    b.setShowCaption(false);
    b.setGradStartCl(QColor(0, 200, 0));
    b.setGradEndCl(QColor(200, 0, 100));
    struct Case {
        FlatButton::GradientStyle gradient;
        QPoint startAt, endAt;
        bool vertical;
    };
    // Points just inside the highlight and the dark edge.
    const Case cases[] = {
        {FlatButton::grLeftToRight, {2, 60}, {297, 60}, false},
        {FlatButton::grRightToLeft, {297, 60}, {2, 60}, false},
        {FlatButton::grTopToBottom, {150, 2}, {150, 117}, true},
        {FlatButton::grBottomToTop, {150, 117}, {150, 2}, true},
    };
    for (const Case& c : cases) {
        b.setGradient(c.gradient);
        const QImage img = ctl::grab(&b);
        EXPECT_EQ(img.pixelColor(c.startAt), QColor(0, 200, 0)) << int(c.gradient);
        EXPECT_EQ(img.pixelColor(c.endAt), QColor(200, 0, 100)) << int(c.gradient);
        QSet<QRgb> bands;
        const int from = 2, to = c.vertical ? 117 : 297;
        for (int i = from; i <= to; ++i)
            bands.insert(img.pixel(c.vertical ? QPoint(150, i) : QPoint(i, 60)));
        EXPECT_EQ(bands.size(), 50) << int(c.gradient);
    }
    // With grNone the face is filled with Color instead of the gradient colours.
    b.setGradient(FlatButton::grNone);
    b.setColor(QColor(10, 20, 30));
    EXPECT_EQ(ctl::grab(&b).pixelColor(150, 60), QColor(10, 20, 30));
}

TEST(FlatButton, DropDownMenuOpensBelowAndClosingItFinishesTheClick)
{
    ButtonDialog d;
    QMenu menu;
    menu.addAction("Bir");
    d.button->setDropDownMenu(&menu);
    ASSERT_TRUE(ctl::showActive(&d.dialog));
    QPoint openedAt;
    bool wasOpen = false;
    // The menu opens and is closed during mousePress itself, so the check and the close run from
    // this callback registered with testenv::when.
    testenv::when([&] { return menu.isVisible(); },
                  [&] {
                      wasOpen = true;
                      openedAt = menu.pos();
                      menu.close();
                  },
                  &menu);
    QTest::mousePress(d.button, Qt::LeftButton, {}, QPoint(50, 15));
    EXPECT_TRUE(wasOpen);
    // The menu opens one pixel right of the button's left edge and one pixel below its bottom.
    EXPECT_EQ(openedAt, d.button->mapToGlobal(QPoint(1, d.button->height() + 1)));
    // Closing the menu completes the click: one OnClick, and neither pressed nor held afterwards.
    EXPECT_EQ(d.clicks, 1);
    EXPECT_FALSE(d.button->isPressed());
    EXPECT_FALSE(d.button->isHeld());
}

TEST(FlatButton, SpaceAndEnterOpenTheDropDownWithoutClicking)
{
    for (Qt::Key key : {Qt::Key_Space, Qt::Key_Return}) {
        ButtonDialog d;
        QMenu menu;
        menu.addAction("Bir");
        d.button->setDropDownMenu(&menu);
        ASSERT_TRUE(ctl::showActive(&d.dialog));
        d.button->setFocus();
        bool wasOpen = false;
        testenv::when([&] { return menu.isVisible(); },
                      [&] {
                          wasOpen = true;
                          menu.close();
                      },
                      &menu);
        // On key press the menu opens; the following release must click nothing and leave the
        // button unpressed.
        QTest::keyPress(d.button, key);
        EXPECT_TRUE(wasOpen) << key;
        QTest::keyRelease(d.button, key);
        EXPECT_EQ(d.clicks, 0) << key;
        EXPECT_FALSE(d.button->isPressed()) << key;
    }
}

TEST(FlatButton, RightButtonOpensThePopupMenuAtTheMouse)
{
    ButtonDialog d;
    QMenu popup;
    popup.addAction("Bir");
    ASSERT_TRUE(ctl::showActive(&d.dialog));
    // Without a popup menu a right click changes nothing and never counts as a click.
    QTest::mouseClick(d.button, Qt::RightButton, {}, QPoint(30, 10)); // no menu: nothing happens
    EXPECT_EQ(d.clicks, 0);
    d.button->setPopupMenu(&popup);
    QTest::mousePress(d.button, Qt::RightButton, {}, QPoint(30, 10));
    EXPECT_TRUE(popup.isVisible());
    // The popup opens at the mouse point in global coordinates, and the right button leaves no
    // pressed state.
    EXPECT_EQ(popup.pos(), d.button->mapToGlobal(QPoint(30, 10)));
    EXPECT_FALSE(d.button->isPressed());
    popup.close();
    EXPECT_EQ(d.clicks, 0);
}

TEST(FlatButton, MouseOverDrawsTheCaptionInOverCol)
{
    ButtonDialog d;
    d.button->setOverCol(QColor(0, 160, 0));
    ASSERT_TRUE(ctl::showActive(&d.dialog));
    d.other->setFocus(); // the focused look would draw OverCol too
    auto over = [](QColor c) { return c == QColor(0, 160, 0); };
    // While the focus is elsewhere and the mouse is outside, no pixel has OverCol.
    EXPECT_EQ(ctl::countPixels(ctl::grab(d.button), d.button->rect(), over), 0);
    // The enter and leave events are sent straight to the button, with no real cursor movement.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(d.button->mapToGlobal(QPoint(5, 5))));
    QApplication::sendEvent(d.button, &enter);
    EXPECT_GT(ctl::countPixels(ctl::grab(d.button), d.button->rect(), over), 10);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(d.button, &leave);
    EXPECT_EQ(ctl::countPixels(ctl::grab(d.button), d.button->rect(), over), 0);

    // A disabled button takes no notice of the mouse.
    d.button->setEnabled(false);
    QApplication::sendEvent(d.button, &enter);
    // A disabled button ignores the enter event and keeps its normal caption colour.
    EXPECT_EQ(ctl::countPixels(ctl::grab(d.button), d.button->rect(), over), 0);
}

TEST(FlatButton, DestroyedImageListAndMenusAreDropped)
{
    FlatButton b;
    b.setShowCaption(false);
    auto images = std::make_unique<ImageList>();
    images->add(keyed(Qt::red));
    auto menu = std::make_unique<QMenu>();
    auto popup = std::make_unique<QMenu>();
    b.setImages(images.get());
    b.setImageIndex(0);
    b.setDropDownMenu(menu.get());
    b.setPopupMenu(popup.get());
    auto red = [](QColor c) { return c == QColor(Qt::red); };
    EXPECT_EQ(ctl::countPixels(ctl::grab(&b), b.rect(), red), 12 * 12);
    images.reset();
    menu.reset();
    popup.reset();
    // Destroying the image list and both menus clears the button's pointers to them.
    EXPECT_EQ(b.Images(), nullptr);
    EXPECT_EQ(b.DropDownMenu(), nullptr);
    EXPECT_EQ(b.PopupMenu(), nullptr);
    // With its image list gone, the button draws no picture.
    EXPECT_EQ(ctl::countPixels(ctl::grab(&b), b.rect(), red), 0);
}
