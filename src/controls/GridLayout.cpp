/*
 * Saves and restores a grid's column layout in an INI-style ".agr" file, with one section per
 * field name and a SELFGRID section that holds the frozen-column count. When an older ".ini" file
 * exists, LoadGridLayout converts it first. ReadLegacyLayout checks and decodes its fixed-size
 * binary column records, ApplyLegacyRecord copies one record onto a column, and the result is
 * saved as ".agr", after which the ".ini" is removed. A file whose records fail the checks is
 * renamed aside and the user is told. Loading matches sections to columns by field name, so added
 * or dropped fields leave the other columns as they are.
 */
#include "controls/GridLayout.h"
#include "controls/DataGrid.h"
#include "core/IniFile.h"
#include "core/Win1254.h"
#include "core/Messages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontInfo>
#include <QtEndian>

namespace {

const QString kSelfGrid = QStringLiteral("SELFGRID");

bool endsWithIni(const QString& name) { return name.endsWith(QLatin1String(".ini"), Qt::CaseInsensitive); }

// A font sized in pixels reports a point size of -1; QFontInfo supplies the resolved point size
// instead.
int pointSize(const QFont& f) { return f.pointSize() > 0 ? f.pointSize() : QFontInfo(f).pointSize(); }

void setStyle(QFont& f, int bits)
{
    // Bit 1 is bold, 2 italic, 4 underline and 8 strike-out; a value of 5 gives bold and
    // underline.
    f.setBold(bits & 1);
    f.setItalic(bits & 2);
    f.setUnderline(bits & 4);
    f.setStrikeOut(bits & 8);
}

// ---------------------------------------------------------------- older record file

struct RecordReader {
    // Points at the start of one record, and all offsets count from there; ReadLegacyLayout passes
    // only whole records, so every read stays inside the data.
    const uchar* p;
    int u8(int at) const { return p[at]; }
    int u16(int at) const { return qFromLittleEndian<quint16>(p + at); }
    qint32 i32(int at) const { return qFromLittleEndian<qint32>(p + at); }
    // Length byte, then the characters; false when the length does not fit the field.
    bool text(int at, int size, QString& out) const
    {
        // The field size includes the length byte: a 52-byte field allows up to 51 characters, so
        // a length byte of 60 fails the record.
        const int len = p[at];
        if (len > size - 1)
            return false;
        out = fromWin1254(reinterpret_cast<const char*>(p + at + 1), len);
        return true;
    }
};

bool readRecord(const uchar* p, LegacyColumnRecord& r)
{
    const RecordReader in{p};
    // Any text field whose length overruns its field rejects the record, and with it the whole
    // file.
    if (!in.text(0, 52, r.titleFontName) || !in.text(64, 51, r.title) || !in.text(115, 51, r.fontName)
        || !in.text(185, 51, r.fieldName))
        return false;
    r.titleFontSize = in.u16(52);
    r.titleFontStyle = in.u8(54);
    r.titleFontColor = in.i32(56);
    r.titleColor = in.i32(60);
    r.fontSize = in.u16(166);
    r.fontColor = in.i32(168);
    r.fontStyle = in.u8(172);
    r.color = in.i32(176);
    r.width = in.i32(180);
    const int visible = in.u8(184), readOnly = in.u8(236);
    r.buttonStyle = in.u8(237);
    // Range checks on flags, style bits, sizes and width reject a file of another kind whose
    // length merely happens to be a multiple of the record size.
    if (visible > 1 || readOnly > 1 || r.buttonStyle > 2 || r.titleFontStyle > 15 || r.fontStyle > 15)
        return false;
    if (r.width < 0 || r.width > 10000 || r.titleFontSize > 1000 || r.fontSize > 1000)
        return false;
    r.visible = visible == 1;
    r.readOnly = readOnly == 1;
    return true;
}

// A file that is no layout of ours is neither applied nor lost: it is kept under another name
// (so that the next show does not stumble over it again) and the user is told.
void setAsideUnreadable(const QString& iniName)
{
    QString kept = iniName + QStringLiteral(".bozuk");
    // When "x.ini.bozuk" already exists, "x.ini.bozuk2", then "x.ini.bozuk3" and so on are tried
    // until a free name is found.
    for (int n = 2; QFileInfo::exists(kept); ++n)
        kept = iniName + QStringLiteral(".bozuk%1").arg(n);
    QString text = QStringLiteral("Tablo yerleşim dosyası okunamadı:\n%1\n").arg(QDir::toNativeSeparators(iniName));
    // The message says whether the file was renamed or left under its own name.
    if (QFile::rename(iniName, kept))
        text += QStringLiteral("Dosya %1 adıyla saklandı.").arg(QFileInfo(kept).fileName());
    else
        text += QStringLiteral("Dosya olduğu gibi bırakıldı.");
    ShowInfo(text);
}

void convertLegacy(DataGrid* grid, const QString& iniName)
{
    QFile f(iniName);
    // A file that cannot be opened is left in place without a message.
    if (!f.open(QIODevice::ReadOnly))
        return;
    const QByteArray data = f.readAll();
    f.close();
    std::vector<LegacyColumnRecord> records;
    if (ReadLegacyLayout(data, records) != LegacyLayout::Ok) {
        setAsideUnreadable(iniName);
        return;
    }
    // The records are applied by position, record i onto column i. Saving writes the ".agr" file
    // and then removes the ".ini", so the conversion runs only once.
    if (int(records.size()) == grid->columnCount()) {
        std::vector<GridColumn> cols = grid->columns();
        for (size_t i = 0; i < records.size(); ++i)
            ApplyLegacyRecord(cols[i], records[i]);
        grid->setColumns(std::move(cols));
        SaveGridLayout(grid, iniName);
        return;
    }
    // It belongs to another set of columns and can never apply. A newer layout of the user's
    // stays as it is.
    if (QFile::exists(GridLayoutFileName(iniName)))
        QFile::remove(iniName);
    else
        SaveGridLayout(grid, iniName);
}

} // namespace

