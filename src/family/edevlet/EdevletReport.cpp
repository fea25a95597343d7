/*
 * Turns the cells of an e-Devlet ancestry table into EdevletRow records. EdevletColumnOf
 * recognises a header cell by its folded text, and EdevletRowsFromCells uses it to find the first
 * row that looks like the report's header and to map each column to a cell index. Every later row
 * with a number in "Sıra" is then read through that map, with the birth and status cells split
 * into place or state and date. Lines it cannot use become Turkish notes in report.problems, and
 * only a missing header throws. ParseEdevletText first rebuilds rows from tab-separated browser
 * text, joining the lines of multi-line cells, and then passes them on.
 */
#include "family/edevlet/EdevletReport.h"

#include "family/names/NameFolding.h"

#include <QRegularExpression>

#include <algorithm>
#include <array>

namespace {

// Wraps a UTF-16 literal so the titles can keep their Turkish letters as written.
QString u(const char16_t* s) { return QString::fromUtf16(s); }

// The titles as printed.
const std::array<const char16_t*, size_t(EdevletColumn::Count)> kTitles = {
    u"Sıra",
    u"C",
    u"Yakınlık Derecesi",
    u"Adı",
    u"Soyadı",
    u"Baba Adı",
    u"Ana Adı",
    u"Doğum Yeri ve Tarihi",
    u"İl-İlçe-Mahalle/Köy",
    u"Cilt-Hane-Birey Sıra No",
    u"Medeni Hali",
    u"Durumu",
};

const QRegularExpression& dateAtEnd()
{
    // Day and month take one or two digits, separated by '.' or '/', then a four-digit year, then
    // only trailing spaces. In "RİZE\n12/03/1950" the match is "12/03/1950".
    static const QRegularExpression re(QStringLiteral("(\\d{1,2})[./](\\d{1,2})[./](\\d{4})\\s*$"));
    return re;
}

QString clean(const QString& cell)
{
    // Composes letters to NFC so that a letter stored as base plus combining mark folds and
    // compares like the precomposed one. Non-breaking spaces become plain spaces, so every later
    // step sees one kind of space.
    QString t = cell.normalized(QString::NormalizationForm_C);
    t.replace(QChar(0x00A0), QLatin1Char(' '));
    return t.trimmed();
}

// "RİZE\n12/03/1950": the place and the date; a date alone or a place alone as they come.
void splitPlaceAndDate(const QString& cell, QString* place, QString* date)
{
    // The place is whatever precedes the date, with line breaks collapsed.
    // "Rize\nMerkez\n12/03/1950" gives the place "Rize Merkez". A cell with no date at its end
    // keeps all of its text as the place.
    const QString t = clean(cell);
    const QRegularExpressionMatch m = dateAtEnd().match(t);
    if (m.hasMatch()) {
        *date = m.captured(0).trimmed();
        *place = t.left(m.capturedStart()).simplified();
    } else {
        *place = t.simplified();
        date->clear();
    }
}

} // namespace

QString EdevletColumnTitle(EdevletColumn c) { return u(kTitles[size_t(c)]); }

EdevletColumn EdevletColumnOf(const QString& headerCell)
{
    // Folding drops the dashes and slashes: "İl-İlçe-Mahalle/Köy" is "ililcemahallekoy".
    const QString h = FoldTurkishName(headerCell);
    // Short titles must match exactly, and long ones need only their folded start. "soyadi" can't
    // be taken for "adi", because that test is exact. "babaadi" is caught by the "baba" prefix
    // before the mother tests run.
    auto starts = [&h](const char* s) { return h.startsWith(QLatin1String(s)); };
    if (h == QLatin1String("sira") || h == QLatin1String("sirano"))
        return EdevletColumn::Sira;
    if (h == QLatin1String("c") || h == QLatin1String("cinsiyet") || h == QLatin1String("cinsiyeti"))
        return EdevletColumn::Cinsiyet;
    if (starts("yakinlik"))
        return EdevletColumn::Yakinlik;
    if (h == QLatin1String("adi") || h == QLatin1String("ad"))
        return EdevletColumn::Ad;
    if (h == QLatin1String("soyadi") || h == QLatin1String("soyad"))
        return EdevletColumn::Soyad;
    if (starts("baba"))
        return EdevletColumn::BabaAdi;
    if (h == QLatin1String("anaadi") || starts("anne"))
        return EdevletColumn::AnaAdi;
    if (starts("dogum"))
        return EdevletColumn::DogumYeriTarihi;
    if (starts("ililce"))
        return EdevletColumn::KayitYeri;
    if (starts("cilthane"))
        return EdevletColumn::CiltHaneSira;
    if (starts("medeni"))
        return EdevletColumn::MedeniHal;
    if (starts("durum"))
        return EdevletColumn::Durum;
    // Count means the cell names no column. The caller also uses this to tell a repeated header
    // from a data row.
    return EdevletColumn::Count;
}

