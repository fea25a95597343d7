/*
 * Works out how a GEDCOM file's bytes are encoded and decodes them, and also brings text into a
 * form that Windows-1254 holds. DetectGedcomCharset checks for a byte-order mark or a UTF-16 byte
 * pattern, then reads the header's CHAR and LANG lines. It tests the declared charset against the
 * bytes themselves and notes any disagreement in Turkish. DecodeGedcom then uses Qt's UTF
 * decoders, the code-page tables, Latin-1 patched with Windows-1254 readings, or the ANSEL
 * decoder, which moves combining marks behind their letters. ToLatinScript and
 * TransliterateToWin1254 go the other way, replacing characters that won't fit step by step.
 */
#include "family/gedcom/GedcomCharset.h"

#include "core/Win1254.h"

#include <QRegularExpression>
#include <QStringDecoder>

#include <array>
#include <memory>

#include <unicode/translit.h>
#include <unicode/unistr.h>

namespace {

using HighHalf = std::array<char16_t, 128>;

// 0x80..0xFF of IBM PC code page 437.
constexpr HighHalf kCp437 = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE,
    0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6,
    0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA,
    0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502,
    0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510, 0x2514,
    0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550,
    0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C,
    0x2588, 0x2584, 0x258C, 0x2590, 0x2580, 0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320,
    0x2321, 0x00F7, 0x2248, 0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0};

// 0x80..0xFF of Mac OS Roman.
constexpr HighHalf kMacRoman = {
    0x00C4, 0x00C5, 0x00C7, 0x00C9, 0x00D1, 0x00D6, 0x00DC, 0x00E1, 0x00E0, 0x00E2, 0x00E4, 0x00E3, 0x00E5,
    0x00E7, 0x00E9, 0x00E8, 0x00EA, 0x00EB, 0x00ED, 0x00EC, 0x00EE, 0x00EF, 0x00F1, 0x00F3, 0x00F2, 0x00F4,
    0x00F6, 0x00F5, 0x00FA, 0x00F9, 0x00FB, 0x00FC, 0x2020, 0x00B0, 0x00A2, 0x00A3, 0x00A7, 0x2022, 0x00B6,
    0x00DF, 0x00AE, 0x00A9, 0x2122, 0x00B4, 0x00A8, 0x2260, 0x00C6, 0x00D8, 0x221E, 0x00B1, 0x2264, 0x2265,
    0x00A5, 0x00B5, 0x2202, 0x2211, 0x220F, 0x03C0, 0x222B, 0x00AA, 0x00BA, 0x03A9, 0x00E6, 0x00F8, 0x00BF,
    0x00A1, 0x00AC, 0x221A, 0x0192, 0x2248, 0x2206, 0x00AB, 0x00BB, 0x2026, 0x00A0, 0x00C0, 0x00C3, 0x00D5,
    0x0152, 0x0153, 0x2013, 0x2014, 0x201C, 0x201D, 0x2018, 0x2019, 0x00F7, 0x25CA, 0x00FF, 0x0178, 0x2044,
    0x20AC, 0x2039, 0x203A, 0xFB01, 0xFB02, 0x2021, 0x00B7, 0x201A, 0x201E, 0x2030, 0x00C2, 0x00CA, 0x00C1,
    0x00CB, 0x00C8, 0x00CD, 0x00CE, 0x00CF, 0x00CC, 0x00D3, 0x00D4, 0xF8FF, 0x00D2, 0x00DA, 0x00DB, 0x00D9,
    0x0131, 0x02C6, 0x02DC, 0x00AF, 0x02D8, 0x02D9, 0x02DA, 0x00B8, 0x02DD, 0x02DB, 0x02C7};

// ANSEL spacing characters 0xA1..0xCF (0 = unassigned).
constexpr std::array<char16_t, 47> kAnselSpacing = {
    0x0141, 0x00D8, 0x0110, 0x00DE, 0x00C6, 0x0152, 0x02B9, 0x00B7,
    0x266D, 0x00AE, 0x00B1, 0x01A0, 0x01AF, 0x02BC, 0, // A1..AF
    0x02BB, 0x0142, 0x00F8, 0x0111, 0x00FE, 0x00E6, 0x0153, 0x02BA,
    0x0131, 0x00A3, 0x00F0, 0,      0x01A1, 0x01B0, 0x25A1, 0x25A0, // B0..BF
    0x00B0, 0x2113, 0x2117, 0x00A9, 0x266F, 0x00BF, 0x00A1, 0x00DF,
    0x20AC, 0,      0,      0,      0,      0x0065, 0x006F, 0x00DF}; // C0..CF

