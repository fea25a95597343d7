#pragma once
// GEDCOM dates in all their forms: exact days, partial dates, ABT/CAL/EST, BEF/AFT, BET ... AND,
// FROM ... TO, INT with its phrase, phrases alone, and the Julian, Hebrew and French calendars.
// A DATE column holds only an exact day; everything else is told apart so that it is kept
// elsewhere.
#include <QDate>
#include <QString>

struct GedcomDateValue {
    enum class Kind { Empty, Exact, Inexact, Invalid };
    Kind kind = Kind::Empty;
    QDate date;   // the Gregorian day when kind is Exact
    QString note; // why an understood date is not exact (Turkish), for the report
};

GedcomDateValue ParseGedcomDate(const QString& text);

// "12 MAR 1950".
QString GedcomDateText(const QDate& date);
