/*
 * Fills diagram-box caption templates from one person's row and works out the box heights they
 * need. BuildBoxCaption swaps each bracketed field for CaptionFieldText's formatted value, then
 * turns "|" into CR LF and splits the result through CaptionLines. CaptionBoxHeight counts lines
 * from the same bar-to-break rule, without filling any fields. Its margin comes from a
 * process-wide override while one is set, otherwise from the stored diagram settings, so the
 * override must be cleared with nullopt for the stored values to apply again.
 */
#include "family/trees/BoxCaption.h"

#include "core/IniFile.h"
#include "family/trees/DiagramSettings.h"

#include <QDate>
#include <QDateTime>

#include <cmath>

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// A function-local static, created on first use; this one value serves every caller of
// CaptionBoxHeight.
std::optional<int>& marginOverride()
{
    static std::optional<int> m;
    return m;
}

} // namespace

int RoundHalfEven(double v) { return int(std::nearbyint(v)); } // the default rounding mode is to nearest even

QString CaptionFieldText(const CaptionRow& row, const QString& name)
{
    const QVariant v = row.value(name);
    QString text;
    // Null and invalid values give empty text, and empty text returns before any prefix or
    // brackets are added.
    if (v.isValid() && !v.isNull()) {
        if (v.metaType().id() == QMetaType::QDate)
            text = v.toDate().toString(QStringLiteral("dd.MM.yyyy"));
        else if (v.metaType().id() == QMetaType::QDateTime)
            text = v.toDateTime().date().toString(QStringLiteral("dd.MM.yyyy"));
        else
            text = v.toString();
    }
    if (text.isEmpty())
        return text;
    if (name.compare(QLatin1String("DOG_TAR"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("D.") + text;
    if (name.compare(QLatin1String("OL_TAR"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Ö.") + text;
    if (name.compare(QLatin1String("LAKAP"), Qt::CaseInsensitive) == 0)
        return QLatin1Char('(') + text + QLatin1Char(')');
    return text;
}

QString BuildBoxCaption(const QString& captionTemplate, const CaptionRow& row)
{
    QString result = captionTemplate;
    int start = -1;
    for (int i = 0; i < captionTemplate.size(); ++i) {
        const QChar c = captionTemplate[i];
        // A later "[" restarts the name, so "[A[B]" takes "B"; a "]" with no open "[" stays as
        // text.
        if (c == QLatin1Char('['))
            start = i + 1;
        else if (c == QLatin1Char(']') && start >= 0) {
            const QString name = captionTemplate.mid(start, i - start);
            const QString item = QLatin1Char('[') + name + QLatin1Char(']');
            // Every occurrence of the item is replaced at once in the partly filled result, so a
            // repeated item finds nothing left on its second pass.
            result.replace(item, row.hasField(name) ? CaptionFieldText(row, name) : QString());
            start = -1;
        }
    }
    // Each pass halves runs of bars (non-overlapping pairs), so eight passes reduce any run of up
    // to 256 to one; "a||||b" becomes "a||b", then "a|b".
    for (int i = 0; i < 8; ++i)
        result.replace(QStringLiteral("||"), QStringLiteral("|"));
    result.replace(QLatin1Char('|'), kCrLf);
    // As a string list splits it: a final line break ends the last line, it opens no new one.
    QStringList lines = CaptionLines(result);
    QString out;
    // Every line, the last included, ends in CR LF: "X" gives "X\r\n", and an empty result gives
    // an empty string because CaptionLines returns no lines.
    for (const QString& line : lines)
        out += line.trimmed() + kCrLf;
    return out;
}

QStringList CaptionLines(const QString& caption)
{
    if (caption.isEmpty())
        return {};
    QString text = caption;
    // CR LF is replaced first so it counts as one break; a lone CR then counts as a break too.
    text.replace(kCrLf, QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines = text.split(QLatin1Char('\n'));
    // Example: "A\r\nB\r\n" becomes "A\nB\n", splits into "A", "B", "" and drops the empty last
    // entry, giving 2 lines.
    if (text.endsWith(QLatin1Char('\n')))
        lines.removeLast();
    return lines;
}

int CaptionBoxHeight(int fontSize, const QString& captionTemplate, int margin)
{
    QString t = captionTemplate;
    // Only bars count, and "||" is not collapsed here. Example: "[AD]|[SOYAD]" with font 10 and
    // margin 8 gives 2 lines, 2×10×1.8 = 36, height 44.
    t.replace(QLatin1Char('|'), kCrLf);
    const int lines = int(CaptionLines(t).size());
    return margin + RoundHalfEven(lines * fontSize * 1.8);
}

int CaptionBoxHeight(int fontSize, const QString& captionTemplate)
{
    // Any set override wins over the stored settings, including zero.
    if (const std::optional<int> m = marginOverride())
        return CaptionBoxHeight(fontSize, captionTemplate, *m);
    const DiagramSettings s = CurrentDiagramSettings();
    return CaptionBoxHeight(fontSize, captionTemplate, s.topMargin + s.bottomMargin);
}

void SetCaptionMarginOverride(std::optional<int> margin) { marginOverride() = margin; }
std::optional<int> CaptionMarginOverride() { return marginOverride(); }

// Example: 300 pixels per inch and 2.5 cm gives 750/2.54 = 295.28, truncated to 295.
int CmToPixels(int pixelsPerInch, double centimetres) { return int(centimetres * pixelsPerInch / 2.54); }