// ANSEL combining marks 0xE0..0xFE, written before their letter.
constexpr std::array<char16_t, 31> kAnselCombining = {0x0309, 0x0300, 0x0301, 0x0302, 0x0303, 0x0304, 0x0306, 0x0307,
                                                      0x0308, 0x030C, 0x030A, 0xFE20, 0xFE21, 0x0315, 0x030B, 0x0310,
                                                      0x0327, 0x0328, 0x0323, 0x0324, 0x0325, 0x0333, 0x0332, 0x0326,
                                                      0x031C, 0x032E, 0xFE22, 0xFE23, 0,      0,      0x0313};

// In its Turkish mode, decodeLatin reads these bytes as Windows-1254 rather than Latin-1. The
// presence of any of them makes windowsCodePage choose Windows-1254.
const std::array<unsigned char, 6> kTurkishBytes = {0xD0, 0xDD, 0xDE, 0xF0, 0xFD, 0xFE};

QString decodeHigh(const QByteArray& b, qsizetype from, const HighHalf& table)
{
    // Every byte gives exactly one UTF-16 unit, either itself below 0x80 or its table entry, so
    // the output is sized exactly. The start offset `from` is 0 in every call here.
    QString out(b.size() - from, Qt::Uninitialized);
    QChar* d = out.data();
    for (qsizetype i = from; i < b.size(); ++i) {
        const auto c = static_cast<unsigned char>(b[i]);
        *d++ = QChar(c < 0x80 ? char16_t(c) : table[c - 0x80]);
    }
    return out;
}

QString decodeLatin(const QByteArray& b, qsizetype from, bool turkish, bool windows)
{
    // The text starts as Latin-1, one character per byte, so index i in out lines up with byte
    // from+i. This is what lets single positions be patched below.
    QString out = QString::fromLatin1(b.constData() + from, b.size() - from);
    if (windows) {
        // Windows-1252 is Windows-1254 apart from the six Turkish letters and two more.
        const QString w = fromWin1254(b.constData() + from, int(b.size() - from));
        for (qsizetype i = 0; i < out.size(); ++i) {
            const auto c = static_cast<unsigned char>(b[from + i]);
            // Only bytes 0x80–0x9F are patched. 0x8E and 0x9E get fixed code points, the other
            // bytes in that range take the Windows-1254 reading, and bytes from 0xA0 up stay
            // Latin-1.
            if (c >= 0x80 && c < 0xA0)
                out[i] = c == 0x8E ? QChar(0x017D) : c == 0x9E ? QChar(0x017E) : w[i];
        }
    }
    if (turkish) {
        const QString w = fromWin1254(b.constData() + from, int(b.size() - from));
        for (qsizetype i = 0; i < out.size(); ++i) {
            const auto c = static_cast<unsigned char>(b[from + i]);
            for (unsigned char t : kTurkishBytes)
                if (c == t)
                    out[i] = w[i];
        }
    }
    return out;
}

// A byte counts as a mark only if its table entry is non-zero. Unassigned bytes from 0xE0 up fall
// through in decodeAnsel and become U+FFFD.
bool isAnselMark(unsigned char c) { return c >= 0xE0 && c <= 0xFE && kAnselCombining[c - 0xE0]; }

