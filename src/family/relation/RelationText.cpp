// The relationship answer as text lines.
#include "family/relation/RelationText.h"

namespace {

// Starts with the first person and adds one name per step, so a sibling step shows the sibling but
// not the shared parent.
QString personsOf(const RelationGraph& g, int a, const RelationChain& c)
{
    QStringList names{g.displayName(a)};
    for (int p : c.reached)
        names << g.displayName(p);
    return names.join(QStringLiteral(" → "));
}

} // namespace

RelationAnswer DescribeRelation(const RelationGraph& g, int a, int b, const RelationResult& r)
{
    RelationAnswer out;
    // Checked before found, so choosing one person twice gives its own sentence and no chains.
    if (r.samePerson) {
        out.sentence = kSamePersonText;
        return out;
    }
    if (!r.found || r.chains.empty()) {
        out.sentence = kNoRelationText;
        return out;
    }
    // Only the first chain is named in the sentence; every chain gets a line below.
    out.sentence = RelationSentence(g.displayName(a), g.displayName(b), r.chains.front().steps);
    for (const RelationChain& c : r.chains) {
        const QString chain = RelationChainText(c.steps);
        const QString term = NameRelation(c.steps).possessive;
        QString line = chain;
        // The term is added only when it reads differently: a single father step gives "babası"
        // both ways, so no brackets.
        if (term != chain)
            line += QStringLiteral(" (") + term + QLatin1Char(')');
        out.chains << line + QStringLiteral(": ") + personsOf(g, a, c);
    }
    if (r.truncated)
        out.note = QStringLiteral("Daha fazla bağ var; ilk %1 tanesi gösterildi.").arg(r.chains.size());
    return out;
}

QString RelationAnswerText(const RelationAnswer& answer)
{
    QString text = answer.sentence + QLatin1Char('\n');
    for (int i = 0; i < answer.chains.size(); ++i)
        text += QString::number(i + 1) + QStringLiteral(". ") + answer.chains[i] + QLatin1Char('\n');
    if (!answer.note.isEmpty())
        text += answer.note + QLatin1Char('\n');
    return text;
}
