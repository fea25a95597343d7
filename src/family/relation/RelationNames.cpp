// Turkish kinship terms for a chain of links. The chain is first written as letters, one per
// step, and the whole chain is looked up in a table of terms; a chain that has no term of its
// own is cut into pieces that have one and read as a possessive chain.
#include "family/relation/RelationNames.h"

#include "family/relation/TurkishSuffix.h"

#include <QStringList>

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

// One letter per step: f father, m mother; s son, d daughter, c child of unknown sex; h husband,
// w wife, e spouse of unknown sex; B brother, Z sister, K sibling of unknown sex.
QChar letter(const RelationStep& s)
{
    const int sex = s.sex == RelSex::Male ? 0 : s.sex == RelSex::Female ? 1 : 2;
    switch (s.kind) {
    case RelStepKind::Father:
        return QLatin1Char('f');
    case RelStepKind::Mother:
        return QLatin1Char('m');
    case RelStepKind::Child:
        return QLatin1Char("sdc"[sex]);
    case RelStepKind::Spouse:
        return QLatin1Char("hwe"[sex]);
    case RelStepKind::Sibling:
        return QLatin1Char("BZK"[sex]);
    }
    return QLatin1Char('?');
}

QString letters(const RelationSteps& steps)
{
    QString s;
    for (const RelationStep& step : steps)
        s += letter(step);
    return s;
}

bool isSpouse(QChar c) { return c == QLatin1Char('h') || c == QLatin1Char('w') || c == QLatin1Char('e'); }

// In patterns: P any parent, C any child, S any spouse, X any sibling.
bool matches(QChar pattern, QChar step)
{
    switch (pattern.unicode()) {
    case 'P':
        return step == QLatin1Char('f') || step == QLatin1Char('m');
    case 'C':
        return step == QLatin1Char('s') || step == QLatin1Char('d') || step == QLatin1Char('c');
    case 'S':
        return isSpouse(step);
    case 'X':
        return step == QLatin1Char('B') || step == QLatin1Char('Z') || step == QLatin1Char('K');
    default:
        return pattern == step;
    }
}

struct Word {
    const char* pattern;
    const char* noun;
    const char* possessive;
};

// Terms of whole chains. Where a term depends on a sex, the pattern names that sex, so an
// unknown sex finds no term and the chain is read piece by piece.
const Word kTerms[] = {
    {"f", "baba", "babası"},
    {"m", "anne", "annesi"},
    {"s", "oğul", "oğlu"},
    {"d", "kız", "kızı"},
    {"c", "çocuk", "çocuğu"},
    {"h", "koca", "kocası"},
    {"w", "karı", "karısı"},
    {"e", "eş", "eşi"},
    {"ff", "baba tarafından dede", "baba tarafından dedesi"},
    {"mf", "anne tarafından dede", "anne tarafından dedesi"},
    {"fm", "babaanne", "babaannesi"},
    {"mm", "anneanne", "anneannesi"},
    {"PPf", "büyük dede", "büyük dedesi"},
    {"CC", "torun", "torunu"},
    {"fB", "amca", "amcası"},
    {"fZ", "hala", "halası"},
    {"mB", "dayı", "dayısı"},
    {"mZ", "teyze", "teyzesi"},
    {"fBs", "amca oğlu", "amca oğlu"},
    {"fBd", "amca kızı", "amca kızı"},
    {"fBc", "amca çocuğu", "amca çocuğu"},
    {"fZs", "hala oğlu", "hala oğlu"},
    {"fZd", "hala kızı", "hala kızı"},
    {"fZc", "hala çocuğu", "hala çocuğu"},
    {"mBs", "dayı oğlu", "dayı oğlu"},
    {"mBd", "dayı kızı", "dayı kızı"},
    {"mBc", "dayı çocuğu", "dayı çocuğu"},
    {"mZs", "teyze oğlu", "teyze oğlu"},
    {"mZd", "teyze kızı", "teyze kızı"},
    {"mZc", "teyze çocuğu", "teyze çocuğu"},
    {"XC", "yeğen", "yeğeni"},
    // Step relatives: a shortest chain never reaches one's own parent or child this way.
    {"fw", "üvey anne", "üvey annesi"},
    {"mh", "üvey baba", "üvey babası"},
    {"Ss", "üvey oğul", "üvey oğlu"},
    {"Sd", "üvey kız", "üvey kızı"},
    {"PSC", "üvey kardeş", "üvey kardeşi"},
    // In-laws.
    {"Sf", "kayınpeder", "kayınpederi"},
    {"Sm", "kayınvalide", "kayınvalidesi"},
    {"SB", "kayınbirader", "kayınbiraderi"},
    {"wZ", "baldız", "baldızı"},
    {"hZ", "görümce", "görümcesi"},
    {"Bw", "yenge", "yengesi"},
    {"fBw", "yenge", "yengesi"},
    {"mBw", "yenge", "yengesi"},
    {"Zh", "enişte", "eniştesi"},
    {"fZh", "enişte", "eniştesi"},
    {"mZh", "enişte", "eniştesi"},
    {"hBw", "elti", "eltisi"},
    {"wZh", "bacanak", "bacanağı"},
    {"sw", "gelin", "gelini"},
    {"dh", "damat", "damadı"},
    {"CSP", "dünür", "dünürü"},
};