QString GridLayoutFileName(const QString& fileName)
{
    const QFileInfo info(fileName);
    const QString name = info.fileName();
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    // "C:/a/grid.ini" gives "C:/a/grid.agr". Only the file name is searched for a dot, so
    // "C:/a.b/grid" gives "C:/a.b/grid.agr". A name such as ".grid" has its dot at 0 and keeps the
    // whole name, giving ".grid.agr".
    const QString base = dot > 0 ? fileName.left(fileName.size() - (name.size() - dot)) : fileName;
    return base + QStringLiteral(".agr");
}

void SaveGridLayout(DataGrid* grid, const QString& fileName)
{
    if (!grid || !grid->hasDataSource() || fileName.isEmpty())
        return;
    IniFile ini(GridLayoutFileName(fileName));
    for (int i = 0; i < grid->columnCount(); ++i) {
        const GridColumn& c = grid->column(i);
        // A column without a field name gets no section; INDEX still counts positions among all
        // columns, these included.
        if (c.fieldName.trimmed().isEmpty())
            continue;
        const QString& s = c.fieldName;
        // Erasing first keeps keys from an earlier write from lingering. When two columns share a
        // field name, the later column's values are the ones kept.
        ini.eraseSection(s);
        ini.writeInt(s, QStringLiteral("INDEX"), i);
        ini.writeString(s, QStringLiteral("COLOR"), ColorToString(c.color));
        ini.writeInt(s, QStringLiteral("VISIBLE"), c.visible ? 1 : 0);
        ini.writeInt(s, QStringLiteral("WIDTH"), c.width);
        ini.writeString(s, QStringLiteral("FONT_NAME"), c.font.family());
        ini.writeString(s, QStringLiteral("FONT_COLOR"), ColorToString(c.fontColor));
        ini.writeInt(s, QStringLiteral("FONT_SIZE"), pointSize(c.font));
        ini.writeInt(s, QStringLiteral("FONT_BOLD"), c.font.bold() ? 1 : 0);
        ini.writeInt(s, QStringLiteral("FONT_ITALIC"), c.font.italic() ? 1 : 0);
        ini.writeInt(s, QStringLiteral("FONT_UNDERLINE"), c.font.underline() ? 1 : 0);
        ini.writeInt(s, QStringLiteral("FONT_STRIKEOUT"), c.font.strikeOut() ? 1 : 0);
    }
    ini.eraseSection(kSelfGrid);
    ini.writeInt(kSelfGrid, QStringLiteral("FIXEDCOLS"), grid->fixedCols());
    // The older file goes only once its replacement is on disk.
    if (ini.save() && endsWithIni(fileName))
        QFile::remove(fileName);
}

