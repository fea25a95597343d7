// Note files: generated names, the values and their defaults, line breaks, the screen-edge
// correction and the reminder rule.
#include "accessories/NoteFile.h"

#include "TestSupport.h"

#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace notefile;

namespace {
// Truncate replaces earlier content, so each case reads only its own bytes. The file closes when f
// leaves scope.
void writeText(const QString& path, const QByteArray& text)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text);
}
} // namespace

TEST(NoteFile, GeneratedNames)
{
    // The name is the date as yyyyMMdd, then the time as HHmmss followed by the milliseconds, then
    // the given number. 09:05:04.042 gives 09050442, while 23:59:59.999 gives nine digits,
    // 235959999.
    EXPECT_EQ(generatedName(QDateTime(QDate(2024, 3, 7), QTime(9, 5, 4, 42)), 517),
              QStringLiteral("20240307_09050442_517.INI"));
    EXPECT_EQ(generatedName(QDateTime(QDate(2024, 12, 25), QTime(23, 59, 59, 999)), 0),
              QStringLiteral("20241225_235959999_0.INI"));
    static const QRegularExpression shape(QStringLiteral("^\\d{8}_\\d{8,9}_\\d{1,4}\\.INI$"));
    // Without arguments the current time is used, and the name must still fit the pattern.
    EXPECT_TRUE(shape.match(generatedName()).hasMatch()) << generatedName().toStdString();
}

TEST(NoteFile, LineBreaks)
{
    // CRLF, a lone CR and a lone LF all become ^M. Decoding always gives CRLF back.
    EXPECT_EQ(EncodeLineBreak(QStringLiteral("a\r\nb\rc\nd")), QStringLiteral("a^Mb^Mc^Md"));
    EXPECT_EQ(DecodeLineBreak(QStringLiteral("a^Mb")), QStringLiteral("a\r\nb"));
}

TEST(NoteFile, WrittenAndReadBack)
{
    TempHome home;
    const QString path = home.path() + "n.INI";
    NoteData n;
    n.Top = 120;
    n.Left = -30;
    n.Date = QDate(2024, 3, 7);
    n.Hour = QStringLiteral("23");
    n.Minute = QStringLiteral("55");
    n.Alarm = false;
    n.Shown = true;
    n.Text = QStringLiteral("Doğum günü\r\nhediye = çiçek");
    ASSERT_TRUE(write(path, n));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    // The date is stored as a day count from 30 December 1899, the date an unreadable value reads
    // back as. 1 January 2024 is 45292, and adding 31 days of January, 29 of February and 6 more
    // gives 45358 for 7 March.
    EXPECT_TRUE(text.contains(QStringLiteral("D_TARIH=45358"))) << text.toStdString();
    // Booleans are written as 0 and -1, but reading also accepts True and False.
    EXPECT_TRUE(text.contains(QStringLiteral("D_ALARM=0"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("D_GOSTER=-1"))) << text.toStdString();
    // The text stays on one line, with ^M for each break, and an = inside it is kept as text.
    EXPECT_TRUE(text.contains(QStringLiteral("D_NOT=Doğum günü^Mhediye = çiçek"))) << text.toStdString();
    const auto back = read(path);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Top, 120);
    EXPECT_EQ(back->Left, -30);
    EXPECT_EQ(back->Date, n.Date);
    EXPECT_EQ(back->time(), QTime(23, 55));
    EXPECT_FALSE(back->Alarm);
    EXPECT_TRUE(back->Shown);
    EXPECT_EQ(back->Text, n.Text);

    // setValue and setPosition change single keys in place. Everything else, the text among it,
    // reads back as written.
    ASSERT_TRUE(setValue(path, QStringLiteral("D_ALARM"), QStringLiteral("True")));
    ASSERT_TRUE(setPosition(path, 5, 6));
    EXPECT_TRUE(read(path)->Alarm);
    EXPECT_EQ(read(path)->Top, 5);
    EXPECT_EQ(read(path)->Text, n.Text);
    // On a missing file setValue returns false.
    EXPECT_FALSE(setValue(home.path() + "gone.INI", QStringLiteral("D_ALARM"), QStringLiteral("False")));
}