// Where the letter under the ANSEL mark at i stands: past further marks and, when the mark ends a
// line that the next continues ("n CONC ..."), at the continuation's first character. -1 when
// the mark has no letter.
qsizetype anselLetterAfter(const QByteArray& b, qsizetype i)
{
    // Example: for the bytes E2 '\r' '\n' '2' ' ' 'C' 'O' 'N' 'C' ' ' 'e', the scan passes the
    // line break, the level digits, the spaces and "CONC ", and returns the index of 'e'.
    const qsizetype n = b.size();
    qsizetype j = i + 1;
    while (j < n && isAnselMark(static_cast<unsigned char>(b[j])))
        ++j;
    if (j >= n)
        return -1;
    // A letter on the same line is used directly. A control character there means the mark has no
    // letter.
    if (b[j] != '\r' && b[j] != '\n')
        return static_cast<unsigned char>(b[j]) >= 0x20 ? j : -1;
    while (j < n && (b[j] == '\r' || b[j] == '\n'))
        ++j;
    while (j < n && (b[j] == ' ' || b[j] == '\t'))
        ++j;
    const qsizetype digits = j;
    while (j < n && b[j] >= '0' && b[j] <= '9')
        ++j;
    // The next line must have a level number followed by a space, or the mark is treated as
    // letterless.
    if (j == digits || j >= n || b[j] != ' ')
        return -1;
    while (j < n && b[j] == ' ')
        ++j;
    if (b.mid(j, 5) != "CONC ")
        return -1;
    j += 5;
    return j < n && b[j] != '\r' && b[j] != '\n' ? j : -1;
}

// Appends a letter with its marks (or marks alone, which then go with the last character) in
// composed form. Composing letter by letter keeps a large file from being normalised whole.
void composeAtEnd(QString& out, const QString& piece)
{
    // Marks with no letter of their own are composed with out's last character. If out ends in "a"
    // and the piece is only U+0301, the "a" is removed and "á" is appended. An empty out just
    // takes the marks.
    QString tail = piece;
    if (!piece.isEmpty() && piece.front().isMark() && !out.isEmpty()) {
        tail.prepend(out.back());
        out.chop(1);
    }
    out += tail.normalized(QString::NormalizationForm_C);
}

QString decodeAnsel(const QByteArray& b, qsizetype from)
{
    QString out;
    out.reserve(b.size() - from);
    QString marks; // combining marks waiting for their letter
    for (qsizetype i = from; i < b.size(); ++i) {
        const auto c = static_cast<unsigned char>(b[i]);
        if (isAnselMark(c)) {
            // Only the first mark of a run looks ahead. Later marks in the same run are either
            // gathered by the loop below or, on the same line, reached by the outer loop.
            const bool first = marks.isEmpty();
            marks += QChar(kAnselCombining[c - 0xE0]);
            if (first) {
                // A mark at a line's end waits for the letter the CONC line brings; the line
                // break and the CONC prefix between them are plain ASCII.
                const qsizetype letter = anselLetterAfter(b, i);
                qsizetype j = i + 1;
                while (j < b.size() && isAnselMark(static_cast<unsigned char>(b[j])))
                    ++j;
                // letter > j holds only when the letter is on a CONC line. The line break, level
                // and "CONC " are copied as ASCII, and i then jumps so that the next pass reads
                // the letter with its marks pending. When letter equals j or is -1, the normal
                // loop handles things.
                if (letter > j) {
                    for (qsizetype k = i + 1; k < letter; ++k)
                        if (const auto m = static_cast<unsigned char>(b[k]); isAnselMark(m))
                            marks += QChar(kAnselCombining[m - 0xE0]);
                        else
                            out += QLatin1Char(char(m));
                    i = letter - 1;
                }
            }
            continue;
        }
        QChar ch;
        if (c < 0x80)
            ch = QChar(c);
        else if (c >= 0xA1 && c <= 0xCF && kAnselSpacing[c - 0xA1])
            ch = QChar(kAnselSpacing[c - 0xA1]);
        else
            ch = QChar(0xFFFD);
        // At a line break, pending marks are composed with the character before them. The break
        // itself is then appended, so marks never cross onto the next line.
        if (!marks.isEmpty() && (c == '\r' || c == '\n')) {
            // A mark with no letter stays on its own line, after what came before it.
            composeAtEnd(out, marks);
            marks.clear();
        }
        if (!marks.isEmpty()) {
            // ANSEL puts marks before the letter and Unicode puts them after, hence the letter
            // first and then the marks, composed.
            composeAtEnd(out, QString(ch) + marks);
            marks.clear();
        } else {
            out += ch;
        }
    }
    // Marks left at the very end attach to the last character written.
    if (!marks.isEmpty())
        composeAtEnd(out, marks);
    return out;
}

