/*
 * Fits caption lines to a pixel width. A line that fits passes through unchanged. A wider line is
 * refilled word by word into pieces that use up the spare lines left under maxLines. Any piece
 * still too wide is cut at its end with "…".
 */
#include "render/TextFit.h"

#include <QFontMetrics>

#include <algorithm>

namespace {

// The longest beginning of the text that fits with "…" after it.
QString elideEnd(const QString& text, const QFontMetrics& fm, int width)
{
    const QString ellipsis = QStringLiteral("…");
    // Tries ever shorter beginnings, trimmed so no space comes before "…"; if no beginning fits,
    // "…" alone is returned.
    for (qsizetype n = text.size() - 1; n > 0; --n) {
        const QString head = text.left(n).trimmed();
        if (!head.isEmpty() && fm.horizontalAdvance(head + ellipsis) <= width)
            return head + ellipsis;
    }
    return ellipsis;
}

} // namespace

QStringList FitCaptionLines(const QStringList& lines, const QFontMetrics& fm, int width, int maxLines)
{
    const auto fits = [&](const QString& text) { return fm.horizontalAdvance(text) <= width; };
    // Lines the caption may grow by; e.g. two lines with maxLines 3 leave one, which the first
    // too-wide line may take.
    int spare = std::max(0, maxLines - int(lines.size()));
    QStringList out;
    for (const QString& line : lines) {
        if (fits(line)) {
            out << line;
            continue;
        }
        QStringList pieces;
        for (const QString& word : line.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            if (!pieces.isEmpty() && fits(pieces.last() + QLatin1Char(' ') + word))
                pieces.last() += QLatin1Char(' ') + word;
            else
                pieces << word;
        }
        // More pieces than lines to spare: the rest stays on the last line, shortened.
        while (pieces.size() > spare + 1) {
            const QString last = pieces.takeLast();
            pieces.last() += QLatin1Char(' ') + last;
        }
        // Each extra piece uses up one spare line, so a later wide line only gets what is left;
        // with maxLines 1 the words all merge back and the line is elided.
        spare -= int(pieces.size()) - 1;
        for (const QString& piece : pieces)
            out << (fits(piece) ? piece : elideEnd(piece, fm, width));
    }
    return out;
}
