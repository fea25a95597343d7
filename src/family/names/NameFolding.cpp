#include "family/names/NameFolding.h"

QString FoldTurkishName(const QString& text)
{
    QString out;
    out.reserve(text.size());
    bool blank = false;
    for (const QChar c : text) {
        char16_t ch = c.unicode();
        if (ch == u'I')
            ch = u'ı';
        else if (ch == u'İ')
            ch = u'i';
        else
            ch = QChar(ch).toLower().unicode();
        switch (ch) {
        case u'ı':
        case u'î':
            ch = u'i';
            break;
        case u'ş':
            ch = u's';
            break;
        case u'ğ':
            ch = u'g';
            break;
        case u'ç':
            ch = u'c';
            break;
        case u'ö':
            ch = u'o';
            break;
        case u'ü':
        case u'û':
            ch = u'u';
            break;
        case u'â':
            ch = u'a';
            break;
        default:
            break;
        }
        // A combining dot (from "İ" written as I + U+0307) is no letter of the name.
        if (QChar(ch).isMark() || QChar(ch).isPunct() || QChar(ch).isSymbol())
            continue;
        if (QChar(ch).isSpace()) {
            blank = !out.isEmpty();
            continue;
        }
        if (blank) {
            out += QLatin1Char(' ');
            blank = false;
        }
        out += QChar(ch);
    }
    return out;
}
