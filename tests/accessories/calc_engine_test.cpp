// The adding machine as key sequences: what the display, the tape and the clipboard show after
// each sequence. Letters stand for the keys that are not characters.
#include "accessories/CalcEngine.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

// Each test case builds its own Keys, so the engine, its memory and the copied strings never carry
// over from one sequence to the next. The clipboard callback appends every copy to copies. A case
// can then check the last copy, or check that nothing was copied at all.
struct Keys {
    CalcEngine engine;
    QStringList copies;
    // Once set, this stays true for the life of the object. A test can therefore ask whether any
    // Esc in any of the sequences pressed so far asked to close.
    bool closeAsked = false;
    Keys()
    {
        // The lambda holds this, so the Keys object is used where it was built; every test
        // declares it as a local and never copies it.
        engine.setClipboardCopy([this](const QString& s) { copies << s; });
    }
    // "E" Enter, "B" Backspace, "X" Esc, "D" Delete, "R" Shift+Delete, "M"/"N" memory plus and
    // minus, "G" recall, "C" memory clear; every other character goes in as it is.
    void keys(const char* seq)
    {
        // The loop reads up to the terminating NUL, so an empty sequence presses nothing.
        for (const char* p = seq; *p; ++p) {
            switch (*p) {
            case 'E':
                engine.pressChar(u'\r');
                break;
            case 'B':
                engine.pressChar(u'\b');
                break;
            case 'X':
                // pressEscape is evaluated first, so every X reaches the engine before the || is
                // tested. The || keeps an earlier close request: a later Esc that only resets
                // cannot clear it.
                closeAsked = engine.pressEscape() == CalcEngine::EscClose || closeAsked;
                break;
            case 'D':
                engine.pressKey(CalcEngine::Delete);
                break;
            case 'R':
                engine.pressKey(CalcEngine::ResetAll);
                break;
            case 'M':
                engine.pressKey(CalcEngine::MemoryAdd);
                break;
            case 'N':
                engine.pressKey(CalcEngine::MemorySubtract);
                break;
            case 'G':
                engine.pressKey(CalcEngine::MemoryRecall);
                break;
            case 'C':
                engine.pressKey(CalcEngine::MemoryClear);
                break;
            default:
                // Digits, operators, the comma, % and @ go in unchanged. @ is the root key, as 16@
                // giving 4 and 2@ giving 1,4142135623731 show.
                engine.pressChar(QChar::fromLatin1(*p));
            }
        }
    }
};

// An empty tape string means no tape lines, since joining an empty list gives "".
struct Case {
    const char* keys;
    const char* display;
    const char* tape;     // lines joined with "|"
    const char* lastCopy; // nullptr: nothing copied
};

// Comma is the decimal sign and dot groups thousands on the display, but the clipboard gets the
// number ungrouped: 0-1234567E shows -1.234.567 and copies -1234567. With + and - the percent is
// taken of the first operand (200+10% adds 20). With * and / it becomes a factor: 50*10%
// multiplies by 0,1.
const Case kCases[] = {
    {"200+10%", "220", "200 + 20 = 220", "220"},
    {"200+10%E", "220", "200 + 20 = 220", "220"},
    {"200-10%", "180", "200 - 20 = 180", "180"},
    {"50*10%", "5", "50 * 0,1 = 5", "5"},
    {"50/10%", "500", "50 / 0,1 = 500", "500"},
    {"10%", "10", "", "10"},
    {"8-3E", "5", "8 - 3 = 5", "5"},
    {"2+3+4E", "9", "2 + 3 = 5|5 + 4 = 9", "9"},
    {"5E+3E", "8", "5 + 3 = 8", "8"},
    {"6+*2E", "12", "6 * 2 = 12", "12"},
    {"1234567", "1.234.567", "", nullptr},
    {"1234,5", "1.234,5", "", nullptr},
    {"0,5", "0,5", "", nullptr},
    {"1,,2", "1,2", "", nullptr},
    {"007", "7", "", nullptr},
    {"1234567890123456", "123.456.789.012.345", "", nullptr},
    {"5B", "0", "", nullptr},
    {"123B", "12", "", nullptr},
    {"1,B", "1", "", nullptr},
    {"12D", "0", "", nullptr},
    {"1-3E", "-2", "1 - 3 = -2", "-2"},
    {"0-1234567E", "-1.234.567", "0 - 1.234.567 = -1.234.567", "-1234567"},
    {"1-3EB", "0", "1 - 3 = -2", "-2"},
    {"1/3E", "0,3333333333333", "1 / 3 = 0,3333333333333", "0,3333333333333"},
    {"2/3E", "0,6666666666666", "2 / 3 = 0,6666666666666", "0,6666666666666"},
    {"0,1+0,2E", "0,3", "0,1 + 0,2 = 0,3", "0,3"},
    {"16@", "4", "", nullptr},
    {"2@", "1,4142135623731", "", nullptr},
    {"16@+1E", "5", "4 + 1 = 5", "5"},
    {"7/0E", "Hata", "", "Hata"},
    {"7/0,E", "Hata", "", "Hata"},
    {"9@-", "3", "", "3"},
    {"5MD3MGE", "8", "", "8"},
    {"5MD2NG", "3", "", nullptr},
    {"5MCG", "0", "", nullptr},
    {"1+2EX", "0", "", "3"},
    {"999999999999999*10E", "Hata", "", "Hata"},
};

