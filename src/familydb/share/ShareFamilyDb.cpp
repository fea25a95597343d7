// The shared page's family from the database. Telephones, addresses and the like are not read:
// what is never read cannot end up in a file sent around.
#include "familydb/share/ShareFamilyDb.h"

#include "family/relation/RelationGraph.h"
#include "fb/Firebird.h"

ShareFamily LoadShareFamily(fb::Database& db, fb::Transaction& tr)
{
    // Starts the transaction if it is not already running; both reads use it.
    tr.ensureStarted();
    ShareFamily family;
    {
        fb::Statement st(db, tr);
        st.prepare(QStringLiteral("SELECT BLKISIKODU, AD, SOYAD, LAKAP, AILE_AD, CINSIYET, DOG_TAR, OL_TAR, DOG_YER, "
                                  "K_NOT, E_NOT, S_NOT, T_NOT, BABA_KOD, ANNE_KOD, ES_KOD FROM KISI "
                                  "ORDER BY BLKISIKODU"));
        st.execute();
        while (st.fetch()) {
            SharePerson p;
            p.key = RelationKeyOf(st.value(0));
            // A row whose key converts to 0 is dropped before any other column is read.
            if (p.key == 0)
                continue;
            p.ad = st.value(1).toString();
            p.soyad = st.value(2).toString();
            p.lakap = st.value(3).toString();
            p.aileAd = st.value(4).toString();
            p.cinsiyet = st.value(5).toString();
            p.dogTar = st.value(6).toDate();
            p.olTar = st.value(7).toDate();
            p.dogYer = st.value(8).toString();
            p.kNot = st.value(9).toString();
            p.eNot = st.value(10).toString();
            p.sNot = st.value(11).toString();
            p.tNot = st.value(12).toString();
            p.baba = RelationKeyOf(st.value(13));
            p.anne = RelationKeyOf(st.value(14));
            p.es = RelationKeyOf(st.value(15));
            // Every remaining row is kept, living or not; choosing who the page shows is left to
            // the caller of this load.
            family.persons.push_back(p);
        }
    }
    {
        fb::Statement st(db, tr);
        st.prepare(QStringLiteral("SELECT BABA_KOD, ANNE_KOD, EV_TAR, AYR_TAR, YER, EV_NOT FROM EVLILIK "
                                  "WHERE BLEVKODU>0"));
        st.execute();
        while (st.fetch()) {
            ShareMarriage m;
            // The husband comes from BABA_KOD and the wife from ANNE_KOD.
            m.husband = RelationKeyOf(st.value(0));
            m.wife = RelationKeyOf(st.value(1));
            m.evTar = st.value(2).toDate();
            m.ayrTar = st.value(3).toDate();
            m.yer = st.value(4).toString();
            m.note = st.value(5).toString();
            family.marriages.push_back(m);
        }
    }
    return family;
}
