#pragma once
// Small pure routines the whole program shares: the main window's caption, the user-name key
// filter, integer reading of settings and the scrambling of stored passwords.
#include <QChar>
#include <QString>
#include <QVariant>

#include <functional>
#include <stdexcept>

// The main window's caption, which several windows copy. The main window installs its source;
// until then it is the program's caption.
QString MainWindowCaption();
void SetMainWindowCaptionSource(std::function<QString()> source);

// Key filter of user names: letters a-z and the Turkish letters become A-Z, digits, "A"-"Z", "_"
// and Backspace pass; any other key gives a null QChar (discard it).
QChar UpperAsciiKey(QChar key);

// A value that cannot be read as an integer.
class ConversionError : public std::runtime_error {
public:
    explicit ConversionError(const QString& text) : std::runtime_error(text.toStdString()), m_text(text) {}
    const QString& text() const { return m_text; }

private:
    QString m_text;
};

// def for a null value; otherwise the value as an integer, floating values rounded to the nearest
// integer with halves going to the even neighbour. Throws ConversionError when the value is out
// of the integer range or not a number.
int VariantToInt(const QVariant& value, int def);

// Shift of ScrambleText, the same for every value and every file.
inline constexpr int kScrambleShift = 73;

// Scrambles (encode) or unscrambles a password kept in Ayar.Ini.
// Each Windows-1254 byte of the text is shifted by kScrambleShift (back when decoding), modulo
// 256. The shifted bytes end up in a UTF-8, line-based INI file, where control bytes, spaces at
// the ends or bytes >= 0x80 would not survive; so every shifted byte outside "!".."~", and "%"
// itself, is written as "%XX" (two upper-case hex digits). Decoding also takes characters that
// are not escaped as their Windows-1254 byte, so values written unescaped by older installations
// still read back. Encoding throws EncodingError for a character Windows-1254 cannot hold.
QString ScrambleText(const QString& text, bool encode);
