// Values written into statement text: string literals and key columns.
#include "core/SqlText.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// QuotedStr is expected to wrap the text in single quotes and double each single quote inside. For
// example, O'Neil gives 'O''Neil', so text that tries to close the literal early stays one
// literal. Empty text gives ''. Double quotes, % and Turkish letters pass through unchanged.
TEST(QuotedStrTest, QuotesAreDoubledInsideTheLiteral)
{
    const struct {
        QString text;
        QString literal;
    } cases[] = {
        {"", "''"},
        {"Ali", "'Ali'"},
        {"O'Neil", "'O''Neil'"},
        {"'", "''''"},
        {"''", "''''''"},
        {"1' OR '1'='1", "'1'' OR ''1''=''1'"},
        {"Şükrü \"Ağa\"", "'Şükrü \"Ağa\"'"}, // double quotes stay as they are
        {" % ", "' % '"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(QuotedStr(c.text), c.literal) << c.text.toStdString();
}

// Both functions give plain decimal digits for whole numbers, and empty text for an invalid
// QVariant. They differ only on zero: KeyValueText keeps 0 as "0", while KeyText gives empty text,
// so a zero link reads as no link.
TEST(KeyTextTest, KeysAreWholeNumberTextsAndZeroLinksAreMissing)
{
    EXPECT_EQ(KeyValueText(QVariant(12.0)), "12");
    EXPECT_EQ(KeyValueText(QVariant(0.0)), "0");
    EXPECT_EQ(KeyValueText(QVariant(qint64(123456789012))), "123456789012");
    EXPECT_EQ(KeyValueText(QVariant()), "");
    EXPECT_EQ(KeyText(QVariant(0.0)), "");
    EXPECT_EQ(KeyText(QVariant(34.0)), "34");
}

// A string of digits ("34") is accepted as a key. Other strings give nothing. A 13-digit qint64
// prints in full, without exponent or decimals.
TEST(KeyTextTest, KeyTextIsDecimalWithoutDecimals)
{
    struct Case {
        QVariant value;
        QString expected;
    };
    const Case cases[] = {
        {QVariant(12.0), "12"},
        {QVariant(qint64(1234567890123)), "1234567890123"},
        {QVariant(QStringLiteral("34")), "34"},
        {QVariant(0.0), ""},
        {QVariant(), ""},
        {QVariant(QStringLiteral("abc")), ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KeyText(c.value), c.expected) << c.value.toString().toStdString();
}

// Typed nulls, null and empty strings, trailing letters, NaN and infinity must each give empty
// text from both functions.
TEST(KeyTextTest, TypedNullsAndNonNumbersGiveNoKey)
{
    const QVariant none[] = {
        QVariant(QMetaType::fromType<double>()),
        QVariant(QMetaType::fromType<qint64>()),
        QVariant(QString()),
        QVariant(QStringLiteral("")),
        QVariant(QStringLiteral("12a")),
        QVariant(std::numeric_limits<double>::quiet_NaN()),
        QVariant(std::numeric_limits<double>::infinity()),
    };
    for (const QVariant& v : none) {
        EXPECT_EQ(KeyValueText(v), "") << v.toString().toStdString();
        EXPECT_EQ(KeyText(v), "") << v.toString().toStdString();
    }
}

} // namespace