void LoadGridLayout(DataGrid* grid, const QString& fileName)
{
    if (!grid || !grid->hasDataSource() || fileName.isEmpty())
        return;
    // The conversion runs before the ".agr" is read, so a freshly converted layout is applied in
    // this same call.
    if (endsWithIni(fileName) && QFileInfo(fileName).isFile())
        convertLegacy(grid, fileName);
    const QString agr = GridLayoutFileName(fileName);
    if (!QFileInfo(agr).isFile())
        return;
    const IniFile ini(agr);
    const QStringList sections = ini.sections();
    std::vector<GridColumn> cols = grid->columns();
    const int count = int(cols.size());
    // Sections are read in file order, and a section without INDEX defaults to its own position i.
    for (int i = 0; i < int(sections.size()); ++i) {
        const QString& sec = sections[i];
        const QString field = sec.trimmed();
        if (field.isEmpty())
            continue;
        int pos = -1;
        // When several columns share the field name, the first one matches.
        for (int c = 0; c < count && pos < 0; ++c)
            if (cols[size_t(c)].fieldName == field)
                pos = c;
        if (pos < 0)
            continue;
        const int index = ini.readInt(sec, QStringLiteral("INDEX"), i);
        // The column is taken out at pos and inserted at index: for columns A B C, a section for C
        // with INDEX 0 gives C A B. With the sections in saved order, moving each one in turn
        // rebuilds the saved order. An INDEX outside 0..count-1 leaves the column where it is.
        if (index != pos && index >= 0 && index < count) {
            GridColumn moved = cols[size_t(pos)];
            cols.erase(cols.begin() + pos);
            cols.insert(cols.begin() + index, moved);
            pos = index;
        }
        GridColumn& c = cols[size_t(pos)];
        // A value that cannot be read keeps what the column had.
        TColor color;
        if (StringToColor(ini.readString(sec, QStringLiteral("COLOR"), QStringLiteral("clWindow")), color))
            c.color = color;
        // A missing VISIBLE key leaves the column visible.
        c.visible = ini.readInt(sec, QStringLiteral("VISIBLE"), 1) != 0;
        const int width = ini.readInt(sec, QStringLiteral("WIDTH"), c.width);
        // A negative width keeps both the column's width and its autoWidth setting.
        if (width >= 0) {
            c.width = width;
            c.autoWidth = false;
        }
        // A missing FONT_NAME sets the default family named here rather than keeping the column's
        // own.
        c.font.setFamily(ini.readString(sec, QStringLiteral("FONT_NAME"), QStringLiteral("MS Sans Serif")));
        if (StringToColor(ini.readString(sec, QStringLiteral("FONT_COLOR"), QStringLiteral("clWindowText")), color))
            c.fontColor = color;
        // A missing FONT_SIZE gives 8, and a value of 0 or below keeps the current size.
        const int size = ini.readInt(sec, QStringLiteral("FONT_SIZE"), 8);
        if (size > 0)
            c.font.setPointSize(size);
        c.font.setBold(ini.readInt(sec, QStringLiteral("FONT_BOLD"), 0) != 0);
        c.font.setItalic(ini.readInt(sec, QStringLiteral("FONT_ITALIC"), 0) != 0);
        c.font.setUnderline(ini.readInt(sec, QStringLiteral("FONT_UNDERLINE"), 0) != 0);
        c.font.setStrikeOut(ini.readInt(sec, QStringLiteral("FONT_STRIKEOUT"), 0) != 0);
    }
    grid->setColumns(std::move(cols));
    // The frozen count is set only when a SELFGRID section exists, matched without regard to case,
    // and only after the new columns are in place.
    for (const QString& s : sections)
        if (s.compare(kSelfGrid, Qt::CaseInsensitive) == 0) {
            grid->setFixedCols(ini.readInt(kSelfGrid, QStringLiteral("FIXEDCOLS"), 0));
            break;
        }
}

LegacyLayout ReadLegacyLayout(const QByteArray& data, std::vector<LegacyColumnRecord>& records)
{
    records.clear();
    // The data must be a whole number of records; empty data passes and gives Ok with no records.
    if (data.size() % kLegacyRecordSize != 0)
        return LegacyLayout::NotALayout;
    const auto* p = reinterpret_cast<const uchar*>(data.constData());
    for (qsizetype at = 0; at < data.size(); at += kLegacyRecordSize) {
        LegacyColumnRecord r;
        if (!readRecord(p + at, r)) {
            // On failure the list is cleared, so a caller never sees only part of a file.
            records.clear();
            return LegacyLayout::NotALayout;
        }
        records.push_back(r);
    }
    return LegacyLayout::Ok;
}

void ApplyLegacyRecord(GridColumn& c, const LegacyColumnRecord& r)
{
    c.titleFont.setFamily(r.titleFontName);
    // A size of 0 keeps the title font's current point size, and the same holds for the data font
    // below.
    if (r.titleFontSize > 0)
        c.titleFont.setPointSize(r.titleFontSize);
    setStyle(c.titleFont, r.titleFontStyle);
    c.titleFontColor = NormalizeColor(r.titleFontColor);
    c.titleColor = NormalizeColor(r.titleColor);
    c.title = r.title;
    c.font.setFamily(r.fontName);
    if (r.fontSize > 0)
        c.font.setPointSize(r.fontSize);
    setStyle(c.font, r.fontStyle);
    c.fontColor = NormalizeColor(r.fontColor);
    c.color = NormalizeColor(r.color);
    c.width = r.width;
    // The record carries an explicit width, so automatic sizing is turned off.
    c.autoWidth = false;
    c.fieldName = r.fieldName;
    c.visible = r.visible;
    c.readOnly = r.readOnly;
    c.buttonStyle = r.buttonStyle;
}
