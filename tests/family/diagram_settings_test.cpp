// The diagram settings in Ayar.Ini: initial values for missing keys, initial values and a named
// key for values that cannot be read, the round trip through the file, and the defaults of the
// appearance dialog.
#include "family/trees/DiagramSettings.h"

#include "core/IniFile.h"

#include "../core/fake_front_end.h"
#include "../core/temp_home.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace {

// Truncate drops anything from an earlier write, so the file holds exactly `bytes` afterwards.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// The settings of a file holding `body` under [MainWindow].
LoadedDiagramSettings readBody(const QTemporaryDir& dir, const QByteArray& body)
{
    const QString path = dir.path() + QStringLiteral("/Ayar.Ini");
    writeFile(path, "[TAnaF]\r\n" + body);
    IniFile ini(path);
    return ReadDiagramSettings(ini);
}

void expectInitialValues(const DiagramSettings& s)
{
    EXPECT_EQ(s.panelCaptions, QStringLiteral("[ADI_SOYADI]|[LAKAP]|[BABA_AD]|[ANNE_AD]|[DOG_TAR]|[OL_TAR]"));
    EXPECT_EQ(s.boxWidth, 120);
    EXPECT_EQ(s.lineWidth, 3);
    EXPECT_DOUBLE_EQ(s.pieceWidthCm, 28);
    EXPECT_DOUBLE_EQ(s.pieceHeightCm, 20);
    EXPECT_EQ(s.spouseWoman, 215u);
    EXPECT_EQ(s.spouseMan, 9132327u);
    EXPECT_EQ(s.childWoman, 8421631u);
    EXPECT_EQ(s.childMan, 13405002u);
    EXPECT_EQ(s.lineColor, 16711680u);
    EXPECT_FALSE(s.noColour);
    EXPECT_EQ(s.topMargin, 0);
    EXPECT_EQ(s.bottomMargin, 0);
    EXPECT_FALSE(s.collapseMark);
    EXPECT_EQ(s.font.family, QStringLiteral("Times New Roman"));
    EXPECT_EQ(s.font.height, -11);
    // Height -11 is expected to report point size 8. The font stores a negative height and derives
    // the point size from it.
    EXPECT_EQ(s.font.pointSize(), 8);
    EXPECT_TRUE(s.font.bold);
    EXPECT_FALSE(s.font.italic);
    EXPECT_FALSE(s.font.underline);
    EXPECT_FALSE(s.font.strikeOut);
    EXPECT_EQ(s.font.color, kWhite);
}

TEST(DiagramSettingsTest, AMissingFileGivesTheInitialValues)
{
    QTemporaryDir dir;
    // The subdirectory `none` does not exist, so nothing can be read. That is treated as "all keys
    // missing", not as bad keys.
    IniFile ini(dir.path() + QStringLiteral("/none/Ayar.Ini"));
    const LoadedDiagramSettings loaded = ReadDiagramSettings(ini);
    expectInitialValues(loaded.settings);
    EXPECT_TRUE(loaded.badKeys.isEmpty());
    // Comparing the whole struct catches any field that the field-by-field list above leaves out.
    EXPECT_EQ(loaded.settings, DiagramSettings());
}

TEST(DiagramSettingsTest, AFileWithOtherKeysOnlyGivesTheInitialValues)
{
    QTemporaryDir dir;
    // Keys the settings do not use are ignored. So is SEMA_CIZGI under the [Baska] section, so
    // only keys in the settings section count.
    const LoadedDiagramSettings loaded =
        readBody(dir, "ServerClient=1\r\nDBYolu=C:\\KUSAK.FDB\r\nUSERNAME=Yetkili\r\n[Baska]\r\nSEMA_CIZGI=7\r\n");
    expectInitialValues(loaded.settings);
    EXPECT_TRUE(loaded.badKeys.isEmpty());
}

