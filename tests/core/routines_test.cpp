// The shared pure routines: the user-name key filter, integer reading of settings and the
// scrambling of stored passwords.
#include "core/IniFile.h"
#include "core/Routines.h"
#include "core/Win1254.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QTemporaryDir>

#include <climits>
#include <cmath>
#include <limits>

// ---------------------------------------------------------------- UpperAsciiKey

TEST(UpperAsciiKeyTest, Table)
{
    // Backspace, digits, A-Z and '_' pass unchanged, and lower ASCII letters are upper-cased. The
    // Turkish letters fold to plain ASCII capitals, so 'ı' and 'İ' both become 'I'. Every other
    // key becomes QChar(0), which discards it.
    const struct {
        char16_t key;
        char16_t result; // 0: discarded
    } cases[] = {
        {u'\b', u'\b'}, {u'0', u'0'}, {u'9', u'9'}, {u'A', u'A'}, {u'Z', u'Z'}, {u'_', u'_'}, {u'a', u'A'},
        {u'z', u'Z'},   {u'i', u'I'}, {u'ç', u'C'}, {u'Ç', u'C'}, {u'ğ', u'G'}, {u'Ğ', u'G'}, {u'ı', u'I'},
        {u'İ', u'I'},   {u'ö', u'O'}, {u'Ö', u'O'}, {u'ş', u'S'}, {u'Ş', u'S'}, {u'ü', u'U'}, {u'Ü', u'U'},
        {u' ', 0},      {u'-', 0},    {u'é', 0},    {u'\r', 0},   {u'\t', 0},   {u'.', 0},    {u'@', 0},
        {u'â', 0},      {u'ß', 0},    {u'`', 0},    {u'[', 0},    {u'{', 0},    {u'/', 0},    {u':', 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(UpperAsciiKey(QChar(c.key)), QChar(c.result)) << "key U+" << std::hex << int(c.key);
}

// ---------------------------------------------------------------- VariantToInt

TEST(VariantToIntTest, NullsRoundingAndRange)
{
    // Null variants, typed or not, give the default. Doubles round half to even (2.5 to 2, 3.5 to
    // 4, -2.5 to -2), and strings are trimmed and accept ',' or '.' before rounding. Bools give 0
    // or 1.
    const struct {
        QVariant value;
        int expected;
    } cases[] = {
        {QVariant(), -7},
        {QVariant(QMetaType::fromType<int>()), -7}, // a typed null
        {QVariant(2.5), 2},
        {QVariant(3.5), 4},
        {QVariant(-2.5), -2},
        {QVariant(-3.5), -4},
        {QVariant(0.5), 0},
        {QVariant(2.4999), 2},
        {QVariant(2.5001), 3},
        {QVariant(-0.6), -1},
        {QVariant(2147483647.4), INT_MAX},
        {QVariant(-2147483648.5), INT_MIN}, // half to even stays in range
        {QVariant(42), 42},
        {QVariant(qint64(-5)), -5},
        {QVariant(QStringLiteral(" 250 ")), 250},
        {QVariant(QStringLiteral("2.5")), 2},
        {QVariant(QStringLiteral("3,5")), 4},
        {QVariant(QByteArray("17")), 17},
        {QVariant(true), 1},
        {QVariant(3.5f), 4},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VariantToInt(c.value, -7), c.expected) << c.value.toString().toStdString();
}

TEST(VariantToIntTest, UnconvertibleOrOutOfRangeThrows)
{
    // Unparsable or empty text, anything outside int after rounding, NaN, infinity and non-numeric
    // types such as a date all throw ConversionError instead of yielding the default. For example,
    // quint64 UINT_MAX is 4294967295, above INT_MAX.
    const QVariant bad[] = {
        QVariant(QStringLiteral("abc")),
        QVariant(QString(QLatin1String(""))),
        QVariant(QStringLiteral("12abc")),
        QVariant(2147483647.5), // rounds to 2^31
        QVariant(qint64(1) << 40),
        QVariant(quint64(UINT_MAX)),
        QVariant(QStringLiteral("99999999999")),
        QVariant(std::numeric_limits<double>::quiet_NaN()),
        QVariant(std::numeric_limits<double>::infinity()),
        QVariant(QDate(2024, 1, 1)),
    };
    for (const QVariant& v : bad)
        EXPECT_THROW(VariantToInt(v, 0), ConversionError) << v.toString().toStdString();
    try {
        // The error text must quote the rejected value and say that an integer was expected.
        VariantToInt(QVariant(QStringLiteral("abc")), 0);
    } catch (const ConversionError& e) {
        EXPECT_TRUE(e.text().contains(QStringLiteral("abc")));
        EXPECT_TRUE(e.text().contains(QStringLiteral("tam sayı")));
    }
}

// ---------------------------------------------------------------- ScrambleText

namespace {
// Accepts only printable ASCII from '!' to '~', so no space, control character or non-ASCII
// character can reach a settings line.
bool iniSafe(const QString& s)
{
    for (QChar c : s)
        if (c.unicode() < 0x21 || c.unicode() > 0x7E)
            return false;
    return true;
}

// Builds the one-character string that the given Windows-1254 byte decodes to.
QString win1254Char(int byte) { return fromWin1254(QByteArray(1, char(byte))); }
} // namespace

TEST(ScrambleTextTest, RoundTripsTurkishPasswordsInIniSafeForm)
{
    // These include the empty password, leading and trailing spaces, and '%', '=', ';', '#',
    // quotes and brackets that could clash with the escape or the settings syntax.
    const QString passwords[] = {
        QString(),
        QStringLiteral("masterkey"),
        QStringLiteral("ĞÜŞİÖÇğüşıöç"),
        QStringLiteral("Şifre 2024!"),
        QStringLiteral(" boşlukla başlar"),
        QStringLiteral("boşlukla biter "),
        QStringLiteral("%41%%yüzde=;#\"[x]"),
        QStringLiteral("€‰ÿ"),
    };
    for (const QString& p : passwords) {
        // Every password must scramble into printable ASCII and unscramble to itself, and a
        // non-empty one must also differ from its stored form.
        const QString stored = ScrambleText(p, true);
        EXPECT_TRUE(iniSafe(stored)) << stored.toStdString();
        if (!p.isEmpty()) {
            EXPECT_NE(stored, p);
        }
        EXPECT_EQ(ScrambleText(stored, false), p) << p.toStdString();
    }
}

TEST(ScrambleTextTest, ShiftWrapsModulo256)
{
    // The shift must lie between 1 and 255, so every byte moves and the modulo-256 wrap stays
    // meaningful.
    static_assert(kScrambleShift >= 1 && kScrambleShift <= 255);
    // The byte that lands on 0 and the last byte, which wraps past 255.
    EXPECT_EQ(ScrambleText(win1254Char(256 - kScrambleShift), true), QStringLiteral("%00"));
    // 0xFF plus the shift passes 255, and masking with 0xFF keeps the remainder; a shift of 3
    // would give 0x102 & 0xFF = 2.
    const int wrapped = (0xFF + kScrambleShift) & 0xFF;
    EXPECT_EQ(ScrambleText(QStringLiteral("%00"), false), win1254Char(256 - kScrambleShift));
    EXPECT_EQ(ScrambleText(ScrambleText(win1254Char(0xFF), true), false), win1254Char(0xFF));
    // Unescaping the wrapped byte and subtracting the shift modulo 256 must give back 0xFF.
    EXPECT_EQ(toWin1254(ScrambleText(QStringLiteral("%%1").arg(wrapped, 2, 16, QLatin1Char('0')), false)),
              QByteArray(1, char(0xFF)));

    // Every Windows-1254 byte, through a real Ayar.Ini on disk.
    QByteArray all;
    // All 256 byte values, zero and control bytes included, are decoded as Windows-1254 into one
    // string.
    for (int b = 0; b < 256; ++b)
        all += char(b);
    const QString text = fromWin1254(all);
    const QString stored = ScrambleText(text, true);
    EXPECT_TRUE(iniSafe(stored));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Ayar.Ini"));
    {
        // Saving through IniFile and rereading in a new instance shows that the escaped form
        // passes through the file format unchanged.
        IniFile ini(path);
        ini.writeString(QStringLiteral("TAnaF"), QStringLiteral("USERPWD"), stored);
        ASSERT_TRUE(ini.save());
    }
    IniFile again(path);
    EXPECT_EQ(ScrambleText(again.readString(QStringLiteral("TAnaF"), QStringLiteral("USERPWD")), false), text);
}

TEST(ScrambleTextTest, UnescapedValuesOfOlderInstallationsStillDecode)
{
    // An older installation wrote the shifted bytes as they were; a file read as Windows-1254
    // hands them over as those characters.
    QByteArray shifted;
    // Rebuilds the legacy stored form by hand: each byte of the Windows-1254 encoding plus the
    // shift, wrapped at 256, with no escaping.
    for (char c : toWin1254(QStringLiteral("Ağaç1")))
        shifted += char((static_cast<unsigned char>(c) + kScrambleShift) & 0xFF);
    const QString raw = fromWin1254(shifted);
    // With no '%' there is nothing to unescape, so decoding must still subtract the shift from
    // each character's byte.
    ASSERT_FALSE(raw.contains(QLatin1Char('%')));
    EXPECT_EQ(ScrambleText(raw, false), QStringLiteral("Ağaç1"));
}

TEST(ScrambleTextTest, CharacterOutsideTheCodePageIsAClearError)
{
    // A character with no Windows-1254 byte cannot be shifted, so scrambling throws EncodingError
    // with text naming that character. ADD_FAILURE records the case where nothing is thrown.
    try {
        ScrambleText(QStringLiteral("parolaΩ"), true);
        ADD_FAILURE() << "no error";
    } catch (const EncodingError& e) {
        EXPECT_TRUE(e.text().contains(QStringLiteral("Ω"))) << e.text().toStdString();
    }
}
