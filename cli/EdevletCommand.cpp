// edevlet: the e-Devlet ancestry report into the database, on the same reading, planning and
// writing the menu runs.
#include "Commands.h"
#include "TableWriter.h"

#include "edevlet/EdevletFile.h"
#include "familydb/edevlet/EdevletStore.h"

namespace {
QString u(const char* s) { return QString::fromUtf8(s); }
} // namespace

// Reads the report, plans it against the persons already in the database, and writes the plan as a
// table. Warnings go to err, and then the command either stops as a dry run or writes the plan.
void RunEdevlet(fb::Database& db, const CliArgs& args, QTextStream& out, QTextStream& err)
{
    EdevletReport report;
    // A report that cannot be read is turned into a CommandError before the database is touched.
    try {
        report = ReadEdevletFile(args.edevletFile);
    } catch (const EdevletReadError& e) {
        throw CommandError{u("Soy belgesi okunamadı; veritabanında değişiklik yapılmadı.\n") + e.text};
    }
    const EdevletPlan plan = PlanEdevletImport(report, LoadEdevletExisting(db), EdevletPlanOptions{});
    TableWriter t(out, args.format,
                  {u("KIMLIK"), u("SIRA"), u("YAKINLIK"), u("SONUC"), u("BLKISIKODU"), u("AD"), u("SOYAD"),
                   u("CINSIYET"), u("DOG_YER"), u("DOG_TAR"), u("OL_TAR"), u("M_HAL"), u("OZEL_KOD1"), u("BABA"),
                   u("ANNE"), u("NEDEN")});
    // These maps go from a child's index in plan.persons to the id of that child's father or
    // mother; they fill the BABA and ANNE columns.
    QHash<int, QString> father, mother;
    for (const EdevletLink& l : plan.links)
        (l.father ? father : mother).insert(l.child, plan.persons[l.parent].id);
    for (int i = 0; i < plan.persons.size(); ++i) {
        const EdevletPerson& p = plan.persons[i];
        const QString outcome = !p.included ? u("alınmaz") : p.matchKey ? u("eşleşti") : u("yeni");
        // SIRA is given only for persons taken from a report row (row >= 0); the others get null.
        // BLKISIKODU is null unless the person was matched.
        t.row({p.id, p.row >= 0 ? QVariant(report.rows[p.row].number) : QVariant(), p.chain, outcome,
               p.matchKey ? QVariant(p.matchKey) : QVariant(), p.ad, p.soyad, p.cinsiyet, p.dogYer, p.dogTar, p.olTar,
               p.mHal, p.ozelKod1, father.value(i), mother.value(i), p.matchKey ? p.matchReason : p.note});
    }
    t.finish();
    for (const QString& problem : plan.problems)
        err << u("Uyarı: ") << problem << '\n';
    // A dry run rewords the summary's verbs and returns before WriteEdevletPlan, so nothing is
    // written.
    if (args.dryRun) {
        err << u("Deneme: ")
            << plan.summary()
                   .replace(u("eklendi"), u("eklenecek"))
                   .replace(u("eşleşti"), u("eşleşecek"))
                   .replace(u("kuruldu"), u("kurulacak"))
            << '\n';
        return;
    }
    EdevletWriteOptions o;
    o.user = args.user;
    // The command-line user is handed to the writer through the write options.
    const EdevletWriteResult r = WriteEdevletPlan(db, plan, o);
    err << r.summary() << '\n';
}