TEST(DiagramSettingsTest, StoredValuesAreRead)
{
    QTemporaryDir dir;
    // Both the decimal comma (21,5) and the dot (29.7) must parse. RENKYOK=True and SEMADARALT=1
    // give booleans. The style is a bracketed set of names.
    const LoadedDiagramSettings loaded =
        readBody(dir,
                 "PANEL_CAPTIONS=[LAKAP]|[AD]\r\n"
                 "SEMA_ES_GENISLIK=150\r\n"
                 "SEMA_CIZGI=5\r\n"
                 "SEMA_PARCA_GENISLIK=21,5\r\n" // a Turkish workstation writes a decimal comma
                 "SEMA_PARCA_YUKSEKLIK=29.7\r\n"
                 "EBAYAN=1\r\nEBAY=2\r\nCBAYAN=3\r\nCBAY=4\r\nCIZGIRENGI=0\r\n"
                 "RENKYOK=True\r\nSEMAUST=4\r\nSEMAALT=6\r\nSEMADARALT=1\r\n"
                 "LabelSEMAORNEK.Font.Name=Verdana\r\n"
                 "LabelSEMAORNEK.Font.Height=-16\r\n"
                 "LabelSEMAORNEK.Font.Style=[fsItalic,fsUnderline]\r\n"
                 "LabelSEMAORNEK.Font.Color=255\r\n");
    // On failure, the bad keys are printed so the broken value can be seen.
    EXPECT_TRUE(loaded.badKeys.isEmpty()) << loaded.badKeys.join(QLatin1Char(',')).toStdString();
    const DiagramSettings& s = loaded.settings;
    EXPECT_EQ(s.panelCaptions, QStringLiteral("[LAKAP]|[AD]"));
    EXPECT_EQ(s.boxWidth, 150);
    EXPECT_EQ(s.lineWidth, 5);
    EXPECT_DOUBLE_EQ(s.pieceWidthCm, 21.5);
    EXPECT_DOUBLE_EQ(s.pieceHeightCm, 29.7);
    EXPECT_EQ(s.spouseWoman, 1u);
    EXPECT_EQ(s.spouseMan, 2u);
    EXPECT_EQ(s.childWoman, 3u);
    EXPECT_EQ(s.childMan, 4u);
    EXPECT_EQ(s.lineColor, 0u);
    EXPECT_TRUE(s.noColour);
    EXPECT_EQ(s.topMargin, 4);
    EXPECT_EQ(s.bottomMargin, 6);
    EXPECT_TRUE(s.collapseMark);
    EXPECT_EQ(s.font.family, QStringLiteral("Verdana"));
    EXPECT_EQ(s.font.height, -16);
    EXPECT_EQ(s.font.pointSize(), 12);
    // The stored style set replaces all four flags. Bold is false here even though its initial
    // value is true, because fsBold is not in the list.
    EXPECT_FALSE(s.font.bold);
    EXPECT_TRUE(s.font.italic);
    EXPECT_TRUE(s.font.underline);
    EXPECT_EQ(s.font.color, 255u);
}

TEST(DiagramSettingsTest, AnEmptyTemplateStaysEmpty)
{
    QTemporaryDir dir;
    // An empty template is a valid value and is kept. In contrast, an empty SEMA_ES_GENISLIK (the
    // table below) is a bad key.
    const LoadedDiagramSettings loaded = readBody(dir, "PANEL_CAPTIONS=\r\n");
    EXPECT_EQ(loaded.settings.panelCaptions, QString());
    EXPECT_TRUE(loaded.badKeys.isEmpty());
}

