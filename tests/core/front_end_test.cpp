// The front end below the widgets: the button a box answers with when nobody chooses, the
// console that stands in without a window, installing one, and the wait cursor.
#include "core/FrontEnd.h"

#include "fake_front_end.h"

#include <gtest/gtest.h>

#include <QUrl>

#include <stdexcept>

namespace {

// Each row gives a box's buttons, its preselection and the answer PreselectedButton must give. A
// preselection counts only when it is among the buttons. Otherwise the first shown of Yes, No, OK
// and Cancel, in that order, wins: OK|No with nothing preselected gives No, and OK|Cancel gives
// OK.
TEST(PreselectedButtonTest, DefaultWhenShownOtherwiseFirstOfYesNoOkCancel)
{
    const struct {
        int buttons;
        MsgButton defaultButton;
        MsgButton expected;
    } cases[] = {
        {MbOk, MbNone, MbOk},
        {MbOk, MbOk, MbOk},
        {MbYes | MbNo, MbNone, MbYes},
        {MbYes | MbNo, MbNo, MbNo},
        {MbYes | MbNo | MbCancel, MbCancel, MbCancel},
        {MbYes | MbNo | MbCancel, MbNo, MbNo},
        {MbOk | MbCancel, MbNone, MbOk},
        {MbOk | MbCancel, MbCancel, MbCancel},
        {MbNo | MbCancel, MbNone, MbNo},
        {MbOk | MbNo, MbNone, MbNo},
        {MbCancel, MbNone, MbCancel},
        // A preselection that is not among the buttons is ignored.
        {MbOk | MbCancel, MbYes, MbOk},
        {MbYes | MbNo, MbCancel, MbYes},
        // No buttons at all: the box still has its OK.
        {MbNone, MbNone, MbOk},
    };
    for (const auto& c : cases) {
        // A fresh request is built for each row, so fields set by an earlier row cannot carry into
        // the next.
        MessageRequest r;
        r.buttons = c.buttons;
        r.defaultButton = c.defaultButton;
        // The streamed text names the failing row, because inside the loop the check alone would
        // only point at this line.
        EXPECT_EQ(PreselectedButton(r), c.expected) << "buttons " << c.buttons << ", default " << c.defaultButton;
    }
}

// The console front end writes "caption: text" plus a line break to standard error, or just the
// text when the caption is empty. It answers with the preselected button, as a box closed with
// Enter would.
TEST(ConsoleFrontEndTest, WritesTheTextToStandardErrorAndTakesThePreselectedAnswer)
{
    ConsoleFrontEnd console;
    const struct {
        QString caption;
        QString text;
        int buttons;
        MsgButton defaultButton;
        std::string written;
        MsgButton answer;
    } cases[] = {
        {"Soru", "Kaydı silmek istiyor musunuz?", MbYes | MbNo, MbNo, "Soru: Kaydı silmek istiyor musunuz?\n", MbNo},
        {"MERVATON Tavrion - Bilgi", "Yedek alındı.", MbOk, MbOk, "MERVATON Tavrion - Bilgi: Yedek alındı.\n", MbOk},
        {"", "Bağlantı kurulamadı", MbYes | MbNo | MbCancel, MbNone, "Bağlantı kurulamadı\n", MbYes},
    };
    for (const auto& c : cases) {
        MessageRequest r;
        r.caption = c.caption;
        r.text = c.text;
        r.buttons = c.buttons;
        r.defaultButton = c.defaultButton;
        // gtest captures standard error only between these two calls, so each row's output is
        // compared on its own.
        testing::internal::CaptureStderr();
        const MsgButton answer = console.message(r);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.written);
        EXPECT_EQ(answer, c.answer) << c.text.toStdString();
    }
    // Without a desktop the console reports the fixed program title, and openUrl reports failure.
    EXPECT_EQ(console.applicationTitle(), QStringLiteral("MERVATON Tavrion"));
    EXPECT_FALSE(console.openUrl(QUrl(QStringLiteral("https://www.mervaton.com"))));
}

TEST(FrontEndInstance, ConsoleUntilOneIsInstalledAndAgainAfterwards)
{
    // With nothing installed, instance() is a console front end. A FakeFrontEnd installs itself in
    // its constructor and clears the slot in its destructor, after which the console is back.
    EXPECT_NE(dynamic_cast<ConsoleFrontEnd*>(&FrontEnd::instance()), nullptr);
    {
        FakeFrontEnd fake;
        EXPECT_EQ(&FrontEnd::instance(), &fake);
    }
    EXPECT_NE(dynamic_cast<ConsoleFrontEnd*>(&FrontEnd::instance()), nullptr);
}

// WaitCursor calls beginBusy when constructed and endBusy when destroyed. Nested cursors therefore
// stack the depth, and an exception still unwinds it to zero.
TEST(WaitCursorTest, NestsAndEndsAlsoWhenTheWorkThrows)
{
    FakeFrontEnd fake;
    {
        WaitCursor outer;
        EXPECT_EQ(fake.busyDepth, 1);
        {
            WaitCursor inner;
            EXPECT_EQ(fake.busyDepth, 2);
        }
        EXPECT_EQ(fake.busyDepth, 1);
    }
    EXPECT_EQ(fake.busyDepth, 0);

    EXPECT_THROW(
        {
            WaitCursor busy;
            throw std::runtime_error("kopuk bağlantı");
        },
        std::runtime_error);
    EXPECT_EQ(fake.busyDepth, 0);
    // Three cursors were made (outer, inner and the one that throws), so beginBusy ran three times
    // even though the depth is back to zero.
    EXPECT_EQ(fake.busyCalls, 3);
}

} // namespace
