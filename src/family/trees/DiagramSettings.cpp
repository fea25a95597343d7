/*
 * Reads diagram settings from one section of an INI file into DiagramSettings, checks them, and
 * writes them back in forms the reader accepts. Reader parses each key by type; when it cannot
 * parse a key's text, it adds the key's name to its bad list and leaves the value as it was.
 * ReadDiagramSettings then resets out-of-range values, flagging those too, and returns the
 * settings together with the flagged keys. CurrentDiagramSettings rereads the file on every call
 * and reports bad keys at most once per file path and key for the run.
 */
#include "family/trees/DiagramSettings.h"

#include "core/Messages.h"
#include "core/IniFile.h"

#include <QSet>

#include <cmath>
#include <limits>
#include <optional>
#include <type_traits>

namespace {

// These font keys are shared by reading and writing; the reader also uses the height and style
// keys when it flags those values.
const QString kFontName = QStringLiteral("LabelSEMAORNEK.Font.Name");
const QString kFontHeight = QStringLiteral("LabelSEMAORNEK.Font.Height");
const QString kFontStyle = QStringLiteral("LabelSEMAORNEK.Font.Style");
const QString kFontColor = QStringLiteral("LabelSEMAORNEK.Font.Color");

// Three forms are accepted: '$' followed by hex digits within 32 bits, a name from the table
// compared without case, or a non-negative decimal within StoredColor's range. Anything else, such
// as '$' alone, '-1' or an unknown name starting with 'cl', gives nullopt.
std::optional<StoredColor> colorFromText(const QString& text)
{
    static const struct {
        const char* name;
        StoredColor value;
    } kNames[] = {
        {"clBlack", 0x000000},      {"clMaroon", 0x000080},  {"clGreen", 0x008000}, {"clOlive", 0x008080},
        {"clNavy", 0x800000},       {"clPurple", 0x800080},  {"clTeal", 0x808000},  {"clGray", 0x808080},
        {"clSilver", 0xC0C0C0},     {"clRed", 0x0000FF},     {"clLime", 0x00FF00},  {"clYellow", 0x00FFFF},
        {"clBlue", 0xFF0000},       {"clFuchsia", 0xFF00FF}, {"clAqua", 0xFFFF00},  {"clWhite", 0xFFFFFF},
        {"clMoneyGreen", 0xC0DCC0}, {"clSkyBlue", 0xF0CAA6}, {"clCream", 0xF0FBFF}, {"clMedGray", 0xA4A0A0},
    };
    bool ok = false;
    if (text.startsWith(QLatin1Char('$'))) {
        const qulonglong n = text.mid(1).toULongLong(&ok, 16);
        if (ok && text.size() > 1 && n <= 0xFFFFFFFFull)
            return StoredColor(n);
        return std::nullopt;
    }
    // Text starting with 'cl' is tried only as a name, so 'cl12' never reaches the decimal branch.
    if (text.startsWith(QLatin1String("cl"), Qt::CaseInsensitive)) {
        for (const auto& n : kNames)
            if (text.compare(QLatin1String(n.name), Qt::CaseInsensitive) == 0)
                return n.value;
        return std::nullopt;
    }
    const qlonglong n = text.toLongLong(&ok);
    if (ok && n >= 0 && n <= qlonglong(std::numeric_limits<StoredColor>::max()))
        return StoredColor(n);
    return std::nullopt;
}

// Reader adds keys that are present but unreadable to bad; an absent key leaves its value as it
// was and is not flagged.
class Reader {
public:
    explicit Reader(const IniFile& ini) : m_ini(ini) {}
    QStringList bad;