TEST(DiagramSettingsTest, ColoursInTheirDelphiTextFormAreRead)
{
    QTemporaryDir dir;
    // Colour names are matched regardless of case (clblack is accepted). $-prefixed text is
    // hexadecimal: $00FF0000 is 16711680.
    const LoadedDiagramSettings loaded =
        readBody(dir, "EBAY=clRed\r\nCBAY=$00FF0000\r\nLabelSEMAORNEK.Font.Color=clWhite\r\nCIZGIRENGI=clblack\r\n");
    EXPECT_TRUE(loaded.badKeys.isEmpty()) << loaded.badKeys.join(QLatin1Char(',')).toStdString();
    EXPECT_EQ(loaded.settings.spouseMan, 255u);
    EXPECT_EQ(loaded.settings.childMan, 16711680u);
    EXPECT_EQ(loaded.settings.font.color, kWhite);
    EXPECT_EQ(loaded.settings.lineColor, kBlack);
}

TEST(DiagramSettingsTest, ValuesThatCannotBeReadGiveTheInitialValueAndNameTheirKey)
{
    // In each case one line is unreadable for a different reason: a non-number, a trailing letter,
    // an empty value, out of range (negative width, zero page size, height 0 or -500), overflow, a
    // fraction in an integer field, nan, a Turkish word for true, a boolean other than 0/1, or a
    // broken or unknown style set.
    const struct {
        const char* line;
        const char* key;
    } cases[] = {
        {"SEMA_ES_GENISLIK=yüz yirmi", "SEMA_ES_GENISLIK"},
        {"SEMA_ES_GENISLIK=12O", "SEMA_ES_GENISLIK"}, // letter O for a zero
        {"SEMA_ES_GENISLIK=", "SEMA_ES_GENISLIK"},    // truncated by hand
        {"SEMA_ES_GENISLIK=-5", "SEMA_ES_GENISLIK"},  // no box is that wide
        {"SEMA_CIZGI=3.5", "SEMA_CIZGI"},
        {"SEMA_CIZGI=99999999999999999999", "SEMA_CIZGI"},
        {"SEMA_PARCA_GENISLIK=28cm", "SEMA_PARCA_GENISLIK"},
        {"SEMA_PARCA_GENISLIK=0", "SEMA_PARCA_GENISLIK"},
        {"SEMA_PARCA_YUKSEKLIK=nan", "SEMA_PARCA_YUKSEKLIK"},
        {"EBAYAN=kırmızı", "EBAYAN"},
        {"EBAY=-1", "EBAY"},
        {"CBAYAN=1e3", "CBAYAN"},
        {"CBAY=0x", "CBAY"},
        {"CIZGIRENGI=$GG", "CIZGIRENGI"},
        {"RENKYOK=Evet", "RENKYOK"},
        {"RENKYOK=Tru", "RENKYOK"},
        {"SEMAUST=on", "SEMAUST"},
        {"SEMAALT=-2", "SEMAALT"},
        {"SEMADARALT=2", "SEMADARALT"},
        {"LabelSEMAORNEK.Font.Height=0", "LabelSEMAORNEK.Font.Height"},
        {"LabelSEMAORNEK.Font.Height=-500", "LabelSEMAORNEK.Font.Height"}, // no box holds that
        {"LabelSEMAORNEK.Font.Height=büyük", "LabelSEMAORNEK.Font.Height"},
        {"LabelSEMAORNEK.Font.Style=[fsBold", "LabelSEMAORNEK.Font.Style"},
        {"LabelSEMAORNEK.Font.Style=[fsKalin]", "LabelSEMAORNEK.Font.Style"},
        {"LabelSEMAORNEK.Font.Color=beyaz", "LabelSEMAORNEK.Font.Color"},
    };
    for (const auto& c : cases) {
        // Failures inside the loop are labelled with the offending line.
        SCOPED_TRACE(c.line);
        QTemporaryDir dir;
        // Each case gets its own directory and file, so one case's value cannot leak into the
        // next.
        const LoadedDiagramSettings loaded = readBody(dir, QByteArray(c.line) + "\r\n");
        // Exactly one key is named, and the list holds nothing else.
        EXPECT_EQ(loaded.badKeys, QStringList{QString::fromLatin1(c.key)});
        // The rejected value falls back to its initial value, like every other key that is absent.
        expectInitialValues(loaded.settings);
    }
}