TEST(NoteFile, DefaultsTruncatedAndGarbage)
{
    TempHome home;
    const QString path = home.path() + "n.INI";
    // An older installation's file in Windows-1254, cut after the date; the rest takes defaults.
    writeText(path, "D_UST=10\r\nD_SOL=20\r\nD_TARIH=45358,75\r\nD_NOT=\xE7i\xE7"
                    "ek^Msu\r\n");
    auto n = read(path);
    ASSERT_TRUE(n);
    EXPECT_EQ(n->Date, QDate(2024, 3, 7));
    // With no hour or minute in the file, the time defaults to 08:00, and alarm and shown both
    // default to true.
    EXPECT_EQ(n->time(), QTime(8, 0));
    EXPECT_TRUE(n->Alarm);
    EXPECT_TRUE(n->Shown);
    EXPECT_EQ(n->Text, QStringLiteral("çiçek\r\nsu"));

    // LF-only lines are accepted. An unreadable date gives 30 December 1899, an unreadable hour
    // leaves the time invalid, and False is read as false.
    writeText(path, "D_TARIH=yarin\nD_SAAT1=xx\nD_ALARM=True\nD_GOSTER=False\n");
    n = read(path);
    ASSERT_TRUE(n);
    EXPECT_EQ(n->Date, QDate(1899, 12, 30));
    EXPECT_FALSE(n->time().isValid());
    EXPECT_FALSE(n->Shown);

    for (const QByteArray& junk :
         {QByteArray(), QByteArray("\x00\x01\xFF\xFE garbage", 13), QByteArray("[x]\nA=1\n")}) {
        writeText(path, junk);
        EXPECT_FALSE(read(path)) << junk.toHex().toStdString();
    }
    EXPECT_FALSE(read(home.path() + "missing.INI"));
}

TEST(NoteFile, KeptOnScreen)
{
    const QSize win(200, 150), screen(1024, 768);
    EXPECT_EQ(keptOnScreen({10, 10}, win, screen), QPoint(10, 10));
    // Only the right and bottom edges are corrected, to 5 px inside. 900 + 200 passes 1024, so x
    // becomes 819; negative coordinates are left alone.
    EXPECT_EQ(keptOnScreen({900, 10}, win, screen), QPoint(1024 - 200 - 5, 10));
    EXPECT_EQ(keptOnScreen({10, 700}, win, screen), QPoint(10, 768 - 150 - 5));
    EXPECT_EQ(keptOnScreen({-50, -40}, win, screen), QPoint(-50, -40));
}

TEST(NoteFile, ReminderRule)
{
    const QDateTime now(QDate(2024, 3, 7), QTime(14, 30));
    struct Case {
        const char* what;
        bool alarm;
        QDate date;
        QTime time;
        bool due;
    };
    const Case cases[] = {
        {"due now", true, QDate(2024, 3, 7), QTime(14, 30), true},
        {"alarm off", false, QDate(2024, 3, 7), QTime(8, 0), false},
        {"tomorrow", true, QDate(2024, 3, 8), QTime(0, 0), false},
        {"later today", true, QDate(2024, 3, 7), QTime(14, 35), false},
        {"date passed, time of day not yet", true, QDate(2024, 3, 1), QTime(15, 0), false},
        {"date passed, time of day passed", true, QDate(2024, 3, 1), QTime(9, 0), true},
        {"unreadable date counts as today", true, QDate(), QTime(9, 0), true},
        {"unreadable time never comes", true, QDate(2024, 3, 1), QTime(), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isDue(c.alarm, c.date, c.time, now), c.due) << c.what;
}

TEST(NoteFile, NewNotesOpenInsideTheWorkAreaOneStepApart)
{
    const QSize note(190, 170);
    struct Case {
        const char* what;
        QRect area;
        int index;
        QPoint place;
    };
    // The first place is 16 px in from the area's corner, and each index steps 24 px diagonally.
    // When a note would leave the area, the count starts over from the first place.
    const Case cases[] = {
        {"the first", QRect(300, 200, 800, 500), 0, QPoint(316, 216)},
        {"the second", QRect(300, 200, 800, 500), 1, QPoint(340, 240)},
        // 500 - 170 - 32 = 298 px of room: 13 steps of 24 fit, the 14th starts over.
        {"the last that fits", QRect(300, 200, 800, 500), 12, QPoint(316 + 12 * 24, 216 + 12 * 24)},
        {"starting over", QRect(300, 200, 800, 500), 13, QPoint(316, 216)},
        {"exactly one place", QRect(0, 0, 190 + 32, 170 + 32), 5, QPoint(16, 16)},
        {"an area narrower than a note", QRect(50, 60, 100, 400), 2, QPoint(50, 76)},
        {"a negative index", QRect(300, 200, 800, 500), -3, QPoint(316, 216)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QPoint p = newNotePlace(c.area, note, c.index);
        EXPECT_EQ(p, c.place);
        // Containment is only checked where a note can fit at all.
        if (c.area.width() >= note.width() && c.area.height() >= note.height()) {
            EXPECT_TRUE(c.area.contains(QRect(p, note)));
        }
    }
}