    template <typename T> void number(const char* key, T& value)
    {
        const QString k = QString::fromLatin1(key);
        if (!m_ini.hasKey(kAyarSection, k))
            return;
        const QString text = m_ini.readString(kAyarSection, k).trimmed();
        bool ok = false;
        // '2,5' reads as 2.5. Text that parses to infinity or NaN is flagged instead of stored.
        if constexpr (std::is_floating_point_v<T>) {
            // Either decimal separator: files from Turkish workstations write a comma.
            const double d = QString(text).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
            if (ok && std::isfinite(d))
                value = T(d);
            else
                ok = false;
        } else {
            // Text is parsed as a 64-bit number and must fit T, so '3000000000' is flagged for a
            // 32-bit int and the old value stays.
            const qlonglong n = text.toLongLong(&ok);
            if (ok && n >= qlonglong(std::numeric_limits<T>::min()) && n <= qlonglong(std::numeric_limits<T>::max()))
                value = T(n);
            else
                ok = false;
        }
        if (!ok)
            bad << k;
    }
    // A colour as a number, or in the text form the Delphi program wrote for fonts ("clWhite",
    // "$00FFFFFF"): the standard colour names only, since system colours mean nothing here.
    void color(const char* key, StoredColor& value)
    {
        const QString k = QString::fromLatin1(key);
        if (!m_ini.hasKey(kAyarSection, k))
            return;
        const QString text = m_ini.readString(kAyarSection, k).trimmed();
        if (const std::optional<StoredColor> c = colorFromText(text))
            value = *c;
        else
            bad << k;
    }
    void flag(const char* key, bool& value)
    {
        const QString k = QString::fromLatin1(key);
        if (!m_ini.hasKey(kAyarSection, k))
            return;
        const QString text = m_ini.readString(kAyarSection, k).trimmed();
        // Only True or False in any case, or 1 or 0, are accepted; 'yes' is flagged and the value
        // is left unchanged.
        if (text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0 || text == QLatin1String("1"))
            value = true;
        else if (text.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0 || text == QLatin1String("0"))
            value = false;
        else
            bad << k;
    }

private:
    const IniFile& m_ini;
};

// This gives the bracketed list readStyle parses: bold and italic give '[fsBold,fsItalic]', and no
// style gives '[]'.
QString styleText(const DiagramFont& f)
{
    QStringList s;
    if (f.bold)
        s << QStringLiteral("fsBold");
    if (f.italic)
        s << QStringLiteral("fsItalic");
    if (f.underline)
        s << QStringLiteral("fsUnderline");
    if (f.strikeOut)
        s << QStringLiteral("fsStrikeOut");
    return QLatin1Char('[') + s.join(QLatin1Char(',')) + QLatin1Char(']');
}

bool readStyle(const QString& text, DiagramFont& f)
{
    QString t = text.trimmed();
    if (!t.startsWith(QLatin1Char('[')) || !t.endsWith(QLatin1Char(']')))
        return false;
    t = t.mid(1, t.size() - 2);
    // The parse works on a copy with all styles cleared, so the listed names set the styles
    // exactly, and an unknown name returns false with f unchanged. Empty parts are skipped, so
    // '[]' clears all four styles.
    DiagramFont g = f;
    g.bold = g.italic = g.underline = g.strikeOut = false;
    for (const QString& part : t.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString p = part.trimmed();
        if (p == QLatin1String("fsBold"))
            g.bold = true;
        else if (p == QLatin1String("fsItalic"))
            g.italic = true;
        else if (p == QLatin1String("fsUnderline"))
            g.underline = true;
        else if (p == QLatin1String("fsStrikeOut"))
            g.strikeOut = true;
        else
            return false;
    }
    f = g;
    return true;
}

} // namespace

int DiagramFont::pointSize() const
{
    // A negative height is a pixel height at 96 per inch: -16 gives 16*72/96 = 12 points, and
    // setPointSize(12) writes -16 back.
    if (height < 0)
        return int(std::lround(-height * 72.0 / 96.0));
    return height; // a positive height is a cell height; close enough for a size
}

void DiagramFont::setPointSize(int points) { height = -int(std::lround(points * 96.0 / 72.0)); }