bool hasHighBytes(const QByteArray& b)
{
    for (char c : b)
        if (static_cast<unsigned char>(c) >= 0x80)
            return true;
    return false;
}

bool validUtf8(const QByteArray& b)
{
    // A stateless decoder checks the whole buffer at once, and hasError reports any invalid
    // sequence.
    QStringDecoder d(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
    const QString s = d.decode(b);
    return !d.hasError();
}

// Bytes that ANSEL leaves unused, or a combining mark with no letter after it: the file was
// written in a Windows code page whatever its header says.
bool looksLikeAnsel(const QByteArray& b)
{
    int bad = 0, good = 0;
    for (qsizetype i = 0; i < b.size(); ++i) {
        const auto c = static_cast<unsigned char>(b[i]);
        if (c < 0x80)
            continue;
        // Bytes with no ANSEL meaning count against ANSEL: 0x80–0xA0, unassigned spacing slots,
        // 0xD0–0xDF, 0xFC, 0xFD and 0xFF. A mark counts against it when its letter is missing or
        // is a byte below 0x41, such as a digit, a space or punctuation.
        if (c <= 0xA0 || (c >= 0xA1 && c <= 0xCF && !kAnselSpacing[c - 0xA1]) || (c >= 0xD0 && c <= 0xDF) || c == 0xFC
            || c == 0xFD || c == 0xFF) {
            ++bad;
        } else if (c >= 0xE0) {
            // A mark stands before a letter, on the same line or on the CONC line that goes on.
            const qsizetype letter = anselLetterAfter(b, i);
            const auto next = letter >= 0 ? static_cast<unsigned char>(b[letter]) : 0;
            if (next < 0x41)
                ++bad;
            else
                ++good;
        } else {
            ++good;
        }
    }
    // A few stray bytes are tolerated. With 2 bad bytes the file stays ANSEL only with 41 or more
    // good ones.
    return bad == 0 || good > bad * 20;
}

GedcomCharset windowsCodePage(const QByteArray& b, bool turkishLanguage)
{
    // A Turkish LANG line is enough for Windows-1254 even with no telling bytes. Otherwise any
    // single listed byte anywhere decides it, and the default is Windows-1252.
    if (turkishLanguage)
        return GedcomCharset::Windows1254;
    for (char c : b)
        for (unsigned char t : kTurkishBytes)
            if (static_cast<unsigned char>(c) == t)
                return GedcomCharset::Windows1254;
    return GedcomCharset::Windows1252;
}

} // namespace

// These names go into the user-facing notes that DetectGedcomCharset writes.
QString GedcomCharsetName(GedcomCharset cs)
{
    switch (cs) {
    case GedcomCharset::Utf8:
        return QStringLiteral("UTF-8");
    case GedcomCharset::Utf16LE:
        return QStringLiteral("UTF-16LE");
    case GedcomCharset::Utf16BE:
        return QStringLiteral("UTF-16BE");
    case GedcomCharset::Ansel:
        return QStringLiteral("ANSEL");
    case GedcomCharset::Ascii:
        return QStringLiteral("ASCII");
    case GedcomCharset::Windows1252:
        return QStringLiteral("Windows-1252");
    case GedcomCharset::Windows1254:
        return QStringLiteral("Windows-1254");
    case GedcomCharset::Latin1:
        return QStringLiteral("ISO-8859-1");
    case GedcomCharset::Latin9Turkish:
        return QStringLiteral("ISO-8859-9");
    case GedcomCharset::Cp437:
        return QStringLiteral("IBM PC (437)");
    case GedcomCharset::MacRoman:
        return QStringLiteral("Macintosh");
    }
    return QString();
}