EdevletReport EdevletRowsFromCells(const QList<QStringList>& table)
{
    EdevletReport report;
    std::array<int, size_t(EdevletColumn::Count)> at;
    at.fill(-1);
    // The search stops at the first qualifying row. A row qualifies when it has both the relation
    // and name titles and at least six known titles in all. Within a row, the first cell naming a
    // column wins and later duplicates are ignored.
    int headerRow = -1;
    for (int r = 0; r < table.size() && headerRow < 0; ++r) {
        std::array<int, size_t(EdevletColumn::Count)> found;
        found.fill(-1);
        int known = 0;
        for (int c = 0; c < table[r].size(); ++c) {
            const EdevletColumn col = EdevletColumnOf(table[r][c]);
            if (col != EdevletColumn::Count && found[size_t(col)] < 0) {
                found[size_t(col)] = c;
                ++known;
            }
        }
        if (found[size_t(EdevletColumn::Yakinlik)] >= 0 && found[size_t(EdevletColumn::Ad)] >= 0 && known >= 6) {
            at = found;
            headerRow = r;
        }
    }
    if (headerRow < 0)
        throw EdevletReadError{QStringLiteral("Dosyada e-Devlet Alt-Üst Soy Bilgisi tablosu bulunamadı "
                                              "(\"Sıra\", \"Yakınlık Derecesi\", \"Adı\" başlıkları yok).")};
    // A missing column gives one problem line, and all of its cells then read as empty through the
    // cell lambda below.
    for (int c = 0; c < int(EdevletColumn::Count); ++c)
        if (at[size_t(c)] < 0)
            report.problems << QStringLiteral("Tabloda \"%1\" sütunu yok; bu bilgi alınmadı.")
                                   .arg(EdevletColumnTitle(EdevletColumn(c)));
    // Returns an empty string for a column the header lacks or for a row too short to reach it, so
    // short rows never index out of range.
    auto cell = [&](const QStringList& row, EdevletColumn c) {
        const int i = at[size_t(c)];
        return i >= 0 && i < row.size() ? clean(row[i]) : QString();
    };
    // lastColumn is the highest cell index of any found column. With lastColumn 11, a row needs 12
    // cells, and a row of 9 is kept but reported as "12 sütundan 9".
    const int lastColumn = *std::max_element(at.begin(), at.end());
    for (int r = headerRow + 1; r < table.size(); ++r) {
        const QStringList& row = table[r];
        bool blank = true;
        for (const QString& c : row)
            blank = blank && clean(c).isEmpty();
        // A row whose relation cell itself reads as the relation title is the header printed
        // again, and it is skipped without a problem line.
        if (blank || EdevletColumnOf(cell(row, EdevletColumn::Yakinlik)) == EdevletColumn::Yakinlik)
            continue; // an empty line, or the header again on a new page
        bool ok = false;
        // A row is taken only if "Sıra" parses as an integer. Any other non-blank line, such as
        // page text caught in the table, is reported whole and skipped.
        const int number = cell(row, EdevletColumn::Sira).toInt(&ok);
        if (!ok) {
            report.problems << QStringLiteral("Tablonun bir satırı anlaşılamadı, alınmadı: \"%1\"")
                                   .arg(row.join(QLatin1String(" | ")).simplified());
            continue;
        }
        EdevletRow e;
        e.number = number;
        e.cinsiyet = cell(row, EdevletColumn::Cinsiyet);
        e.yakinlik = cell(row, EdevletColumn::Yakinlik).simplified();
        e.ad = cell(row, EdevletColumn::Ad).simplified();
        e.soyad = cell(row, EdevletColumn::Soyad).simplified();
        e.babaAdi = cell(row, EdevletColumn::BabaAdi).simplified();
        e.anaAdi = cell(row, EdevletColumn::AnaAdi).simplified();
        splitPlaceAndDate(cell(row, EdevletColumn::DogumYeriTarihi), &e.dogumYeri, &e.dogumTarihi);
        e.kayitYeri = cell(row, EdevletColumn::KayitYeri).simplified();
        e.ciltHaneSira = cell(row, EdevletColumn::CiltHaneSira);
        // All whitespace is removed, so "1 - 19 - 1" becomes "1-19-1".
        e.ciltHaneSira.remove(QRegularExpression(QStringLiteral("\\s")));
        e.medeniHal = cell(row, EdevletColumn::MedeniHal).simplified();
        QString durum;
        // The status cell is split like the birth cell, so "Ölüm\n05/06/1990" gives "Ölüm" and the
        // date. Because simplified() turns the break into a space, "Sağ\n-" arrives as "Sağ -",
        // and the check below cuts it to "Sağ".
        splitPlaceAndDate(cell(row, EdevletColumn::Durum), &durum, &e.olumTarihi);
        e.durum = durum;
        if (durum.endsWith(QLatin1String(" -")) || durum.endsWith(QLatin1String("\n-")))
            e.durum = durum.chopped(2).trimmed();
        if (row.size() <= lastColumn)
            report.problems << QStringLiteral("Sıra %1: satır eksik (%2 sütundan %3 tanesi var); "
                                              "sayfa yarım kaydedilmiş olabilir.")
                                   .arg(number)
                                   .arg(lastColumn + 1)
                                   .arg(row.size());
        report.rows << e;
    }
    // An empty table is only a problem and not an error: the header was found, so the caller gets
    // an empty report with its notes.
    if (report.rows.isEmpty())
        report.problems << QStringLiteral("Tabloda hiç kişi satırı yok.");
    return report;
}

