#pragma once
// The look of every tree diagram, kept per installation in "Ayar.Ini" (section "TAnaF"): box
// colours, line, box width, caption template, margins, collapse mark, diagram font, and the
// paper size of the pieces saved with a picture. Read at the moment of use; only the appearance
// dialog writes them.
#include <QString>
#include <QStringList>

class IniFile;

inline const QString kDefaultCaptionTemplate =
    QStringLiteral("[ADI_SOYADI]|[LAKAP]|[BABA_AD]|[ANNE_AD]|[DOG_TAR]|[OL_TAR]");

// Colours are whole numbers as the settings file keeps them: red in the lowest byte, then
// green, then blue (255 is pure red, 16711680 pure blue).
using StoredColor = quint32;
inline constexpr StoredColor kWhite = 16777215;
inline constexpr StoredColor kBlack = 0;

// The diagram font: the font of the main window's sample label "LabelSEMAORNEK".
struct DiagramFont {
    QString family = QStringLiteral("Times New Roman");
    int height = -11; // as stored: negative means pixels of character height
    bool bold = true;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    StoredColor color = kWhite;

    // The size in points at 96 dots per inch (-11 pixels: 8 points).
    int pointSize() const;
    void setPointSize(int points);
    bool operator==(const DiagramFont&) const = default;
};

struct DiagramSettings {
    QString panelCaptions = kDefaultCaptionTemplate; // PANEL_CAPTIONS
    int boxWidth = 120;                              // SEMA_ES_GENISLIK, pixels at 100 percent
    int lineWidth = 3;                               // SEMA_CIZGI
    double pieceWidthCm = 28;                        // SEMA_PARCA_GENISLIK
    double pieceHeightCm = 20;                       // SEMA_PARCA_YUKSEKLIK
    StoredColor spouseWoman = 215;                   // EBAYAN, box kind 3
    StoredColor spouseMan = 9132327;                 // EBAY, kind 2
    StoredColor childWoman = 8421631;                // CBAYAN, kind 1
    StoredColor childMan = 13405002;                 // CBAY, kind 0
    StoredColor lineColor = 16711680;                // CIZGIRENGI
    bool noColour = false;                           // RENKYOK
    int topMargin = 0;                               // SEMAUST
    int bottomMargin = 0;                            // SEMAALT
    bool collapseMark = false;                       // SEMADARALT
    DiagramFont font;

    // Box colour of a node kind: 0..3 as above; any other kind white in no-colour mode, else teal.
    StoredColor kindColor(int kind) const;
    bool operator==(const DiagramSettings&) const = default;
};

// The stored values; a missing key gives the initial value. A value that is not a number (a
// hand-edited file) gives the initial value too, and its key is named in badKeys so that the
// caller can tell the user.
struct LoadedDiagramSettings {
    DiagramSettings settings;
    QStringList badKeys;
};
LoadedDiagramSettings ReadDiagramSettings(const IniFile& ini);
// The settings of FSAyar() (initial values for bad entries, which are told once per key).
DiagramSettings CurrentDiagramSettings();
// Writes every key (the caller saves the file).
void WriteDiagramSettings(IniFile& ini, const DiagramSettings& settings);
// What "Varsayılan ayarları yükle" puts in: the initial values with a line width of 2, and of
// the font only the colour (white) changes.
DiagramSettings DefaultDiagramSettings(const DiagramSettings& current);

// The Turkish message naming settings that could not be read.
QString BadDiagramSettingsMessage(const QStringList& keys);