GedcomDecoding DetectGedcomCharset(const QByteArray& bytes)
{
    GedcomDecoding r;
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        r.charset = GedcomCharset::Utf8;
    } else if (bytes.startsWith("\xFF\xFE") || (bytes.size() > 1 && bytes[0] != 0 && bytes[1] == 0)) {
        r.charset = GedcomCharset::Utf16LE;
    } else if (bytes.startsWith("\xFE\xFF") || (bytes.size() > 1 && bytes[0] == 0 && bytes[1] != 0)) {
        r.charset = GedcomCharset::Utf16BE;
    }
    const bool bom = bytes.startsWith("\xEF\xBB\xBF") || r.charset != GedcomCharset::Utf8;
    if (r.charset == GedcomCharset::Utf16LE || r.charset == GedcomCharset::Utf16BE) {
        // For UTF-16 only the declared name is recorded. The byte-pattern result stands and the
        // checks below are skipped.
        const QString head = DecodeGedcom(bytes.left(8192), r.charset);
        static const QRegularExpression re(QStringLiteral("\\n\\s*1\\s+CHAR\\s+(\\S+)"));
        r.declared = re.match(head).captured(1);
        return r;
    }
    // The header is plain ASCII whatever follows: its CHAR line can be read before decoding.
    const QString head = QString::fromLatin1(bytes.left(65536));
    static const QRegularExpression charLine(QStringLiteral("[\\r\\n]\\s*1\\s+CHAR\\s+([^\\r\\n]*)"));
    static const QRegularExpression langLine(QStringLiteral("[\\r\\n]\\s*1\\s+LANG\\s+([^\\r\\n]*)"));
    // The header ends at the first line break followed by level 0, so CHAR or LANG lines in later
    // records are not read. The search starts at 1 so that "0 HEAD" at the very start doesn't end
    // the header at once. If no such line exists, the whole first 64 KiB count.
    const qsizetype headerEnd = head.indexOf(QRegularExpression(QStringLiteral("[\\r\\n]\\s*0\\s")), 1);
    const QString header = headerEnd > 0 ? head.left(headerEnd) : head;
    r.declared = charLine.match(header).captured(1).trimmed();
    const bool turkish =
        langLine.match(header).captured(1).trimmed().compare(QStringLiteral("Turkish"), Qt::CaseInsensitive) == 0;
    // Case and spaces are dropped before matching, so "Windows 1254" becomes "WINDOWS1254" and
    // "utf-8" becomes "UTF-8".
    const QString name = r.declared.toUpper().remove(QLatin1Char(' '));
    const bool high = hasHighBytes(bytes);
    // UTF-8 validity is checked only when there are high bytes, since without them every later
    // choice reads the same.
    const bool utf8 = high && validUtf8(bytes);
    // When this holds the file is read as UTF-8 whatever CHAR says. A note is added if the bytes
    // after the mark are not valid UTF-8.
    if (bom) {
        r.charset = GedcomCharset::Utf8;
        if (!validUtf8(QByteArray::fromRawData(bytes.constData() + 3, bytes.size() - 3)))
            r.note = QStringLiteral(
                "UTF-8 olarak işaretli dosyada geçersiz UTF-8 baytları var; bunlar \"\uFFFD\" olarak okundu.");
        return r;
    }
    GedcomCharset declared = GedcomCharset::Utf8;
    bool known = true;
    // ASCII, ANSI or a missing name with high bytes goes straight to a Windows code page. The
    // mismatch check below therefore compares against that choice, and raises no note unless the
    // bytes are valid UTF-8.
    if (name == QLatin1String("UTF-8") || name == QLatin1String("UTF8") || name == QLatin1String("UNICODE")
        || name == QLatin1String("UTF-16"))
        declared = GedcomCharset::Utf8;
    else if (name == QLatin1String("ANSEL"))
        declared = GedcomCharset::Ansel;
    else if (name == QLatin1String("ASCII") || name == QLatin1String("ANSI") || name.isEmpty())
        declared = high ? windowsCodePage(bytes, turkish) : GedcomCharset::Ascii;
    else if (name == QLatin1String("WINDOWS-1254") || name == QLatin1String("CP1254")
             || name == QLatin1String("WINDOWS1254"))
        declared = GedcomCharset::Windows1254;
    else if (name == QLatin1String("WINDOWS-1252") || name == QLatin1String("CP1252")
             || name == QLatin1String("WINDOWS1252"))
        declared = GedcomCharset::Windows1252;
    else if (name == QLatin1String("ISO-8859-9") || name == QLatin1String("LATIN5")
             || name == QLatin1String("ISO8859-9"))
        declared = GedcomCharset::Latin9Turkish;
    else if (name == QLatin1String("ISO-8859-1") || name == QLatin1String("LATIN1")
             || name == QLatin1String("ISO8859-1"))
        declared = GedcomCharset::Latin1;
    else if (name == QLatin1String("IBMPC") || name == QLatin1String("IBM-PC") || name == QLatin1String("CP437"))
        declared = GedcomCharset::Cp437;
    else if (name == QLatin1String("MACINTOSH") || name == QLatin1String("MACROMAN"))
        declared = GedcomCharset::MacRoman;
    else
        known = false;
    r.charset = declared;
    if (!known) {
        // For an unknown name, valid UTF-8 wins, and otherwise a Windows code page is used. A note
        // always says what was chosen.
        r.charset = utf8 ? GedcomCharset::Utf8 : windowsCodePage(bytes, turkish);
        r.note = QStringLiteral("Başlıktaki \"%1\" karakter kümesi tanınmadı; dosya %2 olarak okundu.")
                     .arg(r.declared, GedcomCharsetName(r.charset));
        return r;
    }
    // With no byte at 0x80 or above, every listed charset reads the same, so the declaration
    // stands with no note.
    if (!high)
        return r;
    // The bytes overrule the header. Valid UTF-8 beats any other declaration, invalid UTF-8 is
    // read as a Windows page, and bytes that fail the ANSEL test are read as a Windows page.
    if (declared != GedcomCharset::Utf8 && utf8) {
        r.charset = GedcomCharset::Utf8;
    } else if (declared == GedcomCharset::Utf8 && !utf8) {
        r.charset = windowsCodePage(bytes, turkish);
    } else if (declared == GedcomCharset::Ansel && !looksLikeAnsel(bytes)) {
        r.charset = windowsCodePage(bytes, turkish);
    }
    // Example: with no CHAR line and valid UTF-8 high bytes, a Windows page is chosen first, UTF-8
    // then wins, and no note is written.
    if (r.declared.isEmpty()) {
        // Without a CHAR line UTF-8 is what newer files mean; anything else is worth a word.
        if (r.charset != GedcomCharset::Utf8)
            r.note = QStringLiteral("Başlıkta karakter kümesi (CHAR) yazmıyor; dosya %1 olarak okundu.")
                         .arg(GedcomCharsetName(r.charset));
    } else if (r.charset != declared) {
        r.note = QStringLiteral("Başlıkta \"%1\" yazıyor, ancak baytlar buna uymuyor; dosya %2 olarak okundu.")
                     .arg(r.declared, GedcomCharsetName(r.charset));
    }
    return r;
}