bool matchesAt(const QString& chain, int at, const char* pattern)
{
    const int n = int(qstrlen(pattern));
    if (at + n > chain.size())
        return false;
    for (int i = 0; i < n; ++i)
        if (!matches(QLatin1Char(pattern[i]), chain[at + i]))
            return false;
    return true;
}

const Word* wholeTerm(const QString& chain)
{
    for (const Word& w : kTerms)
        if (int(qstrlen(w.pattern)) == chain.size() && matchesAt(chain, 0, w.pattern))
            return &w;
    return nullptr;
}

// The sibling's own term: older and younger only when both birth dates are known.
RelationTerm siblingTerm(const RelationStep& s)
{
    if (s.sibling == SiblingKind::SameFather)
        return {u("baba bir kardeş"), u("baba bir kardeşi")};
    if (s.sibling == SiblingKind::SameMother)
        return {u("anne bir kardeş"), u("anne bir kardeşi")};
    if (s.age == RelAge::Older && s.sex == RelSex::Male)
        return {u("ağabey"), u("ağabeyi")};
    if (s.age == RelAge::Older && s.sex == RelSex::Female)
        return {u("abla"), u("ablası")};
    if (s.age == RelAge::Younger && s.sex == RelSex::Male)
        return {u("erkek kardeş"), u("erkek kardeşi")};
    if (s.age == RelAge::Younger && s.sex == RelSex::Female)
        return {u("kız kardeş"), u("kız kardeşi")};
    return {u("kardeş"), u("kardeşi")};
}

// The link words of the chain text.
QString stepWord(const RelationStep& s)
{
    switch (s.kind) {
    case RelStepKind::Father:
        return u("babası");
    case RelStepKind::Mother:
        return u("annesi");
    case RelStepKind::Child:
        return s.sex == RelSex::Male ? u("oğlu") : s.sex == RelSex::Female ? u("kızı") : u("çocuğu");
    case RelStepKind::Spouse:
        return u("eşi");
    case RelStepKind::Sibling:
        if (s.sibling == SiblingKind::SameFather)
            return u("baba bir kardeşi");
        if (s.sibling == SiblingKind::SameMother)
            return u("anne bir kardeşi");
        return s.sex == RelSex::Male ? u("erkek kardeşi") : s.sex == RelSex::Female ? u("kız kardeşi") : u("kardeşi");
    }
    return QString();
}

QString joinPossessive(const QStringList& pieces)
{
    QString out;
    for (int i = 0; i < pieces.size(); ++i) {
        if (i > 0)
            out += QLatin1Char(' ');
        out += i + 1 < pieces.size() ? turkish::Genitive(pieces[i]) : pieces[i];
    }
    return out;
}

bool isUp(QChar c) { return c == QLatin1Char('f') || c == QLatin1Char('m'); }
bool isDown(QChar c) { return c == QLatin1Char('s') || c == QLatin1Char('d') || c == QLatin1Char('c'); }
bool isSibling(QChar c) { return c == QLatin1Char('B') || c == QLatin1Char('Z') || c == QLatin1Char('K'); }

