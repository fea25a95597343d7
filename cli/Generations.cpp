/*
 * Looks up one person's generation boxes within a transaction that is committed before any output.
 * It writes each box's number, key and caption as a table, with a null key for an empty box; an
 * unknown person gives a CommandError.
 */
#include "Generations.h"

#include "Commands.h"
#include "TableWriter.h"
#include "familydb/kinship/KusakTreeDb.h"
#include "fb/Firebird.h"

void RunGenerations(fb::Database& db, const CliArgs& args, QTextStream& out)
{
    fb::Transaction tr(db);
    tr.start();
    const KusakResult r = BuildKusak(args.person.trimmed(), KusakDatabaseLookup(db, tr));
    tr.commit();
    if (!r.found)
        throw CommandError{QStringLiteral("Kişi bulunamadı : ") + args.person};
    TableWriter w(out, args.format, {QStringLiteral("KUTU"), QStringLiteral("BLKISIKODU"), QStringLiteral("BASLIK")});
    for (const KusakBox& b : r.boxes)
        w.row({b.number, b.empty() ? QVariant() : QVariant(b.key.toLongLong()), b.caption});
    w.finish();
}
