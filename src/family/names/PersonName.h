#pragma once
// A person's whole name from whichever parts the person has. Many persons have no surname (all
// born before the surname law, most imported ones), so a missing part must never cost the other:
// every place that shows "Ad Soyad" composes it here, in code or in a statement.
#include <QString>
#include <QVariant>

// First name, a blank and surname; a missing or empty part leaves the other alone, and a name
// with neither part is empty. Blanks at the two ends are dropped.
QString FullName(const QString& ad, const QString& soyad);
QString FullName(const QVariant& ad, const QVariant& soyad);

// The same name as an SQL expression over the AD and SOYAD columns of the table alias: null
// only when the person has neither part (or, behind a left join, is not there at all).
QString FullNameSql(const QString& alias);
