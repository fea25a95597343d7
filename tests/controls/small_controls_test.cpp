// The small controls: the bit button, the speed button, and the About texts of all.
#include "controls/ModalResult.h"
#include "controls/FormHeader.h"
#include "controls/MenuPanel.h"
#include "controls/HoverButton.h"
#include "controls/ButtonEdit.h"
#include "controls/SpeedButton.h"
#include "controls/FlatButton.h"

#include <QApplication>
#include <QDialog>
#include <QEnterEvent>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {
// A pixmap of one colour, so reading any pixel, such as (3, 3) below, tells which image a glyph
// came from.
QPixmap solid(QColor c, int size = 16)
{
    QPixmap pm(size, size);
    pm.fill(c);
    return pm;
}
} // namespace

// Every control that has one reports its own version text, and writing it changes nothing.
TEST(SmallControls, AboutIsReadOnlyWithEachControlsVersion)
{
    // Each case makes a control with no parent, which the unique_ptr then deletes; the class name
    // check confirms the meta-object reports the expected class before its About text is read.
    struct Case {
        const char* name;
        std::function<QObject*()> make;
        QString version;
    };
    const Case cases[] = {
        {"FlatButton", [] { return new FlatButton; }, "s1.06"},
        {"ButtonEdit", [] { return new ButtonEdit; }, "s1.04"},
        {"DataButtonEdit", [] { return new DataButtonEdit; }, "s1.04"},
        {"MenuPanel", [] { return new MenuPanel; }, "s1.04"},
        {"FormHeader", [] { return new FormHeader; }, "s1.02"},
        {"HoverButton", [] { return new HoverButton; }, "s1.01"},
    };
    for (const Case& c : cases) {
        std::unique_ptr<QObject> o(c.make());
        EXPECT_STREQ(o->metaObject()->className(), c.name);
        EXPECT_EQ(o->property("About").toString(), c.version) << c.name;
        // Writing About is ignored: the property still reads the control's own version afterwards.
        o->setProperty("About", "s9.99");
        EXPECT_EQ(o->property("About").toString(), c.version) << c.name;
    }
}

TEST(HoverButton, BoldUnderTheMouseAndModalResult)
{
    QDialog dialog;
    auto* b = new HoverButton("Kaydet", &dialog);
    b->setModalResult(mrYes);
    EXPECT_EQ(b->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_FALSE(b->font().bold());
    // An enter event makes the font bold and a Leave event makes it normal again, so the bold
    // state follows the mouse.
    QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QApplication::sendEvent(b, &enter);
    EXPECT_TRUE(b->font().bold());
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(b, &leave);
    EXPECT_FALSE(b->font().bold());

    int clicks = 0;
    QObject::connect(b, &HoverButton::OnClick, [&] { ++clicks; });
    // The zero-delay timer runs the click inside dialog.exec()'s event loop; the click ends the
    // dialog with the button's modal result and OnClick still fires once.
    QTimer::singleShot(0, b, [b] { b->click(); });
    EXPECT_EQ(dialog.exec(), mrYes);
    EXPECT_EQ(clicks, 1);
}

TEST(SpeedButton, GlyphFollowsTheImageListAndIndex)
{
    auto images = std::make_unique<ImageList>();
    images->add(solid(Qt::red));
    images->add(solid(Qt::green));
    SpeedButton b;
    // A glyph set directly gives way once an image list and index are set: the glyph then shows
    // list item 1, green.
    b.setIcon(QIcon(solid(Qt::yellow))); // a design-time glyph
    b.setImageIndex(1);
    b.setImageList(images.get());
    EXPECT_EQ(b.Glyph().toImage().pixelColor(3, 3), QColor(Qt::green));
    EXPECT_FALSE(b.icon().isNull());

    b.setImageIndex(0);
    EXPECT_EQ(b.Glyph().toImage().pixelColor(3, 3), QColor(Qt::red));
    // Replacing the list's item changes the glyph without a new setImageIndex call, so the glyph
    // follows the list's current content.
    images->replace(0, solid(Qt::blue));
    EXPECT_EQ(b.Glyph().toImage().pixelColor(3, 3), QColor(Qt::blue));

    // Index -1 clears both the glyph and the icon; an index past the list's end also gives no
    // glyph.
    b.setImageIndex(-1);
    EXPECT_TRUE(b.Glyph().isNull());
    EXPECT_TRUE(b.icon().isNull());
    b.setImageIndex(7); // a number the list does not hold
    EXPECT_TRUE(b.Glyph().isNull());

    b.setImageIndex(1);
    // Destroying the list clears the button's pointer to it, so later index changes find no list.
    images.reset();
    EXPECT_EQ(b.imageList(), nullptr);
    b.setImageIndex(0); // no list: the glyph is cleared, nothing is touched
    EXPECT_TRUE(b.Glyph().isNull());
}
