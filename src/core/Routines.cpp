/*
 * Implements the shared helpers of Routines.h. VariantToInt dispatches on the variant's type: text
 * goes through fromText and floating values through fromDouble, which share the rounding and range
 * checks and throw ConversionError. ScrambleText chooses scramble or unscramble, both built on the
 * Windows-1254 helpers.
 */
#include "core/Routines.h"

#include "core/ProgramIdentity.h"
#include "core/Win1254.h"

#include <climits>
#include <cmath>

namespace {
std::function<QString()>& captionSource()
{
    // This is a function-local static that stays empty until SetMainWindowCaptionSource installs a
    // source. A later call replaces it, and an empty function brings back the program caption.
    static std::function<QString()> source;
    return source;
}

[[noreturn]] void notAnInteger(const QVariant& value)
{
    throw ConversionError(QStringLiteral("\"%1\" değeri tam sayıya dönüştürülemiyor.").arg(value.toString()));
}

[[noreturn]] void outOfRange(const QVariant& value)
{
    throw ConversionError(QStringLiteral("%1 değeri tam sayı aralığının dışında.").arg(value.toString()));
}

int fromDouble(double d, const QVariant& original)
{
    if (!std::isfinite(d))
        notAnInteger(original);
    // Halves go to the even neighbour, whatever the floating-point rounding mode is.
    const double f = std::floor(d);
    const double rest = d - f;
    double r = f;
    // Trace: 2.5 gives floor 2 with rest 0.5, and 2 is even, so the result is 2. 3.5 gives 4. -2.5
    // gives floor -3, which is odd, so the result is -2.
    if (rest > 0.5 || (rest == 0.5 && std::fmod(f, 2.0) != 0.0))
        r = f + 1.0;
    // The range test runs after rounding, so 2147483647.4 converts, while 2147483647.5 rounds to
    // 2147483648 and is refused.
    if (r < double(INT_MIN) || r > double(INT_MAX))
        outOfRange(original);
    return int(r);
}

int fromText(const QString& raw, const QVariant& original)
{
    const QString s = raw.trimmed();
    bool ok = false;
    // Whole-number text is tried first, so large values are read exactly rather than through a
    // double.
    const qlonglong whole = s.toLongLong(&ok);
    if (ok) {
        if (whole < INT_MIN || whole > INT_MAX)
            outOfRange(original);
        return int(whole);
    }
    // Settings written under a Turkish locale have a decimal comma.
    QString c = s;
    // A comma counts as the decimal mark only when there is no dot. "12,5" becomes 12.5 and rounds
    // to 12, while "1.234,5" stays as it is and fails as not an integer.
    if (c.contains(QLatin1Char(',')) && !c.contains(QLatin1Char('.')))
        c.replace(QLatin1Char(','), QLatin1Char('.'));
    const double d = c.toDouble(&ok);
    if (!ok)
        notAnInteger(original);
    return fromDouble(d, original);
}
} // namespace

QString MainWindowCaption()
{
    const auto& source = captionSource();
    return source ? source() : ProgramIdentity::mainCaption();
}

void SetMainWindowCaptionSource(std::function<QString()> source) { captionSource() = std::move(source); }

QChar UpperAsciiKey(QChar key)
{
    const char16_t c = key.unicode();
    // Backspace must pass so the field can still delete; digits, upper-case letters and underscore
    // come back unchanged.
    if (c == u'\b' || (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || c == u'_')
        return key;
    if (c >= u'a' && c <= u'z')
        return QChar(char16_t(c - u'a' + u'A'));
    switch (c) {
    case u'Ç':
    case u'ç':
        return QChar(u'C');
    case u'Ğ':
    case u'ğ':
        return QChar(u'G');
    case u'İ':
    // Both the dotted capital İ and the dotless small ı fold to ASCII I. The plain small i is
    // already handled by the a-z rule.
    case u'ı':
        return QChar(u'I');
    case u'Ö':
    case u'ö':
        return QChar(u'O');
    case u'Ş':
    case u'ş':
        return QChar(u'S');
    case u'Ü':
    case u'ü':
        return QChar(u'U');
    default:
        return QChar();
    }
}

int VariantToInt(const QVariant& value, int def)
{
    if (!value.isValid() || value.isNull())
        return def;
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? 1 : 0;
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return value.toInt();
    case QMetaType::UInt:
    case QMetaType::ULong:
    case QMetaType::ULongLong: {
        const qulonglong u = value.toULongLong();
        // The value is read as 64-bit unsigned, so only the upper bound needs checking; a UInt of
        // 3000000000 is caught here.
        if (u > qulonglong(INT_MAX))
            outOfRange(value);
        return int(u);
    }
    case QMetaType::Long:
    case QMetaType::LongLong: {
        const qlonglong l = value.toLongLong();
        if (l < INT_MIN || l > INT_MAX)
            outOfRange(value);
        return int(l);
    }
    case QMetaType::Double:
    case QMetaType::Float:
        return fromDouble(value.toDouble(), value);
    case QMetaType::QString:
        return fromText(value.toString(), value);
    case QMetaType::QByteArray:
        return fromText(QString::fromLatin1(value.toByteArray()), value);
    case QMetaType::QChar:
        return fromText(QString(value.toChar()), value);
    default:
        notAnInteger(value);
    }
}

// ---------------------------------------------------------------- ScrambleText

namespace {
int hexValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    return -1;
}

QString scramble(const QString& text)
{
    const QByteArray bytes = toWin1254(text);
    QString out;
    out.reserve(bytes.size() * 3);
    for (char ch : bytes) {
        // Trace with the shift of 73: '0' (0x30) becomes 0x79 'y' and stays literal, while 'A'
        // (0x41) becomes 0x8A and is written as "%8A".
        const int b = (static_cast<unsigned char>(ch) + kScrambleShift) & 0xFF;
        if (b >= 0x21 && b <= 0x7E && b != '%')
            out += QChar(char16_t(b));
        else
            out += QStringLiteral("%%1").arg(b, 2, 16, QLatin1Char('0')).toUpper();
    }
    return out;
}

QString unscramble(const QString& stored)
{
    QByteArray bytes;
    bytes.reserve(stored.size());
    for (qsizetype i = 0; i < stored.size(); ++i) {
        int b;
        // A '%' counts as an escape only when two hex digits follow. Otherwise it falls through
        // and is read as the literal byte 0x25.
        if (stored[i] == QLatin1Char('%') && i + 2 < stored.size() && hexValue(stored[i + 1]) >= 0
            && hexValue(stored[i + 2]) >= 0) {
            b = hexValue(stored[i + 1]) * 16 + hexValue(stored[i + 2]);
            i += 2;
        } else if (stored[i].unicode() < 0x80) {
            b = stored[i].unicode();
        } else if (fitsWin1254(QString(stored[i]))) {
            b = static_cast<unsigned char>(toWin1254(QString(stored[i])).at(0));
        } else {
            b = '?'; // not something this program wrote; keep the length
        }
        // Adding 256 before masking keeps the difference non-negative, e.g. 0x20 - 73 + 256 =
        // 0xD7. The '?' placeholder is shifted back too, so it keeps the length but not the
        // character.
        bytes += char((b - kScrambleShift + 256) & 0xFF);
    }
    return fromWin1254(bytes);
}
} // namespace

QString ScrambleText(const QString& text, bool encode) { return encode ? scramble(text) : unscramble(text); }
