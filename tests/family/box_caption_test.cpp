// Box captions from one person's row, the box height a template needs, and the two roundings
// the diagrams use.
#include "family/trees/BoxCaption.h"

#include "core/IniFile.h"
#include "family/trees/DiagramSettings.h"

#include "../core/temp_home.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>
#include <QVariantMap>

namespace {

// A row with exactly the fields of the map.
class MapRow : public CaptionRow {
public:
    // The map's keys decide hasField, so a key with a null value counts as a field the row has,
    // while a missing key does not; the cases below use both.
    explicit MapRow(QVariantMap values) : m_values(std::move(values)) {}
    bool hasField(const QString& name) const override { return m_values.contains(name); }
    QVariant value(const QString& name) const override { return m_values.value(name); }

private:
    QVariantMap m_values;
};

// Reads the literal as UTF-8, so expected texts such as Ö.03.04.2000 and Yılmaz compare exactly.
QString s(const char* utf8) { return QString::fromUtf8(utf8); }

// Everything a caption of the default template reads.
QVariantMap fullRow()
{
    // Full values for a row: the cases derive variants from it with with and without, and the
    // field texts add the D. and Ö. prefixes and the parentheses around LAKAP.
    return {
        {QStringLiteral("AD"), s("Ahmet")},
        {QStringLiteral("SOYAD"), s("Yılmaz")},
        {QStringLiteral("ADI_SOYADI"), s("Ahmet Yılmaz")},
        {QStringLiteral("LAKAP"), s("Kara")},
        {QStringLiteral("BABA_AD"), s("Mehmet")},
        {QStringLiteral("ANNE_AD"), s("Ayşe")},
        {QStringLiteral("DOG_TAR"), QDate(1950, 2, 1)},
        {QStringLiteral("OL_TAR"), QDate(2000, 4, 3)},
    };
}

// The row is taken by value and returned changed, so nested calls build a variant without touching
// the row they start from.
QVariantMap with(QVariantMap row, const QString& name, const QVariant& value)
{
    row.insert(name, value);
    return row;
}

QVariantMap without(QVariantMap row, const QString& name)
{
    row.remove(name);
    return row;
}

TEST(BoxCaptionTest, CaptionsFromTemplateAndRow)
{
    // Typed null values of QString and QDate, to tell a field that is present but null from one
    // the row lacks.
    const QVariant nullText = QVariant(QMetaType::fromType<QString>());
    const QVariant nullDate = QVariant(QMetaType::fromType<QDate>());
    // In each case '|' in the template separates caption lines, and every line of the result ends
    // in \r\n, the last one included; for example "[AD]|[OL_TAR]" with a null OL_TAR gives only
    // "Ahmet\r\n".
    const struct {
        const char* what;
        QString templ;
        QVariantMap row;
        QString expected;
    } cases[] = {
        {"every field of the default template", kDefaultCaptionTemplate, fullRow(),
         s("Ahmet Yılmaz\r\n(Kara)\r\nMehmet\r\nAyşe\r\nD.01.02.1950\r\nÖ.03.04.2000\r\n")},
        {"a field the row lacks disappears with its separator", kDefaultCaptionTemplate,
         without(without(fullRow(), QStringLiteral("BABA_AD")), QStringLiteral("ANNE_AD")),
         s("Ahmet Yılmaz\r\n(Kara)\r\nD.01.02.1950\r\nÖ.03.04.2000\r\n")},
        {"a field no row has", QStringLiteral("[ADI_SOYADI]|[YOK_BOYLE]|[LAKAP]"), fullRow(),
         s("Ahmet Yılmaz\r\n(Kara)\r\n")},
        {"empty fields in the middle collapse", kDefaultCaptionTemplate,
         with(with(with(fullRow(), QStringLiteral("LAKAP"), QString()), QStringLiteral("BABA_AD"), nullText),
              QStringLiteral("ANNE_AD"), QString()),
         s("Ahmet Yılmaz\r\nD.01.02.1950\r\nÖ.03.04.2000\r\n")},
        {"an empty first field leaves an empty first line", QStringLiteral("[LAKAP]|[AD]|[SOYAD]"),
         with(fullRow(), QStringLiteral("LAKAP"), QString()), s("\r\nAhmet\r\nYılmaz\r\n")},
        {"a missing first field leaves an empty first line", QStringLiteral("[IL]|[AD]"), fullRow(),
         s("\r\nAhmet\r\n")},
        {"an empty last field adds no line of its own", QStringLiteral("[AD]|[OL_TAR]"),
         with(fullRow(), QStringLiteral("OL_TAR"), nullDate), s("Ahmet\r\n")},
        {"no value, no prefix", QStringLiteral("[DOG_TAR]|[OL_TAR]|[LAKAP]"),
         with(with(with(fullRow(), QStringLiteral("DOG_TAR"), nullDate), QStringLiteral("OL_TAR"), nullDate),
              QStringLiteral("LAKAP"), nullText),
         s("\r\n")}, // the separators collapse to one, which is an empty line
        {"lines are trimmed", QStringLiteral("[AD]|[SOYAD]"),
         with(with(fullRow(), QStringLiteral("AD"), s("  Ali ")), QStringLiteral("SOYAD"), s("\tVeli  ")),
         s("Ali\r\nVeli\r\n")},
        {"a blank value still opens its line", QStringLiteral("[AD]|[LAKAP]|[SOYAD]"),
         with(fullRow(), QStringLiteral("LAKAP"), s(" ")), s("Ahmet\r\n( )\r\nYılmaz\r\n")},
        {"fields may repeat", QStringLiteral("[AD]|[AD]"), fullRow(), s("Ahmet\r\nAhmet\r\n")},
        {"text outside brackets stays", QStringLiteral("Ad: [AD]|[SOYAD] soyu"), fullRow(),
         s("Ad: Ahmet\r\nYılmaz soyu\r\n")},
        {"several fields on one line", QStringLiteral("[AD] [SOYAD]|[BABA_AD]"), fullRow(),
         s("Ahmet Yılmaz\r\nMehmet\r\n")},
        {"an empty template", QString(), fullRow(), QString()},
        {"numbers as text", QStringLiteral("[BLKISIKODU]"), with(fullRow(), QStringLiteral("BLKISIKODU"), 42),
         s("42\r\n")},
        {"a date and time shows the date", QStringLiteral("[DOG_TAR]"),
         with(fullRow(), QStringLiteral("DOG_TAR"), QDateTime(QDate(1939, 1, 1), QTime(13, 45))),
         s("D.01.01.1939\r\n")},
    };
    for (const auto& c : cases) {
        // The case text labels any failure, so the table needs no index to tell the cases apart.
        SCOPED_TRACE(c.what);
        EXPECT_EQ(BuildBoxCaption(c.templ, MapRow(c.row)), c.expected);
    }
}

TEST(BoxCaptionTest, RunsOfSeparatorsCollapseEightTimesOver)
{
    // Eight halvings collapse a run of up to 256 separators; a longer run keeps an empty line.
    const QVariantMap row{{QStringLiteral("A"), s("a")}, {QStringLiteral("B"), s("b")}};
    for (int run : {2, 3, 9, 100, 256, 257}) {
        SCOPED_TRACE(run);
        // The run of '|' sits between two fields that both have values, so only the collapsing of
        // the run decides whether an empty line appears.
        const QString templ = QStringLiteral("[A]") + QString(run, QLatin1Char('|')) + QStringLiteral("[B]");
        // Halving a run and rounding up takes 256 down to 1 in eight steps, but 257 only to 2
        // (129, 65, 33, 17, 9, 5, 3, 2), and two separators leave an empty line.
        const QString expected = run <= 256 ? s("a\r\nb\r\n") : s("a\r\n\r\nb\r\n");
        EXPECT_EQ(BuildBoxCaption(templ, MapRow(row)), expected);
    }
}

TEST(BoxCaptionTest, FieldTexts)
{
    // EMPTY is present with empty text and NUM with an integer, beside the fields of the full row.
    const MapRow row(with(with(fullRow(), QStringLiteral("EMPTY"), QString()), QStringLiteral("NUM"), 7));
    const struct {
        const char* name;
        QString expected;
    } cases[] = {
        {"AD", s("Ahmet")},   {"LAKAP", s("(Kara)")}, {"DOG_TAR", s("D.01.02.1950")}, {"OL_TAR", s("Ö.03.04.2000")},
        {"EMPTY", QString()}, {"NUM", s("7")},        {"NOT_THERE", QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // An empty field and a field the row lacks both give a null QString, and a number is
        // turned into its decimal text.
        EXPECT_EQ(CaptionFieldText(row, QString::fromLatin1(c.name)), c.expected);
    }
    // Prefixes go on text dates too, as the row gives them.
    EXPECT_EQ(CaptionFieldText(MapRow({{QStringLiteral("DOG_TAR"), s("1950")}}), QStringLiteral("DOG_TAR")),
              s("D.1950"));
    // Empty text gets no prefix, so a blank death date does not show as a lone Ö.
    EXPECT_EQ(CaptionFieldText(MapRow({{QStringLiteral("OL_TAR"), s("")}}), QStringLiteral("OL_TAR")), QString());
}

TEST(BoxCaptionTest, CaptionLines)
{
    // A final \r\n opens no line but a leading one does, and a bare \n also splits, so "a\nb"
    // gives two lines.
    EXPECT_EQ(CaptionLines(QString()), QStringList());
    EXPECT_EQ(CaptionLines(s("a")), QStringList{s("a")});
    EXPECT_EQ(CaptionLines(s("a\r\nb\r\n")), (QStringList{s("a"), s("b")}));
    EXPECT_EQ(CaptionLines(s("\r\nb")), (QStringList{QString(), s("b")}));
    EXPECT_EQ(CaptionLines(s("\r\n")), QStringList{QString()});
    EXPECT_EQ(CaptionLines(s("a\nb")), (QStringList{s("a"), s("b")}));
}

TEST(BoxCaptionTest, BoxHeights)
{
    // The height is lines × font size × 1.8, rounded half to even, plus the margin: the default
    // template has six lines, so at size 8 that is 86.4, which gives 86, or 96 with a margin of
    // 10.
    const struct {
        int fontSize;
        QString templ;
        int margin;
        int expected;
    } cases[] = {
        {8, kDefaultCaptionTemplate, 0, 86}, // 6 × 8 × 1.8 = 86.4
        {8, kDefaultCaptionTemplate, 10, 96},
        {9, kDefaultCaptionTemplate, 0, 97}, // 97.2
        {10, QStringLiteral("[AD]|[SOYAD]|[IL]"), 0, 54},
        {8, QStringLiteral("[AD]"), 0, 14}, // 14.4
        {8, QString(), 0, 0},               // an empty template: only the margins
        {8, QString(), 7, 7},
        {12, QString(), 250 + 250, 500},
        {8, QStringLiteral("[AD]|"), 0, 14}, // a final separator opens no line
        {8, QStringLiteral("|[AD]"), 0, 29}, // a leading one does (28.8)
        {8, QStringLiteral("[AD]\r\n[SOYAD]"), 0, 29},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.templ.toStdString() + " / " + std::to_string(c.fontSize));
        // The trace names the template and font size, since several cases share a template.
        EXPECT_EQ(CaptionBoxHeight(c.fontSize, c.templ, c.margin), c.expected);
    }
}

TEST(BoxCaptionTest, BoxHeightMarginsComeFromTheSettingsOrTheOpenDialog)
{
    // TempHome keeps the settings written here apart from other tests; the override is cleared
    // first because it is set outside any one test.
    TempHome home;
    SetCaptionMarginOverride(std::nullopt);
    EXPECT_EQ(CaptionBoxHeight(8, kDefaultCaptionTemplate), 86);
    FSAyar().writeInt(kAyarSection, QStringLiteral("SEMAUST"), 3);
    FSAyar().writeInt(kAyarSection, QStringLiteral("SEMAALT"), 4);
    // The top margin of 3 and the bottom margin of 4 add 7: 86 + 7 = 93, and an empty template
    // gives the 7 alone.
    EXPECT_EQ(CaptionBoxHeight(8, kDefaultCaptionTemplate), 93);
    EXPECT_EQ(CaptionBoxHeight(8, QString()), 7);

    // The override replaces the margins from the settings instead of adding to them: 86 + 20 =
    // 106, not 113.
    SetCaptionMarginOverride(20);
    EXPECT_EQ(CaptionMarginOverride(), std::optional<int>(20));
    EXPECT_EQ(CaptionBoxHeight(8, kDefaultCaptionTemplate), 106);
    EXPECT_EQ(CaptionBoxHeight(8, QString()), 20);
    // Clearing the override brings the settings' margins back, and leaves nothing set for tests
    // that run later.
    SetCaptionMarginOverride(std::nullopt);
    EXPECT_FALSE(CaptionMarginOverride().has_value());
    EXPECT_EQ(CaptionBoxHeight(8, kDefaultCaptionTemplate), 93);
}

TEST(BoxCaptionTest, RoundHalfEven)
{
    const struct {
        double v;
        int expected;
    } cases[] = {
        {0.5, 0},    {1.5, 2},    {2.5, 2},   {3.5, 4},   {-0.5, 0}, {-1.5, -2}, {-2.5, -2},
        {2.4999, 2}, {2.5001, 3}, {86.4, 86}, {97.2, 97}, {0.0, 0},  {7.0, 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.v);
        EXPECT_EQ(RoundHalfEven(c.v), c.expected);
    }
}

TEST(BoxCaptionTest, CentimetresToPixelsTruncate)
{
    const struct {
        int ppi;
        double cm;
        int expected;
    } cases[] = {
        {96, 28, 1058},                  // 1058.27
        {96, 20, 755},                   // 755.91: truncated, not rounded
        {96, 2.54, 96},   {72, 1, 28},   // 28.35
        {300, 5.08, 600}, {96, 10, 377}, // 377.95
        {96, 0, 0},       {96, -1, -37}, // toward zero
        {0, 28, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.ppi) + " ppi, " + std::to_string(c.cm) + " cm");
        EXPECT_EQ(CmToPixels(c.ppi, c.cm), c.expected);
    }
}

} // namespace
