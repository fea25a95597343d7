#pragma once
// Reading a GEDCOM file into its records: lines with level, cross-reference, tag and value,
// CONC and CONT joined into the value they continue. Structural faults (not a GEDCOM file, a
// level that jumps, a line far too long, a file cut short) stop the
// reading with a Turkish message that names the line.
#include "family/gedcom/GedcomCharset.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <stdexcept>
#include <vector>

// Cross-references are short and many: a plain FNV-1a hash serves them faster than QHash's.
struct GedcomXrefHash {
    size_t operator()(const QString& s) const noexcept
    {
        size_t h = 1469598103934665603ull;
        for (QChar c : s)
            h = (h ^ c.unicode()) * 1099511628211ull;
        return h;
    }
};

// Cross-reference to a number (a record's index or line) for the many records of a large file:
// one flat table of slots, where a hash map's node for each would cost twice the memory.
class GedcomXrefMap {
public:
    void reserve(size_t count);
    // The number stored for xref; -1 when there is none.
    int value(const QString& xref) const;
    // Stores xref -> number (0 or more) unless xref is there already; returns the number found
    // there, or -1 when it was stored now.
    int insert(const QString& xref, int number);
    size_t size() const { return m_count; }

private:
    struct Slot {
        QString key;
        int number = -1; // -1: empty
    };
    size_t slotOf(const QString& xref) const; // where xref is, or the empty slot it would take
    void rehash(size_t slotCount);
    std::vector<Slot> m_slots;
    size_t m_count = 0;
};

// A fault that makes the file unusable. line is 0 when no line can be named.
class GedcomError : public std::runtime_error {
public:
    GedcomError(int line, const QString& text);
    int line() const { return m_line; }
    const QString& text() const { return m_text; } // with the line number when there is one

private:
    int m_line;
    QString m_text;
};

struct GedcomLine {
    int lineNo = 0;
    int level = 0;
    QString xref;      // "@I1@" of a record line, empty otherwise
    QString tag;       // upper case
    QString value;     // CONC/CONT already joined ("\n" for CONT)
    bool used = false; // set by whoever takes the line's content
    bool isPointer() const
    {
        return value.size() > 2 && value.startsWith(QLatin1Char('@')) && value.endsWith(QLatin1Char('@'))
               && !value.startsWith(QStringLiteral("@#"));
    }
    // GEDCOM 7's pointer to no record.
    bool isVoid() const { return value.trimmed() == QLatin1String("@VOID@"); }
};

// One level-0 record and everything under it; lines[0] is the record's own line.
struct GedcomRecord {
    std::vector<GedcomLine> lines;

    const GedcomLine& head() const { return lines.front(); }
    // Indexes of the direct children of lines[i].
    std::vector<int> children(int i) const;
    // The first direct child of lines[i] with this tag, -1 when none.
    int child(int i, const QString& tag) const;
    // The value of that child ("" when none), marking it used.
    QString take(int i, const QString& tag);
};

// The longest line accepted; GEDCOM asks for 255 characters, programs write longer notes.
inline constexpr int kMaxGedcomLine = 1 << 20;

struct GedcomFileInfo {
    GedcomDecoding decoding;
    QString version; // GEDC VERS
    QString source;  // HEAD SOUR
    int lineCount = 0;
    // Faults that cost one record its cross-reference, not the file: line and text.
    std::vector<std::pair<int, QString>> warnings;
};

// Decodes the bytes (let go of once decoded: pass them with std::move) and hands over each level-0 record in order, the header included.
// progress receives the share of the text read so far (0..1) and returns false to stop
// (then GedcomCancelled is thrown). Throws GedcomError.
struct GedcomCancelled {};
// Told of each stretch of the bytes [from, to) read through and not needed for a while: a caller
// that mapped the file lets the system take those pages back.
using GedcomBytesRead = std::function<void(qsizetype from, qsizetype to)>;
GedcomFileInfo ReadGedcom(QByteArray bytes, const std::function<void(GedcomRecord&)>& onRecord,
                          const std::function<bool(double)>& progress = {}, const GedcomBytesRead& bytesRead = {});