// A run of blood links (ups, at most one sibling, downs) as pieces: "büyük dedesi", "dedesi",
// "amcası", "kardeşi", "torunu", "oğlu".
QStringList bloodPieces(const QString& run)
{
    int ups = 0;
    while (ups < run.size() && isUp(run[ups]))
        ++ups;
    int at = ups;
    const bool sibling = at < run.size() && isSibling(run[at]);
    if (sibling)
        ++at;
    int downs = 0;
    while (at + downs < run.size() && isDown(run[at + downs]))
        ++downs;
    if (at + downs != run.size()) {
        // Not a shape a shortest chain of sound data has: spell it out.
        QStringList pieces;
        for (QChar c : run)
            pieces << (isUp(c)     ? (c == QLatin1Char('f') ? u("babası") : u("annesi"))
                       : isDown(c) ? (c == QLatin1Char('s')   ? u("oğlu")
                                      : c == QLatin1Char('d') ? u("kızı")
                                                              : u("çocuğu"))
                                   : u("kardeşi"));
        return pieces;
    }
    QStringList pieces;
    int i = 0;
    int lastChunk = 0;
    while (i < ups) {
        if (ups - i >= 3 && run[i + 2] == QLatin1Char('f')) {
            pieces << u("büyük dedesi");
            lastChunk = 3;
        } else if (ups - i >= 2) {
            const QChar a = run[i], b = run[i + 1];
            pieces << (b == QLatin1Char('f') ? u("dedesi") : a == QLatin1Char('f') ? u("babaannesi") : u("anneannesi"));
            lastChunk = 2;
        } else {
            pieces << (run[i] == QLatin1Char('f') ? u("babası") : u("annesi"));
            lastChunk = 1;
        }
        i += lastChunk;
    }
    if (sibling) {
        const QChar s = run[ups];
        if (ups > 0 && lastChunk == 1 && s != QLatin1Char('K')) {
            const bool father = run[ups - 1] == QLatin1Char('f');
            pieces.last() =
                s == QLatin1Char('B') ? (father ? u("amcası") : u("dayısı")) : (father ? u("halası") : u("teyzesi"));
        } else if (downs == 0) {
            // Before a marriage or at the end the sibling's sex matters; before descendants not.
            pieces << (s == QLatin1Char('B')   ? u("erkek kardeşi")
                       : s == QLatin1Char('Z') ? u("kız kardeşi")
                                               : u("kardeşi"));
        } else {
            pieces << u("kardeşi");
        }
    }
    for (int d = 0; d < downs;) {
        if (downs - d >= 2) {
            pieces << u("torunu");
            d += 2;
        } else {
            const QChar c = run[at + d];
            pieces << (c == QLatin1Char('s') ? u("oğlu") : c == QLatin1Char('d') ? u("kızı") : u("çocuğu"));
            ++d;
        }
    }
    return pieces;
}

// The longest in-law or step term starting at the position (one with a spouse link in it).
const Word* marriageTermAt(const QString& chain, int at)
{
    const Word* best = nullptr;
    for (const Word& w : kTerms) {
        const int n = int(qstrlen(w.pattern));
        if (n < 2 || (best && n <= int(qstrlen(best->pattern))))
            continue;
        bool spouse = false;
        for (int i = 0; i < n; ++i)
            spouse = spouse || w.pattern[i] == 'S' || isSpouse(QLatin1Char(w.pattern[i]));
        if (spouse && matchesAt(chain, at, w.pattern))
            best = &w;
    }
    return best;
}

} // namespace

RelationTerm NameRelation(const RelationSteps& steps)
{
    if (steps.empty())
        return {};
    if (steps.size() == 1 && steps[0].kind == RelStepKind::Sibling)
        return siblingTerm(steps[0]);
    const QString chain = letters(steps);
    if (const Word* w = wholeTerm(chain))
        return {u(w->noun), u(w->possessive)};
    QStringList pieces;
    int i = 0;
    while (i < chain.size()) {
        if (const Word* w = marriageTermAt(chain, i)) {
            pieces << u(w->possessive);
            i += int(qstrlen(w->pattern));
        } else if (isSpouse(chain[i])) {
            pieces << u("eşi");
            ++i;
        } else {
            int end = i;
            while (end < chain.size() && !isSpouse(chain[end]))
                ++end;
            pieces << bloodPieces(chain.mid(i, end - i));
            i = end;
        }
    }
    return {QString(), joinPossessive(pieces)};
}

QString RelationChainText(const RelationSteps& steps)
{
    QStringList words;
    for (const RelationStep& s : steps)
        words << stepWord(s);
    return joinPossessive(words);
}

QString RelationSentence(const QString& firstName, const QString& secondName, const RelationSteps& steps)
{
    if (steps.empty())
        return kNoRelationText;
    return secondName.trimmed() + u(", ") + turkish::ProperGenitive(firstName) + QLatin1Char(' ')
           + turkish::Copula(NameRelation(steps).possessive) + QLatin1Char('.');
}
