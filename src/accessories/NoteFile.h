#pragma once
// A note's file: name=value lines of position, reminder date and time, alarm, visibility and
// text, with the generated file names and the reminder rule. No widgets.
#include <QDate>
#include <QDateTime>
#include <QRect>
#include <QString>
#include <QTime>

#include <optional>

struct NoteData {
    int Top = 0;
    int Left = 0;
    QDate Date = QDate(1899, 12, 30); // day number 0
    QString Hour = QStringLiteral("08");
    QString Minute = QStringLiteral("00");
    bool Alarm = true;
    bool Shown = true;
    QString Text; // with its line breaks

    QTime time() const; // invalid when hour or minute is not a time
};

namespace notefile {

// Line breaks (CR LF, CR, LF) to "^M"; "^M" back to CR LF.
QString EncodeLineBreak(const QString& text);
QString DecodeLineBreak(const QString& text);

// Days since 30 December 1899 and back.
double dayNumber(const QDate& date);
QDate dateOfDayNumber(double days);

// "20240307_093005042_517.INI" for 7 March 2024 09:30:05.042 and the number 517.
QString generatedName(const QDateTime& at, int random);
QString generatedName(); // now, a random number from 0 to 9999

// The note in a file; nothing when the file cannot be read or holds no note value at all.
std::optional<NoteData> read(const QString& path);
// The whole note; false when the file could not be written (the store says so).
bool write(const QString& path, const NoteData& note);
// One value of an existing file, the other lines kept; false when the file is gone or unwritable.
bool setValue(const QString& path, const QString& key, const QString& value);
bool setPosition(const QString& path, int top, int left);

// A note's top-left corner moved back inside the screen when the window would reach past its
// right or bottom edge (5 pixels from it); negative positions stay.
QPoint keptOnScreen(QPoint topLeft, QSize window, QSize screen);

// Where the index-th new note goes: inside the free work area (of the main window: below its
// menu bar and header, beside its navigation tree), a little in from its top-left corner and
// each further note one step down and right, starting over before a note would reach past it.
QPoint newNotePlace(const QRect& workArea, QSize note, int index);

// The reminder rule: alarm on, today not before the date (an unreadable date counts as today)
// and the time of day not before the note's time (an unreadable time never comes).
bool isDue(bool alarm, const QDate& date, const QTime& time, const QDateTime& now);

} // namespace notefile
