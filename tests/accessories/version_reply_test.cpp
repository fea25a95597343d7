// The version service's reply and the comparison with the installed version, and the check's
// settings file.
#include "accessories/VersionReply.h"

#include "TestSupport.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace versioncheck;

// Each body goes through parseReply, and both fields are checked. The cases show that entries
// split on CRLF, on LF and on "<br>" in lower case only, since "<BR>" stays inside the version
// text. Key order does not matter, a value keeps every '=' after the first, and a lower-case key
// is read with the first match kept. A body without keys leaves both fields empty.
TEST(VersionReply, ParsesLinesAndBreaks)
{
    struct Case {
        const char* body;
        const char* surum;
        const char* link;
    };
    const Case cases[] = {
        {"SURUM=1.02.09\r\nDOWNLOADLINK=http://x/y.exe\r\n", "1.02.09", "http://x/y.exe"},
        {"SURUM=1.02.09<br>DOWNLOADLINK=", "1.02.09", ""},
        {"DOWNLOADLINK=http://a?b=c<br>SURUM=1.03", "1.03", "http://a?b=c"},
        {"SURUM=1.02.09<BR>DOWNLOADLINK=x", "1.02.09<BR>DOWNLOADLINK=x", ""}, // "<br>" exactly
        {"", "", ""},
        {"<html><body>Not found</body></html>", "", ""},
        {"surum=2.00\nSURUM=3.00", "2.00", ""},
    };
    for (const Case& c : cases) {
        const VersionReply r = parseReply(QByteArray(c.body));
        EXPECT_EQ(r.Surum, QString::fromUtf8(c.surum)) << c.body;
        EXPECT_EQ(r.DownloadLink, QString::fromUtf8(c.link)) << c.body;
    }
}

TEST(VersionReply, Comparison)
{
    struct Case {
        const char* installed;
        const char* surum;
        bool update;
    };
    const Case cases[] = {
        {"1.02.08", "1.02.09", true},  {"1.02.08", "1.02.08", false},
        {"1.02.08", "1.02.07", false}, {"1.02.08", "1.03", true},
        {"1.02.08", "1.02", false},    {"1.02.08", "s1.02.09", false},
        {"1.02.08", "", false},        {"1.02.08", "abc", false},
        {"1.02.08", "2", true},        {"1.02.08", "99999999999999999999999", false},
    };
    // An update is needed only when the reply is a plain number that is larger. Against 1.02.08,
    // "1.03" is true and "1.02" is false, while a leading letter, empty text, letters or a number
    // too long to hold all give false.
    for (const Case& c : cases)
        EXPECT_EQ(updateNeeded(QString::fromUtf8(c.installed), QString::fromUtf8(c.surum)), c.update)
            << c.installed << " / " << c.surum;
    // The installed version is cut to as many parts as the reply has: 1.02.08 against 1.03 keeps
    // 1.02, and dropping the dots gives 102.
    EXPECT_EQ(installedNumber(QStringLiteral("1.02.08"), QStringLiteral("1.03")), 102);
    EXPECT_EQ(versionNumber(QStringLiteral("1.02.09")), 10209);
    // The first part and its dot are dropped, so 1.02.08 becomes 02.08.
    EXPECT_EQ(newsVersion(QStringLiteral("1.02.08")), QStringLiteral("02.08"));
}

TEST(VersionReply, SettingsFile)
{
    TempHome home;
    const QString path = home.path() + "guncellemeayar.ini";
    // The file does not exist yet, so the defaults come back: OtoKontrol false and Aralik 7.
    Settings s = readSettings(path);
    EXPECT_FALSE(s.OtoKontrol);
    EXPECT_EQ(s.Aralik, 7);
    ASSERT_TRUE(writeSettings(path, s));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Splitting on '\n' alone means a line ending in "\r\n" would keep its '\r' and fail to match,
    // so this pins LF line ends and the key order.
    EXPECT_EQ(QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts),
              (QStringList{QStringLiteral("OTOKONTROL=False"), QStringLiteral("ARALIK=7")}));
    f.close();

    struct Case {
        const char* text;
        bool oto;
        int aralik;
    };
    // Only "True" with a capital letter counts as true. A non-number ARALIK falls back to 7, 90
    // comes back as 30, and unreadable content gives the defaults.
    const Case cases[] = {
        {"OTOKONTROL=True\r\nARALIK=21\r\n", true, 21},
        {"OTOKONTROL=true\nARALIK=abc\n", false, 7},
        {"ARALIK=90\n", false, 30},
        {"\xFF\xFE\x00garbage", false, 7},
    };
    for (const Case& c : cases) {
        QFile w(path);
        ASSERT_TRUE(w.open(QIODevice::WriteOnly | QIODevice::Truncate));
        w.write(c.text);
        w.close();
        s = readSettings(path);
        EXPECT_EQ(s.OtoKontrol, c.oto) << c.text;
        EXPECT_EQ(s.Aralik, c.aralik) << c.text;
    }

    // Other lines are dropped when the file is written anew.
    QFile w(path);
    ASSERT_TRUE(w.open(QIODevice::WriteOnly | QIODevice::Truncate));
    w.write("OTOKONTROL=True\nARALIK=9\nESKI=1\n[Bolum]\nX=2\n");
    w.close();
    ASSERT_TRUE(writeSettings(path, {true, 12}));
    // f was closed above, so the same QFile object opens the rewritten file again.
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts),
              (QStringList{QStringLiteral("OTOKONTROL=True"), QStringLiteral("ARALIK=12")}));
}
