/*
 * Builds literal SQL text: quoted strings, contains-search LIKE patterns, and integer key text
 * from variants, with KeyText layered on KeyValueText.
 */
#include "core/SqlText.h"

#include <cmath>

QString QuotedStr(const QString& x)
{
    QString s = x;
    s.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + s + QLatin1Char('\'');
}

LikePattern ContainsPattern(const QString& text)
{
    const QString percent = QStringLiteral("%");
    if (!text.contains(QLatin1Char('_')) && !text.contains(QLatin1Char('%')))
        return {percent + text + percent, QString()};
    QString escaped;
    for (const QChar c : text) {
        // A backslash is escaped only when the escape clause is added; with no '_' or '%' in the
        // text it stays a plain character.
        if (c == QLatin1Char('_') || c == QLatin1Char('%') || c == QLatin1Char('\\'))
            escaped += QLatin1Char('\\');
        escaped += c;
    }
    return {percent + escaped + percent, QStringLiteral(" ESCAPE '\\'")};
}

QString KeyValueText(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return {};
    bool ok = false;
    const double d = value.toDouble(&ok);
    if (!ok || !std::isfinite(d))
        return {};
    // llround sends halves away from zero, so 2.5 gives "3"; 0.4 gives "0", which KeyText turns
    // into empty.
    return QString::number(qint64(std::llround(d)));
}

QString KeyText(const QVariant& value)
{
    const QString t = KeyValueText(value);
    return t == QLatin1String("0") ? QString() : t;
}
