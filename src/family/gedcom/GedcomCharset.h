#pragma once
// The character sets GEDCOM files come in: the header's CHAR line names one, byte-order marks
// and the bytes themselves tell when it does not or when it names the wrong one.
#include <QByteArray>
#include <QString>

enum class GedcomCharset {
    Utf8,
    Utf16LE,
    Utf16BE,
    Ansel,
    Ascii,
    Windows1252,
    Windows1254,
    Latin1,
    Latin9Turkish,
    Cp437,
    MacRoman
};

// The name shown in the import report ("UTF-8", "ANSEL", ...).
QString GedcomCharsetName(GedcomCharset cs);

struct GedcomDecoding {
    GedcomCharset charset = GedcomCharset::Utf8;
    QString declared; // the header's CHAR value as written, empty when there is none
    QString note;     // why the bytes were read otherwise than declared; empty when they were not
};

// Chooses how to read the file: byte-order mark first, then the header's CHAR, then a check of
// the bytes against the declaration (UTF-8 that is declared ANSEL or ANSI is read as UTF-8; a
// declared UTF-8 that is not valid UTF-8 is read as Windows-1254).
GedcomDecoding DetectGedcomCharset(const QByteArray& bytes);

// The bytes as text, without the byte-order mark. ANSEL's combining marks, which precede their
// letter, come out composed (NFC).
QString DecodeGedcom(const QByteArray& bytes, GedcomCharset cs);

// Letters of other scripts (Cyrillic, Greek, Arabic, Hebrew, Chinese, ...) spelled in Latin
// letters by ICU's transliterator; Latin letters, the Turkish ones among them, stay as they are.
QString ToLatinScript(const QString& text);

// A text that fits Windows-1254: letters of other scripts are spelled in Latin letters first,
// letters outside it lose their accents or take a near spelling (ł → l, ß → ss); what has no
// spelling becomes "?". *changed is set when anything changed.
QString TransliterateToWin1254(const QString& text, bool* changed = nullptr);
