// The settings store: files of both encodings read, values typed on reading, everything written
// back as UTF-8 in the order it was read, and missing or broken files read as empty.
#include "core/IniFile.h"

#include "temp_home.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// Writes raw bytes so each case controls the encoding and line endings exactly. ASSERT_TRUE in a
// void helper returns only from this helper, not from the test.
void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// Gives an empty array when the file cannot be opened, so a missing file shows up as failed
// content checks.
QByteArray readBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Each case writes its bytes to the file and reads them through a new IniFile. The expected "-" is
// also the default passed to readString, so for those rows hasKey must be false.
TEST(IniFileTest, ReadsUtf8AndWindows1254Files)
{
    const struct {
        const char* name;
        QByteArray bytes;
        QString section, key;
        QString expected; // "-" : not there, the default comes back
    } cases[] = {
        {"utf-8", "[TAnaF]\r\nAD=Şükrü Ağaoğlu\r\n", "TAnaF", "AD", "Şükrü Ağaoğlu"},
        {"utf-8 with BOM", "\xEF\xBB\xBF[TAnaF]\nAD=Işık\n", "TAnaF", "AD", "Işık"},
        {"windows-1254", "[TAnaF]\r\nAD=\xDE\xFCkr\xFC \xD0\xFCl\r\nSOYAD=\xDD\xE7\xF6z\r\n", "TAnaF", "AD",
         "Şükrü Ğül"},
        {"windows-1254, later key", "[TAnaF]\r\nAD=\xDE\xFCkr\xFC\r\nSOYAD=\xDD\xE7\xF6z\r\n", "TAnaF", "SOYAD",
         "İçöz"},
        // Delphi wrote section and key names in any case.
        {"names ignore case", "[tanaf]\r\nuserName=YETKILI\r\n", "TAnaF", "USERNAME", "YETKILI"},
        {"second section", "[A]\nX=1\n[B]\nX=2\n", "B", "X", "2"},
        {"empty value", "[TAnaF]\nAD=\n", "TAnaF", "AD", ""},
        {"other section", "[A]\nX=1\n", "B", "X", "-"},
        {"empty file", "", "TAnaF", "AD", "-"},
        {"binary garbage", QByteArray("\x00\x01\x02\xFF\xFE\x80\x81\x00\x7F", 9), "TAnaF", "AD", "-"},
    };
    QTemporaryDir dir;
    for (const auto& c : cases) {
        // Every round overwrites the same path, so no case sees content left by an earlier one.
        const QString path = dir.filePath(QStringLiteral("case.ini"));
        writeBytes(path, c.bytes);
        const IniFile ini(path);
        // Section and key lookups ignore case: the "names ignore case" row finds [tanaf] under
        // "TAnaF" and "userName" under "USERNAME".
        EXPECT_EQ(ini.readString(c.section, c.key, QStringLiteral("-")), c.expected) << c.name;
        // hasKey must agree with readString. An empty value still counts as present, while a
        // missing section, an empty file or unreadable bytes leave no key at all.
        EXPECT_EQ(ini.hasKey(c.section, c.key), c.expected != QLatin1String("-")) << c.name;
    }
}

TEST(IniFileTest, MissingFileIsAnEmptyStoreThatSaveCreates)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Yeni.Ini"));
    // Opening a path that does not exist loads an empty store and must not create the file.
    IniFile ini(path);
    EXPECT_TRUE(ini.sections().isEmpty());
    // An empty store hands back each reader's default unchanged, for strings, integers and
    // booleans alike.
    EXPECT_EQ(ini.readString(QStringLiteral("TAnaF"), QStringLiteral("AD"), QStringLiteral("yok")),
              QStringLiteral("yok"));
    EXPECT_EQ(ini.readInt(QStringLiteral("TAnaF"), QStringLiteral("SAYI"), 5), 5);
    EXPECT_TRUE(ini.readBool(QStringLiteral("TAnaF"), QStringLiteral("VAR"), true));
    EXPECT_FALSE(QFile::exists(path)); // reading creates nothing

    ini.writeString(QStringLiteral("TAnaF"), QStringLiteral("AD"), QStringLiteral("Ali"));
    // save creates the file the constructor found missing, and a second IniFile on the same path
    // reads the value back.
    ASSERT_TRUE(ini.save());
    EXPECT_EQ(IniFile(path).readString(QStringLiteral("TAnaF"), QStringLiteral("AD")), QStringLiteral("Ali"));

    // A folder that does not exist cannot take the file.
    IniFile nowhere(dir.filePath(QStringLiteral("yok/Ayar.Ini")));
    nowhere.writeString(QStringLiteral("TAnaF"), QStringLiteral("AD"), QStringLiteral("Ali"));
    // save reports failure rather than creating the missing folder.
    EXPECT_FALSE(nowhere.save());
}

