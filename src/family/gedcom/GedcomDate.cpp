/*
 * Parses GEDCOM date values into an exact Gregorian day, an understood but inexact date with a
 * Turkish report note, or an invalid date, and prints days back in GEDCOM form. ParseGedcomDate
 * first tries quickDate for the common plain forms, then handles a phrase in parentheses, then
 * splits BET/AND, FROM/TO or a single qualifier into parts that parsePart reads one by one.
 * plainDate is tried only when that fails for a single unqualified text. The month list is shared
 * with GedcomDateText, so its output is read back by quickDate.
 */
#include "family/gedcom/GedcomDate.h"

#include <QCalendar>
#include <QRegularExpression>
#include <QStringList>

namespace {

// Index plus one is the month number; Julian and unknown calendars also use this list, and
// GedcomDateText indexes it with month - 1.
const QStringList kGregorianMonths = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                      "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
// Thirteen entries, so ELL is month 13; Hebrew months are only checked here, never turned into a
// day.
const QStringList kHebrewMonths = {"TSH", "CSH", "KSL", "TVT", "SHV", "ADR", "ADS",
                                   "NSN", "IYR", "SVN", "TMZ", "AAV", "ELL"};
const QStringList kFrenchMonths = {"VEND", "BRUM", "FRIM", "NIVO", "PLUV", "VENT", "GERM",
                                   "FLOR", "PRAI", "MESS", "THER", "FRUC", "COMP"};

enum class Calendar { Gregorian, Julian, Hebrew, French, Unknown };

// ok is set only after every check in parsePart passes; day and month stay 0 when the text omits
// them, which keeps the date from being exact.
struct Part {
    bool ok = false;
    int day = 0, month = 0, year = 0;
    bool dualYear = false, bc = false;
};

// One date: [[day] month] year[/yy] [B.C.], after an optional calendar name.
Part parsePart(QString s, Calendar* calendar)
{
    Part p;
    s = s.trimmed();
    *calendar = Calendar::Gregorian;
    // Escape form such as "@#DJULIAN@ 1 MAR 1700"; the name may hold a space, as in "FRENCH R",
    // and any other name gives Unknown.
    static const QRegularExpression escape(QStringLiteral("^@#D([A-Z ]+)@\\s*"));
    if (auto m = escape.match(s); m.hasMatch()) {
        const QString c = m.captured(1).trimmed();
        *calendar = c == QLatin1String("GREGORIAN")  ? Calendar::Gregorian
                    : c == QLatin1String("JULIAN")   ? Calendar::Julian
                    : c == QLatin1String("HEBREW")   ? Calendar::Hebrew
                    : c == QLatin1String("FRENCH R") ? Calendar::French
                                                     : Calendar::Unknown;
        s = s.mid(m.capturedLength());
    } else {
        // Keyword form, spelled FRENCH_R for the French calendar; it is tried only when no escape
        // matched.
        static const QRegularExpression keyword(QStringLiteral("^(GREGORIAN|JULIAN|HEBREW|FRENCH_R)\\s+"));
        if (auto k = keyword.match(s); k.hasMatch()) {
            const QString c = k.captured(1);
            *calendar = c == QLatin1String("GREGORIAN") ? Calendar::Gregorian
                        : c == QLatin1String("JULIAN")  ? Calendar::Julian
                        : c == QLatin1String("HEBREW")  ? Calendar::Hebrew
                                                        : Calendar::French;
            s = s.mid(k.capturedLength());
        }
    }
    // The era suffix is removed before the split so "44 B.C." leaves one word; bc only keeps the
    // date from being exact.
    static const QRegularExpression bcRe(QStringLiteral("\\s*(B\\.C\\.|BC|BCE)$"));
    if (auto m = bcRe.match(s); m.hasMatch()) {
        p.bc = true;
        s.chop(m.capturedLength());
    }
    const QStringList w = s.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (w.isEmpty() || w.size() > 3)
        return p;
    // Last word is the year, 1 to 4 digits with an optional two-digit dual year: "1750/51" gives
    // year 1750 and dualYear.
    static const QRegularExpression yearRe(QStringLiteral("^(\\d{1,4})(/(\\d{2}))?$"));
    const auto y = yearRe.match(w.last());
    if (!y.hasMatch())
        return p;
    p.year = y.captured(1).toInt();
    p.dualYear = y.hasCaptured(2);
    if (w.size() >= 2) {
        const QStringList& months = *calendar == Calendar::Hebrew   ? kHebrewMonths
                                    : *calendar == Calendar::French ? kFrenchMonths
                                                                    : kGregorianMonths;
        // The month is the word before the year, looked up in the calendar's own list; indexOf's
        // -1 becomes 0, so "MAR" under HEBREW fails.
        p.month = int(months.indexOf(w[w.size() - 2])) + 1;
        if (p.month == 0)
            return p;
    }
    if (w.size() == 3) {
        bool ok = false;
        // Only the 1 to 31 range is checked here; whether the month has that day is left to QDate
        // in ParseGedcomDate.
        p.day = w[0].toInt(&ok);
        if (!ok || p.day < 1 || p.day > 31)
            return p;
    }
    p.ok = true;
    return p;
}

// A date written outside GEDCOM's form that is still plain: "1950-03-12", "12.03.1950".
QDate plainDate(const QString& s)
{
    QDate d = QDate::fromString(s, QStringLiteral("yyyy-MM-dd"));
    if (!d.isValid())
        d = QDate::fromString(s, QStringLiteral("dd.MM.yyyy"));
    if (!d.isValid())
        d = QDate::fromString(s, QStringLiteral("d.M.yyyy"));
    return d;
}

// "12 MAR 1950" and "1950", which most dates are, without the general parser.
bool quickDate(const QString& s, GedcomDateValue* v)
{
    // The text is already simplified, so single blanks separate words; when false is returned, v
    // is untouched for the general parser.
    const QList<QStringView> w = QStringView(s).split(QLatin1Char(' '));
    auto number = [](QStringView t, int maxDigits) {
        if (t.isEmpty() || t.size() > maxDigits)
            return -1;
        int n = 0;
        for (QChar c : t) {
            if (!c.isDigit())
                return -1;
            n = n * 10 + (c.unicode() - '0');
        }
        return n;
    };
    // A lone positive year such as "1950" is understood but inexact and leaves date invalid; "0"
    // fails here and goes on to parsePart.
    if (w.size() == 1 && number(w[0], 4) > 0) {
        v->kind = GedcomDateValue::Kind::Inexact;
        v->note = QStringLiteral("eksik tarih");
        return true;
    }
    if (w.size() != 3)
        return false;
    const int day = number(w[0], 2), year = number(w[2], 4);
    int month = 0;
    for (int i = 0; i < 12; ++i)
        if (w[1] == kGregorianMonths[i])
            month = i + 1;
    if (day < 1 || year < 1 || month == 0)
        return false;
    // QDate rejects days the month lacks, so "31 FEB 1950" goes to the general parser, which
    // reports it as an incomplete date.
    const QDate d(year, month, day);
    if (!d.isValid())
        return false;
    v->kind = GedcomDateValue::Kind::Exact;
    v->date = d;
    return true;
}

} // namespace

