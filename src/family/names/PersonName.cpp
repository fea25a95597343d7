#include "family/names/PersonName.h"

QString FullName(const QString& ad, const QString& soyad) { return (ad + QLatin1Char(' ') + soyad).trimmed(); }

QString FullName(const QVariant& ad, const QVariant& soyad)
{
    // A null QVariant gives an empty text.
    return FullName(ad.toString(), soyad.toString());
}

QString FullNameSql(const QString& alias)
{
    // TRIM gives what FullName gives, so a statement and the code agree on every row.
    return QStringLiteral("NULLIF(TRIM(COALESCE(%1.AD,'')||' '||COALESCE(%1.SOYAD,'')),'')").arg(alias);
}
