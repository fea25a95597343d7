// The relationship graph from the database: the columns the search and the names need, every
// person and every marriage row in one statement each.
#include "familydb/relation/RelationGraphDb.h"

#include "fb/Firebird.h"

RelationGraph LoadRelationGraph(fb::Database& db, fb::Transaction& tr)
{
    // Starts the transaction if it is not already running; both reads below use it.
    tr.ensureStarted();
    RelationGraph g;
    {
        fb::Statement st(db, tr);
        st.prepare(QStringLiteral("SELECT BLKISIKODU, AD, SOYAD, CINSIYET, DOG_TAR, BABA_KOD, ANNE_KOD, ES_KOD "
                                  "FROM KISI"));
        st.execute();
        while (st.fetch()) {
            RelationPerson p;
            p.key = RelationKeyOf(st.value(0));
            p.ad = st.value(1).toString();
            p.soyad = st.value(2).toString();
            p.sex = RelationSexOf(st.value(3).toString());
            p.dogTar = st.value(4).toDate();
            p.baba = RelationKeyOf(st.value(5));
            p.anne = RelationKeyOf(st.value(6));
            p.es = RelationKeyOf(st.value(7));
            // Rows whose key converts to 0 are skipped; the parent and spouse keys are stored as
            // they convert, without checking that they name a loaded person.
            if (p.key != 0)
                g.addPerson(p);
        }
    }
    {
        fb::Statement st(db, tr);
        // Only marriage rows with a positive BLEVKODU are read.
        st.prepare(QStringLiteral("SELECT BABA_KOD, ANNE_KOD FROM EVLILIK WHERE BLEVKODU>0"));
        st.execute();
        while (st.fetch())
            g.addMarriage(RelationKeyOf(st.value(0)), RelationKeyOf(st.value(1)));
    }
    // finish is called once, after every person and marriage has been added and before the graph
    // is returned.
    g.finish();
    return g;
}
