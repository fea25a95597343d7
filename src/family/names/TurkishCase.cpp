#include "family/names/TurkishCase.h"

namespace {

QChar lowerOf(QChar c)
{
    if (c == u'I')
        return u'ı';
    if (c == u'İ')
        return u'i';
    return c.toLower();
}

QChar upperOf(QChar c)
{
    if (c == u'i')
        return u'İ';
    if (c == u'ı')
        return u'I';
    return c.toUpper();
}

} // namespace

QString TurkishLower(const QString& text)
{
    QString out = text;
    for (QChar& c : out)
        c = lowerOf(c);
    return out;
}

QString TurkishUpper(const QString& text)
{
    QString out = text;
    for (QChar& c : out)
        c = upperOf(c);
    return out;
}

QString TurkishTitleCase(const QString& text)
{
    QString out = text;
    bool start = true;
    for (QChar& c : out) {
        if (c.isLetter()) {
            c = start ? upperOf(c) : lowerOf(c);
            start = false;
        } else {
            // After an apostrophe the flag is off, so "ALİ'NİN" gives "Ali'nin".
            start = c.isSpace() || c == u'-' || c == u'/' || c == u'(' || c == u'.';
        }
    }
    return out;
}
