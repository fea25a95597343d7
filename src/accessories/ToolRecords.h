#pragma once
// The tools menu's entry files: 380-byte records with length-prefixed Windows-1254 text fields,
// read and written at fixed offsets. No widgets.
#include <QByteArray>
#include <QString>

#include <vector>

struct ToolEntry {
    QString Caption;
    QString Hint;
    int ImageIndex = -1;
    QString ShortCut; // "F10", "Ctrl+Shift+A"
    QString FileName;

    bool operator==(const ToolEntry&) const = default;
};

namespace toolrecords {

constexpr int RecordSize = 380;
constexpr int CaptionOffset = 0, CaptionMax = 100;
constexpr int HintOffset = 101, HintMax = 100;
constexpr int ImageOffset = 204;
constexpr int ShortCutOffset = 208, ShortCutMax = 20;
constexpr int FileOffset = 229, FileMax = 150;

// One record; longer texts are cut to their field. Characters Windows-1254 cannot hold are
// refused with EncodingError (the entry dialog keeps them out).
QByteArray encode(const ToolEntry& entry);

struct ReadResult {
    std::vector<ToolEntry> entries; // the whole, sound records before the first bad one
    bool complete = true;           // false: a cut record or a length byte past its field
};
ReadResult decode(const QByteArray& data);

// A missing file reads as empty and complete; an unreadable one as incomplete.
ReadResult readFile(const QString& path);
// Writes the whole file at once; the old one stays when writing fails. Empty error: written.
QString writeFile(const QString& path, const std::vector<ToolEntry>& entries);

} // namespace toolrecords
