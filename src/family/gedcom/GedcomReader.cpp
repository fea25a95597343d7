/*
 * Turns the bytes of a GEDCOM file into records, each a level-0 line with the lines under it, and
 * hands each record to onRecord as soon as the next level-0 line or the end closes it. The charset
 * is detected first, then the bytes are decoded a piece at a time, each line is parsed into level,
 * cross-reference, tag and value, and CONC and CONT lines are folded into the line they continue.
 * A small open-addressing map from cross-reference to line number catches a record name defined
 * twice. A malformed file throws GedcomError with the line number, and a false from progress
 * throws GedcomCancelled.
 */
#include "family/gedcom/GedcomReader.h"

#include <algorithm>

namespace {

// The share of the file decoded at a time.
constexpr qsizetype kGedcomChunkBytes = 4 << 20;

// Only ASCII letters, digits and underscore: "_UID" is a whole tag, while in "BIRT-X" the scan
// stops at the hyphen and parseLine refuses the line.
bool isTagChar(QChar c)
{
    return (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
           || (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('_');
}

// The tags nearly every file is made of share one string each instead of one per line.
QString internTag(QStringView tag)
{
    static const QString common[] = {
        QStringLiteral("NAME"), QStringLiteral("GIVN"), QStringLiteral("SURN"), QStringLiteral("SEX"),
        QStringLiteral("BIRT"), QStringLiteral("DATE"), QStringLiteral("PLAC"), QStringLiteral("DEAT"),
        QStringLiteral("FAMC"), QStringLiteral("FAMS"), QStringLiteral("HUSB"), QStringLiteral("WIFE"),
        QStringLiteral("CHIL"), QStringLiteral("MARR"), QStringLiteral("NOTE"), QStringLiteral("CONC"),
        QStringLiteral("CONT"), QStringLiteral("INDI"), QStringLiteral("FAM"),  QStringLiteral("OCCU"),
        QStringLiteral("RESI"), QStringLiteral("ADDR"), QStringLiteral("CITY"), QStringLiteral("STAE"),
        QStringLiteral("PHON"), QStringLiteral("REFN"), QStringLiteral("CHAN"), QStringLiteral("SOUR"),
        QStringLiteral("TYPE"), QStringLiteral("EDUC"), QStringLiteral("OBJE"), QStringLiteral("FILE"),
        QStringLiteral("FORM"), QStringLiteral("NICK"), QStringLiteral("DIV"),  QStringLiteral("TIME"),
        QStringLiteral("PAGE"), QStringLiteral("RIN"),  QStringLiteral("_UID"), QStringLiteral("PEDI")};
    for (const QString& c : common)
        if (c.size() == tag.size() && QStringView(c) == tag)
            return c;
    // A tag outside the list, or one written in lower case, gets its own upper-case copy, so
    // "name" still compares equal to "NAME" further on.
    return tag.toString().toUpper();
}

// Parses "level [@xref@] TAG [value]". False when the line has not that form.
bool parseLine(QStringView s, GedcomLine& out)
{
    qsizetype i = 0;
    const qsizetype n = s.size();
    while (i < n && (s[i] == QLatin1Char(' ') || s[i] == QLatin1Char('\t')))
        ++i;
    int level = 0;
    const qsizetype digits = i;
    // At most three digits are read, so "1234 NAME" stops at 123 with '4' next, which is not a
    // space, and the line is refused; this also keeps the level from overflowing.
    while (i < n && s[i].isDigit() && i - digits < 3)
        level = level * 10 + (s[i++].unicode() - '0');
    // Refused when there is no digit, when the line ends after the level, or when anything but a
    // space follows it.
    if (i == digits || i >= n || s[i] != QLatin1Char(' '))
        return false;
    while (i < n && s[i] == QLatin1Char(' '))
        ++i;
    out.xref.clear();
    // The xref is kept with its at-signs, as "@I1@"; an empty "@@" or one not followed by a space
    // fails the line.
    if (i < n && s[i] == QLatin1Char('@')) {
        const qsizetype end = s.indexOf(QLatin1Char('@'), i + 1);
        if (end < 0 || end == i + 1)
            return false;
        out.xref = s.mid(i, end - i + 1).toString();
        i = end + 1;
        if (i >= n || s[i] != QLatin1Char(' '))
            return false;
        while (i < n && s[i] == QLatin1Char(' '))
            ++i;
    }
    const qsizetype tag = i;
    while (i < n && isTagChar(s[i]))
        ++i;
    // The tag must be non-empty and end at a space, a tab or the end of the line, so "1 BIRT"
    // passes with an empty value.
    if (i == tag || (i < n && s[i] != QLatin1Char(' ') && s[i] != QLatin1Char('\t')))
        return false;
    out.level = level;
    out.tag = internTag(s.mid(tag, i - tag));
    // Only one delimiter is skipped: "2 CONC  x" gives the value " x", whose leading space CONC
    // must keep.
    if (i < n)
        ++i; // the one delimiter; what follows is the value as written
    out.value = s.mid(i).toString();
    return true;
}

// "@@" stands for one "@": 5.5 and 5.5.1 read every pair so, 7.0 only the leading one.
void unescapeAt(QString& value, bool version7)
{
    // For 5.5, "a@@b@@c" becomes "a@b@c"; for 7.0, "@@x@@" becomes "@x@@".
    if (!value.contains(QStringLiteral("@@")))
        return;
    if (version7) {
        if (value.startsWith(QStringLiteral("@@")))
            value.remove(0, 1);
        return;
    }
    value.replace(QStringLiteral("@@"), QStringLiteral("@"));
}

QString shown(QStringView line)
{
    // Error messages quote at most 60 characters of the line, with control characters shown as '?'
    // and "..." added when the line is longer.
    QString t = line.left(60).toString();
    for (QChar& c : t)
        if (c.unicode() < 0x20)
            c = QLatin1Char('?');
    return line.size() > 60 ? t + QStringLiteral("...") : t;
}

} // namespace

namespace {
QString withLine(int line, const QString& text)
{
    return line > 0 ? QStringLiteral("Satır %1: %2").arg(line).arg(text) : text;
}
} // namespace

// A count of 1000 gives 1000 * 5 / 4 + 16 = 1266 slots; the table never shrinks here.
void GedcomXrefMap::reserve(size_t count)
{
    // At most four slots in five taken; any number of slots, not a power of two, so that a table
    // made for its count is not half empty.
    const size_t slotCount = count * 5 / 4 + 16;
    if (slotCount > m_slots.size())
        rehash(slotCount);
}

// Linear probing from the hash, wrapping at the end, until the key or an empty slot (number below
// zero). This ends because insert keeps at least one slot in five empty, and it must not run on an
// empty table, where % n would divide by zero.
size_t GedcomXrefMap::slotOf(const QString& xref) const
{
    const size_t n = m_slots.size();
    for (size_t at = GedcomXrefHash{}(xref) % n;; at = at + 1 == n ? 0 : at + 1) {
        const Slot& slot = m_slots[at];
        if (slot.number < 0 || slot.key == xref)
            return at;
    }
}

// -1 when the xref was never inserted, and also before any slot exists.
int GedcomXrefMap::value(const QString& xref) const { return m_slots.empty() ? -1 : m_slots[slotOf(xref)].number; }

// With 16 slots, the 13th insert finds (12 + 1) * 5 = 65 > 64 and grows the table to 16 * 3 / 2 +
// 16 = 40 slots before probing; an empty table goes to 16 at once.
int GedcomXrefMap::insert(const QString& xref, int number)
{
    if ((m_count + 1) * 5 > m_slots.size() * 4)
        rehash(m_slots.size() * 3 / 2 + 16);
    Slot& slot = m_slots[slotOf(xref)];
    // The key is already present: the earlier number is returned and kept, not overwritten. -1
    // means it was newly added.
    if (slot.number >= 0)
        return slot.number;
    slot.key = xref;
    slot.number = number;
    ++m_count;
    return -1;
}

void GedcomXrefMap::rehash(size_t slotCount)
{
    // Every kept entry is probed into the new table afresh, since its position depends on the slot
    // count.
    std::vector<Slot> old(slotCount);
    old.swap(m_slots);
    for (Slot& slot : old)
        if (slot.number >= 0)
            m_slots[slotOf(slot.key)] = std::move(slot);
}

// The message with its line prefix serves both as what() and as the stored text.
GedcomError::GedcomError(int line, const QString& text)
    : std::runtime_error(withLine(line, text).toStdString()), m_line(line), m_text(withLine(line, text))
{}

// The direct children of line i: later lines one level deeper, up to the first line that is not
// deeper than i. For levels 0,1,2,1,0 and i = 0 this gives 1 and 3.
std::vector<int> GedcomRecord::children(int i) const
{
    std::vector<int> out;
    const int level = lines[size_t(i)].level;
    for (size_t j = size_t(i) + 1; j < lines.size() && lines[j].level > level; ++j)
        if (lines[j].level == level + 1)
            out.push_back(int(j));
    return out;
}

// The first direct child with that tag, -1 when there is none.
int GedcomRecord::child(int i, const QString& tag) const
{
    const int level = lines[size_t(i)].level;
    for (size_t j = size_t(i) + 1; j < lines.size() && lines[j].level > level; ++j)
        if (lines[j].level == level + 1 && lines[j].tag == tag)
            return int(j);
    return -1;
}

// Marks the child as used, so that MappingState::report leaves it out; an empty string when
// absent.
QString GedcomRecord::take(int i, const QString& tag)
{
    const int c = child(i, tag);
    if (c < 0)
        return QString();
    lines[size_t(c)].used = true;
    return lines[size_t(c)].value;
}

GedcomFileInfo ReadGedcom(QByteArray bytes, const std::function<void(GedcomRecord&)>& onRecord,
                          const std::function<bool(double)>& progress, const GedcomBytesRead& bytesRead)
{
    GedcomFileInfo info;
    // An empty file throws before charset detection.
    if (bytes.isEmpty())
        throw GedcomError(0, QStringLiteral("Dosya boş; GEDCOM dosyası değil."));
    info.decoding = DetectGedcomCharset(bytes);
    // A DOS end-of-file byte closes some files: it is no part of the text. The bytes may be a
    // view of a mapped file, so they are not cut (that would copy them), only counted shorter.
    qsizetype byteCount = bytes.size();
    // Repeats, so several end-of-file bytes, as in "\x1A\r\n\x1A", are all counted off: first 1
    // byte, then 3.
    for (;;) {
        const QByteArrayView rest(bytes.constData(), byteCount);
        const qsizetype eof = rest.endsWith('\x1A')       ? 1
                              : rest.endsWith("\x1A\r\n") ? 3
                              : rest.endsWith("\x1A\n")   ? 2
                                                          : 0;
        if (!eof)
            break;
        byteCount -= eof;
    }
    // The whole range is reported once because detection has already read the bytes; each piece is
    // reported again as it is decoded.
    if (bytesRead)
        bytesRead(0, bytes.size()); // the check read them all; each piece is read again in turn
    int lineNo = 0;
    GedcomRecord record;
    GedcomXrefMap defined; // xref → line of its record
    // Sized for an estimate of one record per 256 bytes; the map grows past that if needed.
    defined.reserve(size_t(byteCount / 256));
    bool sawTrailer = false;
    bool first = true;
    bool version7 = false;
    int lastLevel = -1;
    int nextReport = 0;
    // The HEAD record sets the version, and with it how "@@" is read for every later record;
    // HEAD's own lines are unescaped before the version is known.
    auto flush = [&]() {
        if (record.lines.empty())
            return;
        const GedcomLine& h = record.head();
        if (h.tag == QLatin1String("HEAD")) {
            GedcomRecord& r = record;
            const int gedc = r.child(0, QStringLiteral("GEDC"));
            if (gedc >= 0)
                info.version = r.take(gedc, QStringLiteral("VERS"));
            const int sour = r.child(0, QStringLiteral("SOUR"));
            if (sour >= 0)
                info.source = r.lines[size_t(sour)].value;
            version7 = info.version.trimmed().startsWith(QLatin1Char('7'));
        }
        onRecord(record);
        record.lines.clear();
    };
    // The bytes are decoded a piece at a time, each piece ending before a level-0 line, so
    // only one piece is ever held as text and no CONC is parted from the line it continues.
    const bool wide =
        info.decoding.charset == GedcomCharset::Utf16LE || info.decoding.charset == GedcomCharset::Utf16BE;
    qsizetype pieceStart = 0, chunkStart = 0; // the piece in hand, and where the next begins
    QString text;
    qsizetype n = 0, pos = 0;
    auto nextChunk = [&]() {
        if (chunkStart >= byteCount)
            return false;
        qsizetype chunkEnd = byteCount;
        if (!wide) {
            // The search starts 4 MiB into the piece and ends it just after a line end followed by
            // "0 "; with CR LF it ends after the LF. With no such line the piece runs to the end.
            for (qsizetype at = chunkStart + kGedcomChunkBytes; at + 2 < byteCount; ++at) {
                const char c = bytes.at(at);
                if ((c == '\n' || c == '\r') && bytes.at(at + 1) == '0' && bytes.at(at + 2) == ' ') {
                    chunkEnd = at + 1;
                    break;
                }
            }
        } else {
            // The same in two-byte units, which start at even offsets.
            const bool le = info.decoding.charset == GedcomCharset::Utf16LE;
            auto unit = [&](qsizetype at) {
                const auto lo = uchar(bytes.at(le ? at : at + 1)), hi = uchar(bytes.at(le ? at + 1 : at));
                return char16_t(lo | (hi << 8));
            };
            // Starting from an even chunkStart and stepping by two keeps every piece boundary on a
            // unit boundary.
            for (qsizetype at = chunkStart + kGedcomChunkBytes; at + 5 < byteCount; at += 2) {
                const char16_t c = unit(at);
                if ((c == u'\n' || c == u'\r') && unit(at + 2) == u'0' && unit(at + 4) == u' ') {
                    chunkEnd = at + 2;
                    break;
                }
            }
        }
        pieceStart = chunkStart;
        // The old piece is freed first, so the old and new decoded texts are never held at the
        // same time.
        text = QString(); // let go of the last piece before decoding the next
        text = DecodeGedcom(QByteArray::fromRawData(bytes.constData() + chunkStart, chunkEnd - chunkStart),
                            info.decoding.charset);
        if (bytesRead)
            bytesRead(chunkStart, chunkEnd);
        chunkStart = chunkEnd;
        n = text.size();
        pos = 0;
        return true;
    };
    // A new piece is decoded only when the current one is used up.
    while (pos < n || nextChunk()) {
        if (pos >= n)
            continue; // a piece that decodes to nothing
        qsizetype end = pos;
        while (end < n && text[end] != QLatin1Char('\n') && text[end] != QLatin1Char('\r'))
            ++end;
        ++lineNo;
        const QStringView raw = QStringView(text).mid(pos, end - pos);
        // CR LF, LF CR, CR and LF all end a line.
        qsizetype next = end;
        if (next < n) {
            const QChar c = text[next];
            ++next;
            if (next < n && text[next] != c && (text[next] == QLatin1Char('\n') || text[next] == QLatin1Char('\r')))
                ++next;
        }
        pos = next;
        if (raw.size() > kMaxGedcomLine)
            throw GedcomError(lineNo, QStringLiteral("satır çok uzun (%1 karakter; en çok %2 karakter okunur). "
                                                     "Dosya bozuk ya da GEDCOM dosyası değil.")
                                          .arg(raw.size())
                                          .arg(kMaxGedcomLine));
        // Blank lines are skipped but still counted, so later line numbers match the file.
        if (raw.trimmed().isEmpty())
            continue;
        // A NUL character means the bytes are not text in the detected charset.
        if (raw.contains(QChar(0)))
            throw GedcomError(
                lineNo,
                QStringLiteral("satırda ikili (metin olmayan) veri var; dosya bozuk ya da GEDCOM dosyası değil."));
        GedcomLine line;
        if (!parseLine(raw, line)) {
            if (first)
                throw GedcomError(lineNo,
                                  QStringLiteral("GEDCOM dosyası değil: ilk satır \"0 HEAD\" olmalı, \"%1\" okundu.")
                                      .arg(shown(raw)));
            throw GedcomError(
                lineNo, QStringLiteral("satır GEDCOM biçiminde değil (düzey, etiket, değer): \"%1\"").arg(shown(raw)));
        }
        line.lineNo = lineNo;
        if (first) {
            if (line.level != 0 || line.tag != QLatin1String("HEAD"))
                throw GedcomError(lineNo,
                                  QStringLiteral("GEDCOM dosyası değil: ilk satır \"0 HEAD\" olmalı, \"%1\" okundu.")
                                      .arg(shown(raw)));
            first = false;
        }
        if (sawTrailer)
            throw GedcomError(lineNo, QStringLiteral("\"0 TRLR\" satırından sonra veri var."));
        // lastLevel starts at -1 and ignores CONC/CONT, so after a level 1 line, a level 3 line
        // throws, while a level 2 line passes.
        if (line.level > lastLevel + 1)
            throw GedcomError(lineNo, QStringLiteral("düzey hatası: %1 düzeyindeki satırdan sonra %2 düzeyi gelemez.")
                                          .arg(lastLevel)
                                          .arg(line.level));
        // The search goes back to the nearest line one level up and gives up at any shallower
        // line, so a CONC can never attach across a sibling. A joined text longer than 16 *
        // kMaxGedcomLine throws.
        if (line.tag == QLatin1String("CONC") || line.tag == QLatin1String("CONT")) {
            // Continues the last line whose level is one less.
            GedcomLine* parent = nullptr;
            for (auto it = record.lines.rbegin(); it != record.lines.rend(); ++it)
                if (it->level == line.level - 1) {
                    parent = &*it;
                    break;
                } else if (it->level < line.level - 1) {
                    break;
                }
            if (!parent || line.level == 0)
                throw GedcomError(lineNo, QStringLiteral("%1 satırının devam ettireceği satır yok.").arg(line.tag));
            unescapeAt(line.value, version7);
            if (line.tag == QLatin1String("CONT"))
                parent->value += QLatin1Char('\n');
            parent->value += line.value;
            if (parent->value.size() > 16 * kMaxGedcomLine)
                throw GedcomError(lineNo, QStringLiteral("metin çok uzun (CONC/CONT satırları %1 karakteri aştı).")
                                              .arg(parent->value.size()));
            continue; // the level stays that of the line continued
        }
        lastLevel = line.level;
        if (line.level == 0) {
            // A level-0 line closes the record before it, and this line becomes the head of the
            // next.
            flush();
            if (line.tag == QLatin1String("TRLR"))
                sawTrailer = true;
            if (!line.xref.isEmpty()) {
                // The first definition keeps the name; the duplicate is only warned about in
                // info.warnings, and reading goes on.
                if (const int earlier = defined.insert(line.xref, lineNo); earlier >= 0) {
                    // The links go to the first record of that name; the second is read without one.
                    info.warnings.push_back(
                        {lineNo, QStringLiteral("%1 kimliği iki kez tanımlanmış (ilki %2. satırda); bu ikinci kayıt "
                                                "kimliksiz alındı, ona giden bağlantılar ilk kayda gider.")
                                     .arg(line.xref)
                                     .arg(earlier)});
                    line.xref.clear();
                }
            }
        } else if (!line.xref.isEmpty()) {
            line.xref.clear(); // only records carry a cross-reference
        }
        unescapeAt(line.value, version7);
        record.lines.push_back(std::move(line));
        // Progress is reported every 8192 lines as a byte estimate: a piece from 0 to 4 MiB with
        // pos at half of n reads as 2 MiB.
        if (progress && lineNo >= nextReport) {
            nextReport = lineNo + 8192;
            const double read = double(pieceStart) + double(chunkStart - pieceStart) * double(pos) / double(n);
            if (!progress(read / double(byteCount)))
                throw GedcomCancelled{};
        }
    }
    flush();
    info.lineCount = lineNo;
    // Without TRLR this throws even though every record has already been handed to onRecord.
    if (!sawTrailer)
        throw GedcomError(
            lineNo,
            QStringLiteral(
                "dosya yarıda kesilmiş: son satır \"0 TRLR\" değil. Dosya eksik olabilir; hiçbir kayıt alınmadı."));
    return info;
}
