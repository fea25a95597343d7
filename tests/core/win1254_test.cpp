// Windows-1254, the code page of the database and of older settings files.
#include "core/Win1254.h"

#include <gtest/gtest.h>

namespace {

const QString kTurkish = QStringLiteral("çğıöşüÇĞİÖŞÜ");

TEST(Win1254, CodecIsTheWholeCodePage)
{
    // Every byte decodes to one character that encodes back to the same byte.
    QByteArray all;
    for (int b = 1; b < 256; ++b)
        all.append(char(b));
    const QString text = fromWin1254(all);
    ASSERT_EQ(text.size(), 255);
    EXPECT_EQ(toWin1254(text), all);
    EXPECT_EQ(toWin1254(kTurkish), QByteArray("\xE7\xF0\xFD\xF6\xFE\xFC\xC7\xD0\xDD\xD6\xDE\xDC"));
    // Latin-1 letters that Windows-1254 replaced by Turkish ones have no byte.
    for (char16_t c : {u'\u00D0', u'\u00DD', u'\u00DE', u'\u00F0', u'\u00FD', u'\u00FE'})
        EXPECT_FALSE(fitsWin1254(QString(QChar(c)))) << int(c);
}

TEST(Win1254, FitsOnlyWhenEveryCharacterHasAByte)
{
    EXPECT_TRUE(fitsWin1254(kTurkish + "€âî"));
    EXPECT_FALSE(fitsWin1254(QString::fromUtf8("\u0416")));
}

TEST(Win1254, EncodingErrorNamesTheFirstCharacterThatHasNoByte)
{
    struct Case {
        QString text;
        QString named; // the character the message shows
        QString code;  // its code point as the message writes it; empty: not checked
    };
    const Case cases[] = {
        {QString::fromUtf8("Ali \u0416"), QString::fromUtf8("\u0416"), "U+0416"},
        {QString::fromUtf8("\u20BA\u4E2D"), QString::fromUtf8("\u20BA"), "U+20BA"}, // the first of two
        {QString::fromUtf8("Ş\u00DE"), QString::fromUtf8("\u00DE"), "U+00DE"},
        // A character outside the basic plane is named whole, not as half a surrogate pair.
        {QString::fromUtf8("ağaç \U0001F333"), QString::fromUtf8("\U0001F333"), "U+1F333"},
    };
    for (const Case& c : cases) {
        try {
            toWin1254(c.text);
            ADD_FAILURE() << "no error for " << c.text.toStdString();
        } catch (const EncodingError& e) {
            EXPECT_TRUE(e.text().contains("\"" + c.named + "\"")) << e.text().toStdString();
            if (!c.code.isEmpty()) {
                EXPECT_TRUE(e.text().contains(c.code)) << e.text().toStdString();
            }
            EXPECT_TRUE(e.text().contains("Windows-1254")) << e.text().toStdString();
            EXPECT_EQ(QString::fromStdString(e.what()), e.text());
        }
    }
}

TEST(Win1254, EmptyTextAndEmbeddedNulRoundTrip)
{
    EXPECT_EQ(toWin1254(QString()), QByteArray());
    EXPECT_TRUE(fromWin1254(QByteArray()).isEmpty());
    const QByteArray withNul("a\0\xFE", 3);
    const QString decoded = fromWin1254(withNul);
    ASSERT_EQ(decoded.size(), 3);
    EXPECT_EQ(decoded[1], QChar(u'\0'));
    EXPECT_EQ(decoded[2], QChar(u'ş'));
    EXPECT_EQ(toWin1254(decoded), withNul);
}

} // namespace