QString DecodeGedcom(const QByteArray& bytes, GedcomCharset cs)
{
    switch (cs) {
    case GedcomCharset::Utf8: {
        QStringDecoder d(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
        // Invalid bytes decode to U+FFFD, which is what the BOM note above tells the user.
        return d.decode(bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3) : bytes);
    }
    case GedcomCharset::Utf16LE:
    case GedcomCharset::Utf16BE: {
        QStringDecoder d(cs == GedcomCharset::Utf16LE ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE,
                         QStringConverter::Flag::Stateless);
        QString s = d.decode(bytes);
        // The BOM character is dropped so that the text begins with the record's level.
        if (s.startsWith(QChar(0xFEFF)))
            s.remove(0, 1);
        return s;
    }
    case GedcomCharset::Ansel:
        return decodeAnsel(bytes, 0);
    case GedcomCharset::Ascii:
    case GedcomCharset::Windows1254:
        // DetectGedcomCharset picks Ascii only when no byte is 0x80 or above, and for those bytes
        // the Windows-1254 reading is plain ASCII.
        return fromWin1254(bytes);
    case GedcomCharset::Windows1252:
        return decodeLatin(bytes, 0, false, true);
    case GedcomCharset::Latin1:
        return decodeLatin(bytes, 0, false, false);
    case GedcomCharset::Latin9Turkish:
        // The Turkish variant is Latin-1 with only the kTurkishBytes positions read as
        // Windows-1254.
        return decodeLatin(bytes, 0, true, false);
    case GedcomCharset::Cp437:
        return decodeHigh(bytes, 0, kCp437);
    case GedcomCharset::MacRoman:
        return decodeHigh(bytes, 0, kMacRoman);
    }
    return QString();
}

