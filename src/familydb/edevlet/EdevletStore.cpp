/*
 * Reads every KISI row for the matching step and writes an e-Devlet plan into KISI.
 * WriteEdevletPlan splits the included persons into two kinds. Matched ones only get their
 * existing key recorded. Fresh ones get a block of keys from KISI_GEN and, with automatic codes, a
 * block of code numbers. Parent links of fresh children go straight into their inserted rows,
 * while those of matched children become updates that fill only an empty BABA_KOD or ANNE_KOD.
 * Everything happens in one transaction; a cancel or an error rolls it back and hands the
 * generator draws back.
 */
#include "familydb/edevlet/EdevletStore.h"

#include "familydb/keys/PersonKeys.h"
#include "data/SettingsRecord.h"
#include "fb/Firebird.h"

#include <QDate>

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

// Empty text and invalid dates are written as NULL rather than as empty values.
QVariant text(const QString& s) { return s.isEmpty() ? QVariant() : QVariant(s); }
QVariant date(const QDate& d) { return d.isValid() ? QVariant(d) : QVariant(); }

qint64 keyOf(const QVariant& v) { return v.isNull() ? 0 : qint64(v.toDouble()); }

// Thrown when the progress callback answers false, and caught in WriteEdevletPlan to roll back.
struct Cancelled {};

} // namespace

QString EdevletWriteResult::summary() const
{
    return QStringLiteral("%1 kişi eklendi, %2 kişi eşleşti, %3 ebeveyn bağı kuruldu")
        .arg(added)
        .arg(matched)
        .arg(links);
}

QList<EdevletExisting> LoadEdevletExisting(fb::Database& db)
{
    QList<EdevletExisting> out;
    // A transaction of its own, committed once the rows are read; nothing is written in it.
    fb::Transaction tr(db);
    tr.start();
    fb::Statement st(db, tr);
    st.prepare(u("SELECT BLKISIKODU, AD, SOYAD, DOG_TAR, OZEL_KOD1, K_NOT, BABA_KOD, ANNE_KOD FROM KISI"));
    st.execute();
    while (st.fetch()) {
        EdevletExisting e;
        e.key = keyOf(st.value(0));
        // Names and codes are trimmed, while K_NOT is kept as stored.
        e.ad = st.value(1).toString().trimmed();
        e.soyad = st.value(2).toString().trimmed();
        e.dogTar = st.value(3).toDate();
        e.ozelKod1 = st.value(4).toString().trimmed();
        e.kNot = st.value(5).toString();
        e.father = keyOf(st.value(6));
        e.mother = keyOf(st.value(7));
        out << e;
    }
    st.closeCursor();
    tr.commit();
    return out;
}