TEST(DiagramSettingsTest, ABadValueSparesTheOthers)
{
    QTemporaryDir dir;
    // Two of four values are bad. The good ones (SEMA_CIZGI=7, SEMAUST=9) are still applied, and
    // only the bad ones revert.
    const LoadedDiagramSettings loaded =
        readBody(dir, "SEMA_ES_GENISLIK=abc\r\nSEMA_CIZGI=7\r\nEBAY=xyz\r\nSEMAUST=9\r\n");
    // The bad keys are compared in this order, which is the order they appear in the file.
    EXPECT_EQ(loaded.badKeys, (QStringList{QStringLiteral("SEMA_ES_GENISLIK"), QStringLiteral("EBAY")}));
    EXPECT_EQ(loaded.settings.boxWidth, 120);
    EXPECT_EQ(loaded.settings.lineWidth, 7);
    EXPECT_EQ(loaded.settings.spouseMan, 9132327u);
    EXPECT_EQ(loaded.settings.topMargin, 9);
    // The user message lists the keys joined by a comma and a space.
    EXPECT_NE(BadDiagramSettingsMessage(loaded.badKeys).indexOf(QStringLiteral("SEMA_ES_GENISLIK, EBAY")), -1);
}

TEST(DiagramSettingsTest, WrittenSettingsReadBackTheSame)
{
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/Ayar.Ini");
    writeFile(path, "[TAnaF]\r\nUSERNAME=Yetkili\r\n");

    DiagramSettings s;
    s.panelCaptions = QStringLiteral("[LAKAP]|[ADI_SOYADI]|[IL]");
    s.boxWidth = 250;
    s.lineWidth = 9;
    s.pieceWidthCm = 21.5;
    // 1000 cm and a bottom margin of 250 are at the large end and must still read back without
    // being rejected.
    s.pieceHeightCm = 1000;
    s.spouseWoman = kWhite;
    s.spouseMan = kWhite;
    s.childWoman = 12345;
    s.childMan = 0;
    s.lineColor = kBlack;
    s.noColour = true;
    s.topMargin = 7;
    s.bottomMargin = 250;
    s.collapseMark = true;
    s.font.family = QStringLiteral("DejaVu Sans");
    s.font.setPointSize(12);
    s.font.bold = false;
    s.font.italic = true;
    s.font.strikeOut = true;
    s.font.color = 65280;
    {
        IniFile ini(path);
        WriteDiagramSettings(ini, s);
        // Saving happens inside this scope. The next IniFile therefore reads the file from disk,
        // not the in-memory state.
        ASSERT_TRUE(ini.save());
    }
    IniFile again(path);
    const LoadedDiagramSettings loaded = ReadDiagramSettings(again);
    EXPECT_TRUE(loaded.badKeys.isEmpty());
    EXPECT_EQ(loaded.settings, s);
    EXPECT_EQ(again.readString(kAyarSection, QStringLiteral("USERNAME")), QStringLiteral("Yetkili"));
    // Booleans are written as True, colours as decimal (kWhite is 16777215), and the style as the
    // names of set flags only.
    EXPECT_EQ(again.readString(kAyarSection, QStringLiteral("RENKYOK")), QStringLiteral("True"));
    EXPECT_EQ(again.readString(kAyarSection, QStringLiteral("EBAY")), QStringLiteral("16777215"));
    EXPECT_EQ(again.readString(kAyarSection, QStringLiteral("LabelSEMAORNEK.Font.Height")), QStringLiteral("-16"));
    EXPECT_EQ(again.readString(kAyarSection, QStringLiteral("LabelSEMAORNEK.Font.Style")),
              QStringLiteral("[fsItalic,fsStrikeOut]"));

    // An empty template survives the trip as well.
    s.panelCaptions.clear();
    WriteDiagramSettings(again, s);
    ASSERT_TRUE(again.save());
    IniFile third(path);
    EXPECT_EQ(ReadDiagramSettings(third).settings.panelCaptions, QString());
}

