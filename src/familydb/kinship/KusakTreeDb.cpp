/*
 * Gives the generations browser a KusakLookup closure that runs KusakPersonSql for a key and turns
 * the first row it returns into a KusakPerson.
 */
#include "familydb/kinship/KusakTreeDb.h"

#include "family/search/KisiFilter.h"
#include "core/SqlText.h"
#include "fb/Firebird.h"

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

} // namespace

KusakLookup KusakDatabaseLookup(fb::Database& db, fb::Transaction& tr)
{
    // db and tr are captured by reference, so both must outlive the lookup; each call starts the
    // transaction if needed and returns nullopt when no row matches.
    return [&db, &tr](const QString& key) -> std::optional<KusakPerson> {
        tr.ensureStarted();
        fb::Statement st(db, tr);
        st.prepare(JoinStatement(KusakPersonSql(key)));
        st.execute();
        if (!st.fetch())
            return std::nullopt;
        KusakPerson p;
        p.key = KeyValueText(st.value(u("BLKISIKODU")));
        p.ad = st.value(u("AD")).toString();
        p.soyad = st.value(u("SOYAD")).toString();
        p.cinsiyet = st.value(u("CINSIYET")).toString();
        p.babaKod = KeyText(st.value(u("BABA_KOD")));
        p.anneKod = KeyText(st.value(u("ANNE_KOD")));
        return p;
    };
}