EdevletReport ParseEdevletText(const QString& text)
{
    QString t = text;
    // Windows and old Mac line ends both become "\n" before the text is split into lines.
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const QStringList lines = t.split(QLatin1Char('\n'));
    QList<QStringList> table;
    // A line with a tab either starts a row (a header, or a number in its first cell) or goes
    // on the row before it: a cell of several lines ends one line and begins the next.
    static const QRegularExpression number(QStringLiteral("^\\s*\\d+\\s*$"));
    bool headerSeen = false;
    for (const QString& line : lines) {
        if (line.trimmed().isEmpty())
            continue;
        const QStringList cells = line.split(QLatin1Char('\t'));
        // A header is recognised by its third cell naming the relation column, following the
        // printed order Sıra, C, Yakınlık. It also needs more than three cells.
        const bool header = cells.size() > 3 && EdevletColumnOf(cells.value(2)) == EdevletColumn::Yakinlik;
        const bool starts = header || number.match(cells.value(0)).hasMatch();
        if (header)
            headerSeen = true;
        // Up to the header, every line stays a row of its own, so that the header search can see
        // it. After it, a line that is neither a header nor numbered continues the last row. Its
        // first cell joins the last cell after a newline, and its other cells are appended. For
        // example, "…\tRİZE" followed by "12/03/1950\tBekar" makes the cells "RİZE\n12/03/1950"
        // and "Bekar".
        if (starts || table.isEmpty() || !headerSeen) {
            table << cells;
        } else {
            QStringList& row = table.last();
            row.last() += QLatin1Char('\n') + cells.value(0);
            row << cells.mid(1);
        }
    }
    return EdevletRowsFromCells(table);
}
