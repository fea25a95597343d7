/*
 * Reads and writes one note as name=value entries with no section name through IniFile, and holds
 * the rules the note windows use: generated file names, screen placement and when a reminder is
 * due. The reminder date is stored as a whole day count from kDayZero, and line breaks are stored
 * as "^M". read refuses a path that is not a file or that holds none of the eight keys, so an
 * empty or foreign .INI gives no note. write stores all eight keys, while setValue and setPosition
 * change only files that already exist.
 */
#include "accessories/NoteFile.h"

#include "core/IniFile.h"

#include <QFileInfo>
#include <QRandomGenerator>
#include <QStringList>

#include <algorithm>
#include <cmath>

// Both parts must parse as integers after trimming. QTime(h, m) is itself invalid when a value is
// out of range, so "25" and "00" give an invalid time, while " 8" and "05" give 08:05.
QTime NoteData::time() const
{
    bool okH = false, okM = false;
    const int h = Hour.trimmed().toInt(&okH);
    const int m = Minute.trimmed().toInt(&okM);
    return okH && okM ? QTime(h, m) : QTime();
}

namespace notefile {

namespace {

// Day number 0: 31 December 1899 is day 1 and 29 December 1899 is day -1.
const QDate kDayZero(1899, 12, 30);
// Every key a note file can hold; read treats a file that has none of them as no note.
const QStringList kKeys = {QStringLiteral("D_UST"),    QStringLiteral("D_SOL"),   QStringLiteral("D_TARIH"),
                           QStringLiteral("D_SAAT1"),  QStringLiteral("D_SAAT2"), QStringLiteral("D_ALARM"),
                           QStringLiteral("D_GOSTER"), QStringLiteral("D_NOT")};

// Only "0" or "False" in any case turns a flag off, after trimming; any other text, such as "yes"
// or an empty value, counts as on.
bool readFlag(const IniFile& ini, const QString& key)
{
    const QString v = ini.readString(QString(), key).trimmed();
    if (v == QLatin1String("0") || v.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    return true; // "-1", "True" and a missing value
}

// Pads with zeros to at least two digits: 7 gives "07", and 123 stays "123".
QString two(int n) { return QString::number(n).rightJustified(2, u'0'); }

} // namespace

// CR LF is replaced first, so it becomes one "^M" rather than two; lone CR and LF follow. A "^M"
// typed in the text is left as it is and comes back from DecodeLineBreak as a line break.
QString EncodeLineBreak(const QString& text)
{
    QString s = text;
    s.replace(QStringLiteral("\r\n"), QStringLiteral("^M"));
    s.replace(u'\r', QStringLiteral("^M"));
    s.replace(u'\n', QStringLiteral("^M"));
    return s;
}

// Every "^M" becomes CR LF, so a text saved with LF-only breaks returns with CR LF breaks.
QString DecodeLineBreak(const QString& text)
{
    QString s = text;
    return s.replace(QStringLiteral("^M"), QStringLiteral("\r\n"));
}

// QDate::daysTo returns 0 when the date is invalid, so an invalid date is stored as day 0.
double dayNumber(const QDate& date) { return double(kDayZero.daysTo(date)); }

// Non-finite values, or values more than three million days either way, fall back to day zero.
// Other values are floored, so 1.75 gives 31 December 1899 and -0.5 gives 29 December 1899.
QDate dateOfDayNumber(double days)
{
    if (!std::isfinite(days) || std::fabs(days) > 3e6)
        return kDayZero;
    return kDayZero.addDays(qint64(std::floor(days)));
}

// The date and time parts have a fixed width, so the names sort by time down to the millisecond.
// The random number is not padded, so 7 gives "_7.INI" and 517 gives "_517.INI".
QString generatedName(const QDateTime& at, int random)
{
    const QDate d = at.date();
    const QTime t = at.time();
    return QString::number(d.year()).rightJustified(4, u'0') + two(d.month()) + two(d.day()) + u'_' + two(t.hour())
           + two(t.minute()) + two(t.second()) + two(t.msec()) + u'_' + QString::number(random)
           + QStringLiteral(".INI");
}

QString generatedName()
{
    return generatedName(QDateTime::currentDateTime(), int(QRandomGenerator::global()->bounded(10000)));
}

std::optional<NoteData> read(const QString& path)
{
    if (!QFileInfo(path).isFile())
        return std::nullopt;
    IniFile ini(path);
    bool any = false;
    for (const QString& key : kKeys)
        any = any || ini.hasKey(QString(), key);
    if (!any)
        return std::nullopt; // not a note: an empty or foreign file
    NoteData n;
    n.Top = ini.readInt(QString(), QStringLiteral("D_UST"), 0);
    n.Left = ini.readInt(QString(), QStringLiteral("D_SOL"), 0);
    // A decimal comma is turned into a point before parsing, so "45358,5" reads as 45358.5 and is
    // floored to day 45358. A missing or unparsable date gives day zero.
    QString day = ini.readString(QString(), QStringLiteral("D_TARIH")).trimmed();
    bool ok = false;
    const double days = day.replace(u',', u'.').toDouble(&ok);
    n.Date = dateOfDayNumber(ok ? days : 0);
    // Hour and minute are kept as the stored text without any check; NoteData::time decides later
    // whether they form a time.
    n.Hour = ini.readString(QString(), QStringLiteral("D_SAAT1"), QStringLiteral("08"));
    n.Minute = ini.readString(QString(), QStringLiteral("D_SAAT2"), QStringLiteral("00"));
    n.Alarm = readFlag(ini, QStringLiteral("D_ALARM"));
    n.Shown = readFlag(ini, QStringLiteral("D_GOSTER"));
    n.Text = DecodeLineBreak(ini.readString(QString(), QStringLiteral("D_NOT")));
    return n;
}

// The date is stored as a whole day number and the flags as "-1" or "0". readFlag also accepts the
// "True" and "False" that setValue callers write.
bool write(const QString& path, const NoteData& note)
{
    IniFile ini(path);
    ini.writeInt(QString(), QStringLiteral("D_UST"), note.Top);
    ini.writeInt(QString(), QStringLiteral("D_SOL"), note.Left);
    ini.writeString(QString(), QStringLiteral("D_TARIH"), QString::number(qint64(dayNumber(note.Date))));
    ini.writeString(QString(), QStringLiteral("D_SAAT1"), note.Hour);
    ini.writeString(QString(), QStringLiteral("D_SAAT2"), note.Minute);
    ini.writeString(QString(), QStringLiteral("D_ALARM"), note.Alarm ? QStringLiteral("-1") : QStringLiteral("0"));
    ini.writeString(QString(), QStringLiteral("D_GOSTER"), note.Shown ? QStringLiteral("-1") : QStringLiteral("0"));
    ini.writeString(QString(), QStringLiteral("D_NOT"), EncodeLineBreak(note.Text));
    return ini.save();
}

bool setValue(const QString& path, const QString& key, const QString& value)
{
    // A note file deleted in the meantime is not recreated holding only this one key.
    if (!QFileInfo(path).isFile())
        return false;
    IniFile ini(path);
    ini.writeString(QString(), key, value);
    return ini.save();
}

bool setPosition(const QString& path, int top, int left)
{
    if (!QFileInfo(path).isFile())
        return false;
    IniFile ini(path);
    ini.writeInt(QString(), QStringLiteral("D_UST"), top);
    ini.writeInt(QString(), QStringLiteral("D_SOL"), left);
    return ini.save();
}

// Only the right and bottom edges are checked. A window wider than the screen ends up at a
// negative x: a window 190 wide on a screen 100 wide gives x = 100 - 190 - 5 = -95.
QPoint keptOnScreen(QPoint topLeft, QSize window, QSize screen)
{
    QPoint p = topLeft;
    if (p.y() + window.height() > screen.height())
        p.setY(screen.height() - window.height() - 5);
    if (p.x() + window.width() > screen.width())
        p.setX(screen.width() - window.width() - 5);
    return p;
}

// The time of day is compared whatever the date. Take a note for 10 March at 09:00: it is due from
// 09:00 on 10 March, and on 11 March it is also due only from 09:00.
bool isDue(bool alarm, const QDate& date, const QTime& time, const QDateTime& now)
{
    if (!alarm)
        return false;
    const QDate day = date.isValid() ? date : now.date();
    if (now.date() < day)
        return false;
    if (!time.isValid())
        return false;
    return now.time() >= time;
}

} // namespace notefile

// Take an 800x600 area and a 190x170 note. roomX = 800 - 190 - 32 = 578 and roomY = 600 - 170 - 32
// = 398, so steps = 398 / 24 + 1 = 17. Index 3 lands 88,88 inside the area, and index 17 starts
// again at 16,16.
QPoint notefile::newNotePlace(const QRect& workArea, QSize note, int index)
{
    constexpr int margin = 16, step = 24;
    const int roomX = workArea.width() - note.width() - 2 * margin;
    const int roomY = workArea.height() - note.height() - 2 * margin;
    // How many steps fit before the note would leave the area; at least the first place.
    const int steps = std::max(1, std::min(roomX, roomY) / step + 1);
    // A negative index counts as 0.
    const int n = std::max(0, index) % steps;
    QPoint p = workArea.topLeft() + QPoint(margin + n * step, margin + n * step);
    // An area smaller than a note: its top-left corner, so the note covers no more than it must.
    if (roomX < 0)
        p.setX(workArea.left());
    if (roomY < 0)
        p.setY(workArea.top());
    return p;
}
