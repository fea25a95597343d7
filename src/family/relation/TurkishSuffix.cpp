// Vowel and consonant harmony for the few endings the relationship sentences use.
#include "family/relation/TurkishSuffix.h"

#include <QStringList>

namespace turkish {

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

// Lower case the Turkish way (I -> ı, İ -> i), which QString::toLower does not do for I.
QChar lowerTr(QChar c)
{
    if (c == QLatin1Char('I'))
        return QChar(0x0131);
    if (c == QChar(0x0130))
        return QLatin1Char('i');
    return c.toLower();
}

bool isVowel(QChar c)
{
    static const QString vowels = u("aeıioöuüâîû");
    return vowels.contains(lowerTr(c));
}

QChar harmonyOf(QChar vowel)
{
    switch (lowerTr(vowel).unicode()) {
    case 'a':
    case 0x0131: // ı
        return QChar(0x0131);
    case 'o':
    case 'u':
    case 0x00FB: // û
        return QLatin1Char('u');
    case 0x00F6: // ö
    case 0x00FC: // ü
        return QChar(0x00FC);
    default: // e, i, â (as in Kâzım it is fronted), î
        return QLatin1Char('i');
    }
}

// Names whose last syllable keeps a front vowel after a soft l: "Kemal'in", not "Kemal'ın".
bool softL(const QString& word)
{
    static const QStringList names = {u("kemal"), u("cemal"), u("celal"), u("hilal"), u("bilal"), u("nihal"),
                                      u("meral"), u("hayal"), u("lal"),   u("iclal"), u("ikbal"), u("celâl")};
    QString w;
    for (QChar c : word)
        w += lowerTr(c);
    return names.contains(w);
}

// How a number ending in these digits is read out, enough for its last sound: "12" is "on iki".
QString numberWord(const QString& digits)
{
    static const char* units[] = {"", "bir", "iki", "üç", "dört", "beş", "altı", "yedi", "sekiz", "dokuz"};
    static const char* tens[] = {"", "on", "yirmi", "otuz", "kırk", "elli", "altmış", "yetmiş", "seksen", "doksan"};
    const int n = int(digits.size());
    if (n == 0)
        return QString();
    if (digits.count(QLatin1Char('0')) == n)
        return u("sıfır");
    // The last digit that is not 0 and its place give the last word read.
    int place = 0;
    while (place < n && digits[n - 1 - place] == QLatin1Char('0'))
        ++place;
    const int d = digits[n - 1 - place].digitValue();
    if (place == 0)
        return u(units[d]);
    if (place == 1)
        return u(tens[d]);
    if (place == 2)
        return u("yüz");
    if (place < 6)
        return u("bin");
    if (place < 9)
        return u("milyon");
    return u("milyar");
}

// The word whose sounds decide the ending: the last word, a number read out.
QString spokenTail(const QString& text)
{
    QString t = text.trimmed();
    int end = int(t.size());
    while (end > 0 && !t[end - 1].isLetterOrNumber())
        --end;
    t.truncate(end);
    int start = end;
    while (start > 0 && t[start - 1].isLetterOrNumber())
        --start;
    QString tail = t.mid(start);
    if (!tail.isEmpty() && tail.back().isDigit()) {
        int ds = int(tail.size());
        while (ds > 0 && tail[ds - 1].isDigit())
            --ds;
        return numberWord(tail.mid(ds));
    }
    return tail;
}

} // namespace

QChar HighVowel(const QString& word)
{
    if (softL(word))
        return QLatin1Char('i');
    for (int i = int(word.size()) - 1; i >= 0; --i)
        if (isVowel(word[i]))
            return harmonyOf(word[i]);
    return QLatin1Char('i');
}

QString ProperGenitive(const QString& name)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return trimmed;
    const QString tail = spokenTail(trimmed);
    const QChar v = HighVowel(tail);
    const bool vowelEnd = tail.isEmpty() || isVowel(tail.back());
    return trimmed + QLatin1Char('\'') + (vowelEnd ? QStringLiteral("n") : QString()) + v + QLatin1Char('n');
}

QString Genitive(const QString& word)
{
    if (word.isEmpty())
        return word;
    const QChar v = HighVowel(word);
    return word + (isVowel(word.back()) ? QStringLiteral("n") : QString()) + v + QLatin1Char('n');
}

QString Copula(const QString& word)
{
    if (word.isEmpty())
        return word;
    static const QString voiceless = u("fstkçşhp");
    const QChar last = lowerTr(word.back());
    const QChar d = voiceless.contains(last) ? QLatin1Char('t') : QLatin1Char('d');
    return word + d + HighVowel(word) + QChar(QLatin1Char('r'));
}

} // namespace turkish
