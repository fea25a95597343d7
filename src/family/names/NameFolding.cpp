#include "family/names/NameFolding.h"

#include <QStringList>

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace {

// Appends the folded form of one character (nothing for a blank, a mark or punctuation).
void foldChar(QChar c, QString& out)
{
    const char16_t code = c.unicode();
    // Plain Latin letters and digits first: most of every name, and the search folds 100,000.
    if (code < 0x80) {
        if ((code >= 'a' && code <= 'z') || (code >= '0' && code <= '9'))
            out += c;
        else if (code >= 'A' && code <= 'Z')
            out += QChar(char16_t(code + ('a' - 'A')));
        return;
    }
    switch (code) {
    case 0x0131: // ı
    case 0x0130: // İ
    case 0x00EE: // î
    case 0x00CE: // Î
        out += QLatin1Char('i');
        return;
    default:
        break;
    }
    if (c.isDigit()) {
        out += c;
        return;
    }
    if (!c.isLetter())
        return;
    // Accented letters: the decomposition's first part is the base letter (ş -> s + cedilla).
    const QString decomposed = c.decomposition();
    const QChar base = decomposed.isEmpty() ? c : decomposed.front();
    if (base.unicode() == 'I')
        out += QLatin1Char('i'); // a capital I is the dotless one as often as the dotted one
    else
        out += base.toLower();
}

} // namespace

QString FoldTurkishName(const QString& name)
{
    QString out;
    out.reserve(name.size());
    for (const QChar c : name)
        foldChar(c, out);
    return out;
}

QStringList FoldTurkishNameWords(const QString& name)
{
    QStringList words;
    QString word;
    for (const QChar c : name) {
        if (c.isSpace() || c == QLatin1Char('-') || c == QLatin1Char('/') || c == QLatin1Char(',')) {
            if (!word.isEmpty())
                words << std::exchange(word, QString());
            continue;
        }
        foldChar(c, word);
    }
    if (!word.isEmpty())
        words << word;
    return words;
}

bool FoldedNamesNear(const QString& a, const QString& b)
{
    if (a == b)
        return true;
    const qsizetype la = a.size(), lb = b.size();
    if (std::min(la, lb) < 5 || std::abs(la - lb) > 1)
        return false;
    // One edit at most: walk the common beginning and end, then look at what is left between.
    qsizetype start = 0;
    while (start < la && start < lb && a[start] == b[start])
        ++start;
    qsizetype endA = la, endB = lb;
    while (endA > start && endB > start && a[endA - 1] == b[endB - 1]) {
        --endA;
        --endB;
    }
    const qsizetype restA = endA - start, restB = endB - start;
    if (restA <= 1 && restB <= 1)
        return true; // one letter changed, added or left out
    // Two neighbouring letters swapped.
    return restA == 2 && restB == 2 && a[start] == b[start + 1] && a[start + 1] == b[start];
}
