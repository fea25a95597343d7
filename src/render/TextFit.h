#pragma once
// Names and captions in a box of fixed width: kept whole on more lines where the box has them,
// shortened at the end only where a word cannot fit, never cut at their beginning.
#include <QStringList>

class QFontMetrics;

// The lines of a caption as they fit width pixels: a line too wide goes on over the spare lines
// below the caption (maxLines in all) broken at spaces; only what still cannot fit ends in "…".
QStringList FitCaptionLines(const QStringList& lines, const QFontMetrics& fm, int width, int maxLines);
