// The duplicate search and the merge of two persons from the command line, on the same search
// and merge the "Mükerrer Kayıtları Bul" window runs.
#include "Commands.h"
#include "TableWriter.h"

#include "core/Refusal.h"
#include "family/names/PersonName.h"
#include "familydb/duplicates/DuplicatesDb.h"
#include "fb/Firebird.h"

#include <QHash>

namespace {
// Turns a UTF-8 literal, such as a Turkish message, into a QString.
QString u(const char* s) { return QString::fromUtf8(s); }
} // namespace

void RunDuplicates(fb::Database& db, const CliArgs& args, QTextStream& out)
{
    // A read-only, read-committed, nowait transaction loads everything and is committed before the
    // search runs, so the search works with no transaction open.
    fb::Transaction tr(db, {u("read_committed"), u("rec_version"), u("nowait"), u("read")});
    tr.start();
    DuplicateSearchOptions options;
    options.minScore = args.minScore;
    options.notSamePairs = LoadNotSamePairs(db, tr);
    std::vector<DuplicatePerson> persons = LoadDuplicatePersons(db, tr);
    tr.commit();
    // The names are taken here because persons is moved into FindDuplicates next and cannot be
    // read after that.
    QHash<qint64, QString> names;
    for (const DuplicatePerson& p : persons)
        names.insert(p.key, FullName(p.ad, p.soyad));
    const std::vector<DuplicatePair> pairs = FindDuplicates(std::move(persons), options);
    TableWriter w(out, args.format,
                  {u("ANAHTAR1"), u("AD_SOYAD1"), u("ANAHTAR2"), u("AD_SOYAD2"), u("PUAN"), u("NEDEN")});
    for (const DuplicatePair& p : pairs)
        w.row(
            {double(p.first), names.value(p.first), double(p.second), names.value(p.second), p.score, p.reasonText()});
    w.finish();
}

void RunMerge(fb::Database& db, const CliArgs& args, QTextStream& out)
{
    // A key that is not a number becomes 0.
    const qint64 kept = args.keepKey.toLongLong(), removed = args.removeKey.toLongLong();
    MergePlan plan;
    // The merge is planned in its own short transaction, and a Refusal raised while planning
    // becomes a CommandError.
    try {
        fb::Transaction tr(db);
        tr.start();
        plan = PlanMerge(db, tr, kept, removed);
        tr.commit();
    } catch (const Refusal& r) {
        throw CommandError{r.text()};
    }
    // A refusal in the plan stops the command before ApplyMerge, so nothing is written.
    if (!plan.refusal.isEmpty())
        throw CommandError{plan.refusal + u("\nBirleştirilmedi; veritabanında değişiklik yapılmadı.")};
    // Nothing is cut: what does not fit is for the window, where the user chooses.
    if (const QStringList overflow = plan.overflow(); !overflow.isEmpty())
        throw CommandError{u("Notlar birleşince sütuna sığmıyor; birleştirilmedi, veritabanında değişiklik "
                             "yapılmadı. Sığmayan notlar:\n")
                           + overflow.join(u("\n"))
                           + u("\nBirleştirmeyi \"Mükerrer Kayıtları Bul\" ekranında yapın ya da notları kısaltın.")};
    try {
        // ApplyMerge gets no transaction from here; failures are reported as a merge that did not
        // happen.
        ApplyMerge(db, plan);
    } catch (const Refusal& r) {
        throw CommandError{r.text() + u("\nBirleştirilmedi; veritabanında değişiklik yapılmadı.")};
    }
    out << u("%1 (%2) ile %3 (%4) birleştirildi.\n").arg(plan.keptName).arg(kept).arg(plan.removedName).arg(removed);
    // After the confirmation line, each effect the plan lists is written on its own line.
    for (const QString& line : plan.effects())
        out << line << '\n';
}