GedcomDateValue ParseGedcomDate(const QString& text)
{
    GedcomDateValue v;
    // Collapsing blanks lets the regexes and word splits see single spaces; upper case makes month
    // names and keywords case-blind.
    const QString s = text.simplified().toUpper();
    if (s.isEmpty())
        return v;
    if (quickDate(s, &v))
        return v;
    if (s.startsWith(QLatin1Char('(')) && s.endsWith(QLatin1Char(')'))) {
        v.kind = GedcomDateValue::Kind::Inexact;
        v.note = QStringLiteral("tarih yalnızca açıklama olarak yazılmış");
        return v;
    }
    // Ranges are tried before the single qualifier so they split into two parts; "FROM 1900"
    // without TO falls to the qualifier form.
    static const QRegularExpression between(QStringLiteral("^BET\\s+(.+)\\s+AND\\s+(.+)$"));
    static const QRegularExpression fromTo(QStringLiteral("^FROM\\s+(.+)\\s+TO\\s+(.+)$"));
    static const QRegularExpression qualified(QStringLiteral("^(ABT|CAL|EST|BEF|AFT|FROM|TO|INT)\\s+(.+)$"));
    QStringList parts;
    QString qualifier;
    if (auto m = between.match(s); m.hasMatch()) {
        qualifier = QStringLiteral("BET");
        parts << m.captured(1) << m.captured(2);
    } else if (auto f = fromTo.match(s); f.hasMatch()) {
        qualifier = QStringLiteral("FROM TO");
        parts << f.captured(1) << f.captured(2);
    } else if (auto q = qualified.match(s); q.hasMatch()) {
        qualifier = q.captured(1);
        QString rest = q.captured(2);
        // The INT phrase in parentheses is dropped: "INT 1950 (CENSUS)" leaves "1950 ", which
        // parsePart trims.
        if (qualifier == QLatin1String("INT")) {
            const qsizetype paren = rest.indexOf(QLatin1Char('('));
            if (paren >= 0)
                rest = rest.left(paren);
        }
        parts << rest;
    } else {
        parts << s;
    }
    // Exactness needs a single part, so every range is inexact from the start; calendar ends as
    // the last part's and serves only the note.
    bool allOk = true, exact = parts.size() == 1;
    Calendar calendar = Calendar::Gregorian;
    QDate day;
    for (const QString& text : parts) {
        Calendar c;
        const Part p = parsePart(text, &c);
        if (!p.ok) {
            allOk = false;
            break;
        }
        calendar = c;
        if (p.day == 0 || p.bc || p.dualYear || p.year < 1)
            exact = false;
        if (exact) {
            // Only Gregorian and Julian days become QDates; a Julian day turns into its Gregorian
            // day, 1 JAN 1600 becoming 11 JAN 1600. Other calendars leave day invalid.
            if (c == Calendar::Gregorian)
                day = QDate(p.year, p.month, p.day);
            else if (c == Calendar::Julian)
                day = QCalendar(QCalendar::System::Julian).dateFromParts(p.year, p.month, p.day);
            if (!day.isValid())
                exact = false;
        }
    }
    // Only a single unqualified text gets a second try, such as "1950-03-12" or "12.03.1950";
    // qualified or ranged text is invalid.
    if (!allOk) {
        if (parts.size() == 1 && qualifier.isEmpty()) {
            if (const QDate d = plainDate(s); d.isValid()) {
                v.kind = GedcomDateValue::Kind::Exact;
                v.date = d;
                return v;
            }
        }
        v.kind = GedcomDateValue::Kind::Invalid;
        v.note = QStringLiteral("tarih anlaşılamadı");
        return v;
    }
    // A qualifier makes even a full day inexact, as in "ABT 12 MAR 1950"; the year bounds catch a
    // converted Julian day that leaves 1 to 9999.
    if (exact && qualifier.isEmpty() && day.isValid() && day.year() >= 1 && day.year() <= 9999) {
        v.kind = GedcomDateValue::Kind::Exact;
        v.date = day;
        return v;
    }
    // The note follows the qualifier first, then the calendar; an unqualified Gregorian date
    // without a day, such as "MAR 1950", is an incomplete date.
    v.kind = GedcomDateValue::Kind::Inexact;
    if (qualifier == QLatin1String("ABT") || qualifier == QLatin1String("CAL") || qualifier == QLatin1String("EST"))
        v.note = QStringLiteral("yaklaşık tarih");
    else if (qualifier == QLatin1String("BEF"))
        v.note = QStringLiteral("öncesi olarak verilmiş tarih");
    else if (qualifier == QLatin1String("AFT"))
        v.note = QStringLiteral("sonrası olarak verilmiş tarih");
    else if (qualifier == QLatin1String("BET") || qualifier == QLatin1String("FROM TO")
             || qualifier == QLatin1String("FROM") || qualifier == QLatin1String("TO"))
        v.note = QStringLiteral("tarih aralığı");
    else if (qualifier == QLatin1String("INT"))
        v.note = QStringLiteral("yorumlanmış tarih");
    else if (calendar == Calendar::Hebrew || calendar == Calendar::French || calendar == Calendar::Unknown)
        v.note = QStringLiteral("başka takvimde tarih");
    else
        v.note = QStringLiteral("eksik tarih");
    return v;
}

QString GedcomDateText(const QDate& date)
{
    if (!date.isValid())
        return QString();
    // The day is not zero-padded, giving "5 MAR 1950", a form quickDate reads back.
    return QStringLiteral("%1 %2 %3").arg(date.day()).arg(kGregorianMonths[date.month() - 1]).arg(date.year());
}
