#pragma once
// The answer to "what is the second person to the first?" as text: the sentence and one line per
// shortest chain. The screen shows and copies it, tavrion-cli prints it.
#include "family/relation/RelationGraph.h"

#include <QStringList>

struct RelationAnswer {
    QString sentence;
    // Per chain: the chain link by link, the term when it says something else, the persons:
    // "eşinin kız kardeşi (görümcesi): Mehmet Kaya → Ali Kaya → Ayşe Yılmaz".
    QStringList chains;
    QString note; // when more chains exist than are listed
};

RelationAnswer DescribeRelation(const RelationGraph& g, int a, int b, const RelationResult& r);

// The sentence, then the chains numbered, one a line: what the clipboard gets.
QString RelationAnswerText(const RelationAnswer& answer);