EdevletWriteResult WriteEdevletPlan(fb::Database& db, const EdevletPlan& plan, const EdevletWriteOptions& o)
{
    EdevletWriteResult result;
    QList<int> fresh;
    // Only included persons count: a matched one adds its existing key to result.keys at once, and
    // a fresh one is queued by its plan index for insertion.
    for (int i = 0; i < plan.persons.size(); ++i) {
        const EdevletPerson& p = plan.persons[i];
        if (!p.included)
            continue;
        if (p.matchKey) {
            result.keys.insert(p.id, p.matchKey);
            ++result.matched;
        } else {
            fresh << i;
        }
    }
    const int n = int(fresh.size());
    GeneratorDraws draws(db);
    fb::Transaction tr(db);
    tr.start();
    try {
        const CodeSettings codes = ReadCodeSettings(db, tr);
        // The draw's result is taken as the last key of a block of n: if it returns 105 for n = 5,
        // the new persons get 101 to 105. With no fresh persons nothing is drawn.
        const qint64 firstKey = n > 0 ? draws.take(tr, "KISI_GEN", n) - n + 1 : 0;
        qint64 nextCode = 0;
        if (n > 0 && codes.automatic)
            nextCode = TakeCodeNumbers(db, tr, draws, codes, n); // one step for the whole report
        // keyOfPerson maps a plan index to the key that person will have, fresh or matched, so a
        // link can name its parent whichever kind the parent is.
        QHash<int, qint64> keyOfPerson;
        for (int k = 0; k < n; ++k) {
            keyOfPerson.insert(fresh[k], firstKey + k);
            result.keys.insert(plan.persons[fresh[k]].id, firstKey + k);
        }
        for (int i = 0; i < plan.persons.size(); ++i)
            if (plan.persons[i].included && plan.persons[i].matchKey)
                keyOfPerson.insert(i, plan.persons[i].matchKey);
        // The parents of the new persons go into their rows; those of matched ones are updated.
        QHash<int, qint64> fatherOf, motherOf;
        QList<const EdevletLink*> updates;
        for (const EdevletLink& l : plan.links) {
            if (!l.write)
                continue;
            ++result.links;
            // Every written link counts in result.links, whether it lands in an inserted row or in
            // an update.
            if (plan.persons[l.child].matchKey)
                updates << &l;
            else
                (l.father ? fatherOf : motherOf).insert(l.child, keyOfPerson.value(l.parent));
        }
        fb::Statement ins(db, tr);
        ins.prepare(u("INSERT INTO KISI (BLKISIKODU, BABA_KOD, ANNE_KOD, KISI_KOD, AD, SOYAD, CINSIYET, DOG_YER, "
                      "DOG_TAR, OL_TAR, M_HAL, OZEL_KOD1, K_NOT, KAYDEDEN, KAY_TAR) "
                      "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        const QDate today = QDate::currentDate();
        for (int k = 0; k < n; ++k) {
            const int i = fresh[k];
            const EdevletPerson& p = plan.persons[i];
            // The callback is asked at persons 0, 50, 100 and so on, then once more with (n, n)
            // just before the commit.
            if (o.progress && k % 50 == 0 && !o.progress(k, n))
                throw Cancelled{};
            // With automatic codes each fresh person takes the next number, zero-filled to the
            // configured digits between prefix and suffix; otherwise KISI_KOD is NULL.
            const QString code = codes.automatic
                                     ? codes.prefix + ZeroFill(QString::number(nextCode++), codes.digits) + codes.suffix
                                     : QString();
            int c = 0;
            ins.setParam(c++, double(firstKey + k));
            ins.setParam(c++, fatherOf.contains(i) ? QVariant(double(fatherOf.value(i))) : QVariant());
            ins.setParam(c++, motherOf.contains(i) ? QVariant(double(motherOf.value(i))) : QVariant());
            ins.setParam(c++, text(code));
            ins.setParam(c++, text(p.ad));
            ins.setParam(c++, text(p.soyad));
            ins.setParam(c++, text(p.cinsiyet));
            ins.setParam(c++, text(p.dogYer));
            ins.setParam(c++, date(p.dogTar));
            ins.setParam(c++, date(p.olTar));
            ins.setParam(c++, text(p.mHal));
            ins.setParam(c++, text(p.ozelKod1));
            // K_NOT is cut to 200 characters and the user name to 20 before writing.
            ins.setParam(c++, text(p.kNot.left(200)));
            ins.setParam(c++, text(o.user.left(20)));
            ins.setParam(c++, QVariant(today));
            ins.execute();
        }
        fb::Statement father(db, tr), mother(db, tr);
        // The IS NULL condition leaves a parent already set on a matched person as it is; such an
        // update then changes no row.
        father.prepare(u("UPDATE KISI SET BABA_KOD = ? WHERE BLKISIKODU = ? AND BABA_KOD IS NULL"));
        mother.prepare(u("UPDATE KISI SET ANNE_KOD = ? WHERE BLKISIKODU = ? AND ANNE_KOD IS NULL"));
        for (const EdevletLink* l : updates) {
            fb::Statement& st = l->father ? father : mother;
            st.setParam(0, double(keyOfPerson.value(l->parent)));
            st.setParam(1, double(plan.persons[l->child].matchKey));
            st.execute();
        }
        if (o.progress && !o.progress(n, n))
            throw Cancelled{};
        tr.commit();
    } catch (const Cancelled&) {
        tr.rollback();
        draws.giveBack();
        // A cancel returns a result with cancelled set and every count zero, since nothing stays
        // written.
        return EdevletWriteResult{true, 0, 0, 0, {}};
    } catch (...) {
        // A failure of the rollback itself is swallowed, so the original exception is the one
        // rethrown after the draws are given back.
        try {
            tr.rollback();
        } catch (...) {}
        draws.giveBack();
        throw;
    }
    result.added = n;
    return result;
}