TEST(IniFileTest, ReadBoolAndReadIntForms)
{
    const struct {
        const char* stored;
        int asBool; // 1 true, 0 false, -1 the default
    } bools[] = {
        {"True", 1}, {"true", 1}, {"TRUE", 1},  {" True ", 1}, {"1", 1},  {"False", 0}, {"false", 0},  {"FALSE", 0},
        {"0", 0},    {"yes", -1}, {"Evet", -1}, {"", -1},      {"2", -1}, {"-1", -1},   {"Truee", -1},
    };
    // Nothing here is saved. Each writeString replaces the previous stored form under the same key
    // before it is read.
    IniFile ini;
    for (const auto& c : bools) {
        ini.writeString(QStringLiteral("S"), QStringLiteral("B"), QString::fromUtf8(c.stored));
        // Each stored form is read with both defaults. A recognised form must give the same result
        // either way, while an unrecognised one echoes the default. So True/False in any case,
        // trimmed of spaces, and 1/0 are recognised, but "2", "-1" and "yes" fall back.
        for (bool def : {false, true})
            EXPECT_EQ(ini.readBool(QStringLiteral("S"), QStringLiteral("B"), def), c.asBool < 0 ? def : c.asBool == 1)
                << '"' << c.stored << "\" default " << def;
    }

    const struct {
        const char* stored;
        int expected; // -99: the default
    } ints[] = {
        {"12", 12}, {" -7 ", -7},         {"0", 0},     {"2147483647", 2147483647}, {"12.5", -99}, {"abc", -99},
        {"", -99},  {"99999999999", -99}, {"1 2", -99},
    };
    // readInt trims spaces but accepts only a whole decimal that fits an int. "12.5", "1 2" and
    // "99999999999" (beyond 2147483647) give the default.
    for (const auto& c : ints) {
        ini.writeString(QStringLiteral("S"), QStringLiteral("I"), QString::fromUtf8(c.stored));
        EXPECT_EQ(ini.readInt(QStringLiteral("S"), QStringLiteral("I"), -99), c.expected) << '"' << c.stored << '"';
    }
}

TEST(IniFileTest, WrittenAsUtf8InReadOrderAndReadBackTheSame)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Ayar.Ini"));
    // The file starts as single-byte legacy text with CRLF line endings, so saving has to
    // re-encode it.
    writeBytes(path, "[TAnaF]\r\nZ=1\r\nA=\xDE\xFCkr\xFC\r\n[Eski]\r\nX=1\r\nY=2\r\n");
    {
        IniFile ini(path);
        // The value holds '=', ';' and '#' to show they survive a write and a reread as plain
        // value text.
        ini.writeString(QStringLiteral("TAnaF"), QStringLiteral("M"), QStringLiteral("Ağaç = dal; #1"));
        ini.writeBool(QStringLiteral("TAnaF"), QStringLiteral("ACIK"), true);
        ini.writeBool(QStringLiteral("TAnaF"), QStringLiteral("KAPALI"), false);
        ini.writeInt(QStringLiteral("TAnaF"), QStringLiteral("SAYI"), -42);
        // Deleting X leaves Y as the only key of [Eski], and writing into [Yeni] creates that
        // section.
        ini.deleteKey(QStringLiteral("Eski"), QStringLiteral("X"));
        ini.writeString(QStringLiteral("Yeni"), QStringLiteral("K"), QStringLiteral("v"));
        ASSERT_TRUE(ini.save());
    }
    const QByteArray bytes = readBytes(path);
    EXPECT_TRUE(bytes.contains(QStringLiteral("A=Şükrü").toUtf8())) << bytes.toStdString();
    EXPECT_TRUE(bytes.contains("ACIK=True"));
    EXPECT_TRUE(bytes.contains("KAPALI=False"));
    // The UTF-8 output carries no byte order mark.
    EXPECT_FALSE(bytes.startsWith("\xEF\xBB\xBF"));

    IniFile again(path);
    // Sections and keys keep the order in which they were read from disk, with new ones appended
    // after the existing ones.
    EXPECT_EQ(again.sections(), QStringList({"TAnaF", "Eski", "Yeni"}));
    EXPECT_EQ(again.keys(QStringLiteral("TAnaF")), QStringList({"Z", "A", "M", "ACIK", "KAPALI", "SAYI"}));
    EXPECT_EQ(again.keys(QStringLiteral("Eski")), QStringList({"Y"}));
    EXPECT_EQ(again.readString(QStringLiteral("TAnaF"), QStringLiteral("A")), QStringLiteral("Şükrü"));
    EXPECT_EQ(again.readString(QStringLiteral("TAnaF"), QStringLiteral("M")), QStringLiteral("Ağaç = dal; #1"));
    EXPECT_TRUE(again.readBool(QStringLiteral("TAnaF"), QStringLiteral("ACIK")));
    EXPECT_FALSE(again.readBool(QStringLiteral("TAnaF"), QStringLiteral("KAPALI"), true));
    EXPECT_EQ(again.readInt(QStringLiteral("TAnaF"), QStringLiteral("SAYI")), -42);

    // Values stay in memory until saved: loading again forgets them.
    again.eraseSection(QStringLiteral("TAnaF"));
    EXPECT_FALSE(again.hasKey(QStringLiteral("TAnaF"), QStringLiteral("A")));
    // load rereads the file and throws away the unsaved erase.
    again.load();
    EXPECT_EQ(again.readString(QStringLiteral("TAnaF"), QStringLiteral("A")), QStringLiteral("Şükrü"));
}

// FSAyar's path follows the current program folder, so a second TempHome gives a new path and none
// of the first home's settings.
TEST(IniFileTest, AyarFollowsTheProgramFolder)
{
    QString first;
    {
        TempHome home;
        first = home.path() + QStringLiteral("Data/Ini/Ayar.Ini");
        EXPECT_EQ(FSAyar().path(), first);
        // The write goes through one FSAyar() call and the save through another, yet the file
        // appears. Calls for the same folder therefore share one store.
        FSAyar().writeString(kAyarSection, QStringLiteral("USERNAME"), QStringLiteral("ALI"));
        ASSERT_TRUE(FSAyar().save());
        EXPECT_TRUE(QFile::exists(first));
    }
    TempHome other;
    EXPECT_EQ(FSAyar().path(), other.path() + QStringLiteral("Data/Ini/Ayar.Ini"));
    EXPECT_FALSE(FSAyar().hasKey(kAyarSection, QStringLiteral("USERNAME")));
}

} // namespace