StoredColor DiagramSettings::kindColor(int kind) const
{
    // Kinds 0 to 3 pick the four stored colours. Any other kind, such as -1, gets white when
    // noColour is set.
    switch (kind) {
    case 0:
        return childMan;
    case 1:
        return childWoman;
    case 2:
        return spouseMan;
    case 3:
        return spouseWoman;
    default:
        return noColour ? kWhite : StoredColor(128 << 8 | 128 << 16); // teal
    }
}

LoadedDiagramSettings ReadDiagramSettings(const IniFile& ini)
{
    LoadedDiagramSettings out;
    DiagramSettings& s = out.settings;
    Reader r(ini);
    // PANEL_CAPTIONS is taken as written, with no trimming or checks.
    if (ini.hasKey(kAyarSection, QStringLiteral("PANEL_CAPTIONS")))
        s.panelCaptions = ini.readString(kAyarSection, QStringLiteral("PANEL_CAPTIONS"));
    r.number("SEMA_ES_GENISLIK", s.boxWidth);
    r.number("SEMA_CIZGI", s.lineWidth);
    r.number("SEMA_PARCA_GENISLIK", s.pieceWidthCm);
    r.number("SEMA_PARCA_YUKSEKLIK", s.pieceHeightCm);
    r.color("EBAYAN", s.spouseWoman);
    r.color("EBAY", s.spouseMan);
    r.color("CBAYAN", s.childWoman);
    r.color("CBAY", s.childMan);
    r.color("CIZGIRENGI", s.lineColor);
    r.flag("RENKYOK", s.noColour);
    r.number("SEMAUST", s.topMargin);
    r.number("SEMAALT", s.bottomMargin);
    r.flag("SEMADARALT", s.collapseMark);
    // An empty or blank font name keeps the default family.
    if (ini.hasKey(kAyarSection, kFontName) && !ini.readString(kAyarSection, kFontName).trimmed().isEmpty())
        s.font.family = ini.readString(kAyarSection, kFontName).trimmed();
    r.number("LabelSEMAORNEK.Font.Height", s.font.height);
    // A zero height parses as a number but gives no size, so it is flagged and reset to
    // DiagramFont's default.
    if (s.font.height == 0) {
        r.bad << kFontHeight;
        s.font.height = DiagramFont().height;
    }
    r.color("LabelSEMAORNEK.Font.Color", s.font.color);
    // A style that readStyle rejects is flagged, and the font's styles are left as they were.
    if (ini.hasKey(kAyarSection, kFontStyle) && !readStyle(ini.readString(kAyarSection, kFontStyle), s.font))
        r.bad << kFontStyle;
    // Sizes no diagram can draw are as bad as text that is not a number.
    auto limit = [&](int& v, int lo, int hi, int initial, const char* key) {
        if (v < lo || v > hi) {
            v = initial;
            r.bad << QString::fromLatin1(key);
        }
    };
    // A freshly built DiagramSettings supplies the fallback for each out-of-range value.
    const DiagramSettings initial;
    limit(s.boxWidth, 1, 5000, initial.boxWidth, "SEMA_ES_GENISLIK");
    limit(s.lineWidth, 0, 100, initial.lineWidth, "SEMA_CIZGI");
    limit(s.topMargin, 0, 1000, initial.topMargin, "SEMAUST");
    limit(s.bottomMargin, 0, 1000, initial.bottomMargin, "SEMAALT");
    // A piece size must lie above 0 and at most 1000; a value that fails either bound is reset and
    // flagged.
    if (!(s.pieceWidthCm > 0 && s.pieceWidthCm <= 1000)) {
        s.pieceWidthCm = initial.pieceWidthCm;
        r.bad << QStringLiteral("SEMA_PARCA_GENISLIK");
    }
    if (!(s.pieceHeightCm > 0 && s.pieceHeightCm <= 1000)) {
        s.pieceHeightCm = initial.pieceHeightCm;
        r.bad << QStringLiteral("SEMA_PARCA_YUKSEKLIK");
    }
    // The limit is checked in points whatever the sign of height: -300 gives 225 points, so it is
    // reset.
    if (s.font.pointSize() < 1 || s.font.pointSize() > 200) {
        s.font.height = initial.font.height;
        r.bad << kFontHeight;
    }
    // Each key appears once in the message, even when more than one check flagged it.
    r.bad.removeDuplicates();
    out.badKeys = r.bad;
    return out;
}

