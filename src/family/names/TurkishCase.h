#pragma once
// Upper and lower case by Turkish rules, whatever the locale: i↔İ, ı↔I.
#include <QString>

QString TurkishLower(const QString& text);
QString TurkishUpper(const QString& text);
// "ŞÜKRÜ IŞIK" → "Şükrü Işık": each word's first letter upper, the rest lower; a word begins
// after a blank, "-", "/", "(" or ".".
QString TurkishTitleCase(const QString& text);
