/*
 * Translates the printed relation text into KinSteps and back, using a four-entry word table. Each
 * entry has the form used at the chain's end and the form used before another word. Parsing folds
 * each word and looks it up, accepting either form in either position. Printing picks the middle
 * form for every step but the last.
 */
#include "family/edevlet/KinChain.h"

#include "family/names/NameFolding.h"

#include <QStringList>

namespace {

struct StepWord {
    const char16_t* last;   // the chain's last word
    const char16_t* middle; // the same step before another word
    KinStep step;
};

// Parsing and printing share this table, so a step written back uses the same words that are read.
const StepWord kWords[] = {
    {u"Babası", u"Babasının", KinStep::Father},
    {u"Annesi", u"Annesinin", KinStep::Mother},
    {u"Oğlu", u"Oğlunun", KinStep::Son},
    {u"Kızı", u"Kızının", KinStep::Daughter},
};

} // namespace

KinChain ParseKinChain(const QString& text)
{
    KinChain chain;
    const QStringList words = text.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // Text that is empty or only spaces is not ok, and the raw text is kept as the unknown word.
    if (words.isEmpty()) {
        chain.unknownWord = text;
        return chain;
    }
    // "Kendisi" is accepted only as the whole chain and gives ok with no steps. Inside a longer
    // chain it is an unknown word.
    if (words.size() == 1 && FoldTurkishName(words[0]) == QLatin1String("kendisi")) {
        chain.ok = true;
        return chain;
    }
    for (int i = 0; i < words.size(); ++i) {
        const QString w = FoldTurkishName(words[i]);
        const bool last = i == words.size() - 1;
        bool found = false;
        for (const StepWord& s : kWords) {
            // The report is read as it is printed; a middle form at the end (or the other way
            // round) is still one step, said plainly.
            if (w == FoldTurkishName(QString::fromUtf16(last ? s.last : s.middle))
                || w == FoldTurkishName(QString::fromUtf16(last ? s.middle : s.last))) {
                chain.steps << s.step;
                found = true;
                break;
            }
        }
        // One unknown word spoils the whole chain. The steps are cleared, so a caller never sees a
        // partial chain.
        if (!found) {
            chain.steps.clear();
            chain.unknownWord = words[i];
            return chain;
        }
    }
    chain.ok = true;
    return chain;
}

QString KinChainText(const QList<KinStep>& steps)
{
    if (steps.isEmpty())
        return QStringLiteral("Kendisi");
    QStringList words;
    // [Mother, Father] gives "Annesinin Babası", because each step but the last takes its middle
    // form.
    for (int i = 0; i < steps.size(); ++i)
        for (const StepWord& s : kWords)
            if (s.step == steps[i])
                words << QString::fromUtf16(i == steps.size() - 1 ? s.last : s.middle);
    return words.join(QLatin1Char(' '));
}