QString BadDiagramSettingsMessage(const QStringList& keys)
{
    return QStringLiteral("Ayar.Ini dosyasındaki şu şema ayarları okunamadı, başlangıç değerleri kullanılıyor: %1")
        .arg(keys.join(QStringLiteral(", ")));
}

DiagramSettings CurrentDiagramSettings()
{
    // The file is reread on every call, so changes to it show at the next call.
    LoadedDiagramSettings loaded = ReadDiagramSettings(FSAyar());
    if (!loaded.badKeys.isEmpty()) {
        // Told once per key and run, not at every paint.
        static QSet<QString> told;
        QStringList fresh;
        // The told set's entries include the file's path, so the same key in another file is
        // reported again; only keys not told yet go into the message.
        for (const QString& k : loaded.badKeys)
            if (!told.contains(FSAyar().path() + k)) {
                told.insert(FSAyar().path() + k);
                fresh << k;
            }
        if (!fresh.isEmpty())
            ShowInfo(BadDiagramSettingsMessage(fresh));
    }
    return loaded.settings;
}

void WriteDiagramSettings(IniFile& ini, const DiagramSettings& s)
{
    const QString& sec = kAyarSection;
    ini.writeString(sec, QStringLiteral("PANEL_CAPTIONS"), s.panelCaptions);
    ini.writeInt(sec, QStringLiteral("SEMA_ES_GENISLIK"), s.boxWidth);
    ini.writeInt(sec, QStringLiteral("SEMA_CIZGI"), s.lineWidth);
    // Sizes and colours are written as plain numbers, which Reader reads back; the colours go
    // through colorFromText's decimal branch.
    ini.writeString(sec, QStringLiteral("SEMA_PARCA_GENISLIK"), QString::number(s.pieceWidthCm));
    ini.writeString(sec, QStringLiteral("SEMA_PARCA_YUKSEKLIK"), QString::number(s.pieceHeightCm));
    ini.writeString(sec, QStringLiteral("EBAYAN"), QString::number(s.spouseWoman));
    ini.writeString(sec, QStringLiteral("EBAY"), QString::number(s.spouseMan));
    ini.writeString(sec, QStringLiteral("CBAYAN"), QString::number(s.childWoman));
    ini.writeString(sec, QStringLiteral("CBAY"), QString::number(s.childMan));
    ini.writeString(sec, QStringLiteral("CIZGIRENGI"), QString::number(s.lineColor));
    ini.writeBool(sec, QStringLiteral("RENKYOK"), s.noColour);
    ini.writeInt(sec, QStringLiteral("SEMAUST"), s.topMargin);
    ini.writeInt(sec, QStringLiteral("SEMAALT"), s.bottomMargin);
    ini.writeBool(sec, QStringLiteral("SEMADARALT"), s.collapseMark);
    ini.writeString(sec, kFontName, s.font.family);
    ini.writeInt(sec, kFontHeight, s.font.height);
    // The style is written in the bracketed form readStyle parses.
    ini.writeString(sec, kFontStyle, styleText(s.font));
    ini.writeString(sec, kFontColor, QString::number(s.font.color));
}

DiagramSettings DefaultDiagramSettings(const DiagramSettings& current)
{
    // The result is fresh defaults, except a line width of 2 and the current font recoloured
    // white.
    DiagramSettings d;
    d.lineWidth = 2;
    d.font = current.font;
    d.font.color = kWhite;
    return d;
}
