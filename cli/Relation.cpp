#include "Relation.h"

#include "Commands.h"
#include "familydb/relation/RelationGraphDb.h"
#include "family/relation/RelationText.h"
#include "fb/Firebird.h"

void RunRelation(fb::Database& db, const CliArgs& args, QTextStream& out)
{
    fb::Transaction tr(db);
    tr.start();
    const RelationGraph g = LoadRelationGraph(db, tr);
    tr.commit();
    int ends[2];
    for (int i = 0; i < 2; ++i) {
        ends[i] = g.indexOf(args.persons[i].toLongLong());
        if (ends[i] < 0)
            throw CommandError{QStringLiteral("Kişi bulunamadı : ") + args.persons[i]};
    }
    const RelationResult r = FindRelation(g, ends[0], ends[1]);
    out << RelationAnswerText(DescribeRelation(g, ends[0], ends[1], r));
}