QString ToLatinScript(const QString& text)
{
    // Only letters of other scripts are touched: Latin ones (the Turkish among them) stay.
    bool other = false;
    // Only letters from a script other than Latin trigger work. Common and inherited characters,
    // such as digits, punctuation and combining marks, do not.
    for (QChar c : text)
        if (c.isLetter() && c.script() != QChar::Script_Latin && c.script() != QChar::Script_Common
            && c.script() != QChar::Script_Inherited)
            other = true;
    if (!other)
        return text;
    // Each thread builds its own transliterator on first use and keeps it. If creation fails it
    // stays null, and text then comes back unchanged.
    thread_local std::unique_ptr<icu::Transliterator> any = []() -> std::unique_ptr<icu::Transliterator> {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::Transliterator> t(
            icu::Transliterator::createInstance("Any-Latin", UTRANS_FORWARD, status));
        return U_SUCCESS(status) ? std::move(t) : nullptr;
    }();
    if (!any)
        return text;
    // The text is copied into ICU's string as UTF-16 units, transliterated in place, and copied
    // back into a new QString.
    icu::UnicodeString s(reinterpret_cast<const UChar*>(text.utf16()), int32_t(text.size()));
    any->transliterate(s);
    return QString(reinterpret_cast<const QChar*>(s.getBuffer()), s.length());
}

QString TransliterateToWin1254(const QString& text, bool* changed)
{
    // changed is true whenever the result differs from a text that didn't fit, including when only
    // the script conversion was needed.
    if (changed)
        *changed = false;
    if (fitsWin1254(text))
        return text;
    if (changed)
        *changed = true;
    const QString latin = ToLatinScript(text);
    if (fitsWin1254(latin))
        return latin;
    static const QHash<char16_t, QString> near = {
        {0x0141, QStringLiteral("L")}, {0x0142, QStringLiteral("l")},  {0x00DF, QStringLiteral("ss")},
        {0x0110, QStringLiteral("D")}, {0x0111, QStringLiteral("d")},  {0x00D0, QStringLiteral("D")},
        {0x00F0, QStringLiteral("d")}, {0x00DE, QStringLiteral("Th")}, {0x00FE, QStringLiteral("th")},
        {0x00DD, QStringLiteral("Y")}, {0x00FD, QStringLiteral("y")},  {0x018F, QStringLiteral("E")},
        {0x0259, QStringLiteral("e")}, {0x00D8, QStringLiteral("O")},  {0x00F8, QStringLiteral("o")},
        {0x2013, QStringLiteral("-")}, {0xFFFD, QStringLiteral("?")},
    };
    QString out;
    out.reserve(latin.size());
    for (qsizetype i = 0; i < latin.size(); ++i) {
        const QChar c = latin[i];
        // A surrogate pair stands for one character, so it becomes a single '?' and both halves
        // are consumed.
        if (c.isHighSurrogate()) {
            out += QLatin1Char('?');
            if (i + 1 < latin.size() && latin[i + 1].isLowSurrogate())
                ++i;
            continue;
        }
        const QString one(c);
        if (fitsWin1254(one)) {
            out += c;
            continue;
        }
        // The table is consulted only for a character that doesn't fit on its own. Some entries
        // give two letters, such as "ss" or "Th".
        if (auto it = near.constFind(c.unicode()); it != near.constEnd()) {
            out += *it;
            continue;
        }
        // Compatibility decomposition splits a letter into its base and marks. Nonspacing and
        // enclosing marks are dropped, and the base is kept if it fits. Otherwise the character
        // becomes '?'.
        QString base;
        for (QChar d : one.normalized(QString::NormalizationForm_KD))
            if (d.category() != QChar::Mark_NonSpacing && d.category() != QChar::Mark_Enclosing)
                base += d;
        out += !base.isEmpty() && fitsWin1254(base) ? base : QStringLiteral("?");
    }
    return out;
}
