#pragma once
// Captions and sizes of diagram boxes: the caption template filled from one person's row, the
// box height a template needs, centimetres to pixels.
#include <QString>
#include <QVariant>

#include <optional>

// One result row as the caption routines see it.
class CaptionRow {
public:
    virtual ~CaptionRow() = default;
    virtual bool hasField(const QString& name) const = 0;
    virtual QVariant value(const QString& name) const = 0;
};

// The field's value as text ("" for null); dates as day.month.year. A non-empty DOG_TAR becomes
// "D." + value, OL_TAR "Ö." + value, LAKAP "(" + value + ")".
QString CaptionFieldText(const CaptionRow& row, const QString& name);
// The template's "[FIELD]" items replaced by the row's texts (items the row lacks removed),
// "||" collapsed, every "|" a line break; each line trimmed and followed by CR LF.
QString BuildBoxCaption(const QString& captionTemplate, const CaptionRow& row);
// Lines of a caption as drawn: split at CR LF (the final break ends the last line).
QStringList CaptionLines(const QString& caption);

// margin + round-half-even(lines × font size × 1.8), lines counted after every "|" became a
// line break. The margin is the stored SEMAUST + SEMAALT, or the appearance dialog's while it
// is open (see SetCaptionMarginOverride).
int CaptionBoxHeight(int fontSize, const QString& captionTemplate);
int CaptionBoxHeight(int fontSize, const QString& captionTemplate, int margin);
// Set by the appearance dialog while it is open; nullopt when it closes.
void SetCaptionMarginOverride(std::optional<int> margin);
std::optional<int> CaptionMarginOverride();

// centimetres × pixels per inch / 2.54, truncated toward zero.
int CmToPixels(int pixelsPerInch, double centimetres);

// Rounds to the nearest integer, halves to even (2.5 → 2, 3.5 → 4).
int RoundHalfEven(double v);