TEST(DiagramSettingsTest, DefaultsDifferFromTheInitialValuesInLineWidthAndFontColourOnly)
{
    DiagramSettings current;
    current.panelCaptions = QStringLiteral("[AD]");
    current.boxWidth = 200;
    current.lineWidth = 8;
    current.spouseMan = 1;
    current.noColour = true;
    current.topMargin = 5;
    current.collapseMark = true;
    current.font.family = QStringLiteral("Arial");
    current.font.height = -20;
    current.font.bold = false;
    current.font.italic = true;
    current.font.color = kBlack;

    // DefaultDiagramSettings keeps the current font's face, height and style flags. It sets the
    // font colour to kWhite and the line width to 2, and resets everything else to the initial
    // values.
    const DiagramSettings d = DefaultDiagramSettings(current);
    EXPECT_EQ(d.lineWidth, 2);
    EXPECT_EQ(d.font.color, kWhite);
    // The face, size and style stay as they were.
    EXPECT_EQ(d.font.family, QStringLiteral("Arial"));
    EXPECT_EQ(d.font.height, -20);
    EXPECT_FALSE(d.font.bold);
    EXPECT_TRUE(d.font.italic);
    // Everything else is the initial value.
    DiagramSettings expected;
    expected.lineWidth = 2;
    expected.font = current.font;
    expected.font.color = kWhite;
    EXPECT_EQ(d, expected);
}

TEST(DiagramSettingsTest, BoxColourByKind)
{
    DiagramSettings s;
    // Kinds 0 to 3 map to childMan, childWoman, spouseMan and spouseWoman, as the initial values
    // show.
    EXPECT_EQ(s.kindColor(0), 13405002u);
    EXPECT_EQ(s.kindColor(1), 8421631u);
    EXPECT_EQ(s.kindColor(2), 9132327u);
    EXPECT_EQ(s.kindColor(3), 215u);
    EXPECT_EQ(s.kindColor(99), 8421376u); // teal: green 128, blue 128
    // Every kind outside 0 to 3, including negative ones, gets the same fallback colour.
    EXPECT_EQ(s.kindColor(-1), 8421376u);
    s.noColour = true;
    // noColour changes only the fallback, which becomes kWhite.
    EXPECT_EQ(s.kindColor(99), kWhite);
    EXPECT_EQ(s.kindColor(0), 13405002u); // person kinds keep their stored colours
}

TEST(DiagramSettingsTest, TheProgramSettingsTellABadKeyOnce)
{
    // TempHome gives the program settings a throwaway home. FakeFrontEnd records the messages the
    // code would show to the user.
    TempHome home;
    FakeFrontEnd front;
    FSAyar().writeString(kAyarSection, QStringLiteral("SEMA_CIZGI"), QStringLiteral("kalın"));
    FSAyar().writeString(kAyarSection, QStringLiteral("SEMA_ES_GENISLIK"), QStringLiteral("140"));
    // "kalın" is unreadable, so the line width falls back to 3. The good SEMA_ES_GENISLIK=140 is
    // still used on the next call.
    EXPECT_EQ(CurrentDiagramSettings().lineWidth, 3);
    EXPECT_EQ(CurrentDiagramSettings().boxWidth, 140);
    // Two reads with the same bad key produce a single message.
    ASSERT_EQ(front.messages.size(), 1u);
    EXPECT_NE(front.messages[0].text.indexOf(QStringLiteral("SEMA_CIZGI")), -1);
    FSAyar().writeString(kAyarSection, QStringLiteral("SEMA_CIZGI"), QStringLiteral("6"));
    // Each call reads the current file, so the corrected value appears at once. It raises no new
    // message.
    EXPECT_EQ(CurrentDiagramSettings().lineWidth, 6);
    EXPECT_EQ(front.messages.size(), 1u);
}

} // namespace