QString joined(const QStringList& l) { return l.join(u'|'); }

} // namespace

TEST(CalcEngine, KeySequences)
{
    for (const Case& c : kCases) {
        Keys r;
        r.keys(c.keys);
        // The trace is opened after the keys are pressed but before any expectation, so every
        // failure below names its sequence.
        SCOPED_TRACE(c.keys);
        EXPECT_EQ(r.engine.display(), QString::fromUtf8(c.display));
        EXPECT_EQ(joined(r.engine.tape()), QString::fromUtf8(c.tape));
        if (c.lastCopy) {
            // ASSERT ends the whole test at the first such failure, so back() is never called on
            // an empty list. The remaining cases are then not run.
            ASSERT_FALSE(r.copies.isEmpty());
            EXPECT_EQ(r.copies.back(), QString::fromUtf8(c.lastCopy));
        } else
            EXPECT_TRUE(r.copies.isEmpty()) << r.copies.join(u' ').toStdString();
    }
}

TEST(CalcEngine, ErrorLetsOnlyEscapeAndResetThrough)
{
    Keys r;
    r.keys("7/0E");
    EXPECT_EQ(r.engine.mode(), CalcEngine::Error);
    // Digits, operators, Enter, root, Backspace and comma are all pressed while in Error, and none
    // of them may change the display.
    r.keys("12+3E@B,");
    EXPECT_EQ(r.engine.display(), QStringLiteral("Hata"));
    // The first Esc out of Error only resets to Typing with 0. The second one, pressed from a 0
    // display, is the one that returns EscClose.
    r.keys("X");
    EXPECT_FALSE(r.closeAsked);
    EXPECT_EQ(r.engine.display(), QStringLiteral("0"));
    EXPECT_EQ(r.engine.mode(), CalcEngine::Typing);
    r.keys("X");
    EXPECT_TRUE(r.closeAsked);

    Keys s;
    s.keys("2+5E7/0E");
    // The finished 2+5 line stays, and the failed division adds no line, hence exactly one.
    ASSERT_EQ(s.engine.tape().size(), 1);
    // R is Shift+Delete: it leaves Error and empties the tape, and the next calculation works
    // normally.
    s.keys("R");
    EXPECT_EQ(s.engine.mode(), CalcEngine::Typing);
    EXPECT_TRUE(s.engine.tape().isEmpty());
    s.keys("4+4E");
    EXPECT_EQ(s.engine.display(), QStringLiteral("8"));
}

TEST(CalcEngine, NegativeRootIsAnError)
{
    Keys r;
    // 0-4E leaves -4 on the display, and its root is the error.
    r.keys("0-4E@");
    EXPECT_EQ(r.engine.display(), QStringLiteral("Hata"));
    EXPECT_EQ(r.engine.mode(), CalcEngine::Error);
}

TEST(CalcEngine, MemoryIndicatorAndErrorEntry)
{
    Keys r;
    EXPECT_FALSE(r.engine.memoryUsed());
    // The display shows 1/3 to thirteen decimals, while memory is expected to hold ten
    // (0.3333333333).
    r.keys("1/3EM");
    EXPECT_TRUE(r.engine.memoryUsed());
    EXPECT_DOUBLE_EQ(r.engine.memory(), 0.3333333333);
    r.keys("G");
    EXPECT_EQ(r.engine.entry(), QStringLiteral("0,3333333333"));
    // "Hata" is not a number to add.
    r.keys("7/0EM");
    EXPECT_DOUBLE_EQ(r.engine.memory(), 0.3333333333);
    // Memory clear also turns the memory indicator off.
    r.keys("C");
    EXPECT_FALSE(r.engine.memoryUsed());
}

TEST(CalcEngine, FormatNumber)
{
    // Grouping applies only to the integer part, a trailing comma is kept, and a minus sign stays
    // in front of the groups.
    const std::pair<const char*, const char*> cases[] = {
        {"0", "0"},
        {"1", "1"},
        {"123", "123"},
        {"1234", "1.234"},
        {"-123456", "-123.456"},
        {"1234,5678", "1.234,5678"},
        {"0,", "0,"},
        {"-1", "-1"},
    };
    for (auto [in, out] : cases)
        EXPECT_EQ(CalcEngine::formatNumber(QString::fromLatin1(in)), QString::fromLatin1(out)) << in;
}
