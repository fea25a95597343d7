/*
 * Builds a fixed three-generation family in a PersonDb before each test, and records each person's
 * key under a role name so tests can refer to people by role. build runs BuildKusak for a key text
 * against the module's DB_KUSAK connection and transaction. boxRoles and childRoles map its boxes
 * and its children statement back to roles. SetUp must add parents before their children, because
 * add looks up the parents' keys by role.
 */
#pragma once
// A small family on a real embedded database for the generations browser's tests.
#include "PersonDb.h"

#include "data/DataModule.h"
#include "family/search/KisiFilter.h"
#include "familydb/kinship/KusakTreeDb.h"
#include "fb/Firebird.h"

#include <QHash>

#include <gtest/gtest.h>

#include <map>

namespace kusak_test {

inline QString u(const char* s) { return QString::fromUtf8(s); }

//   ggf                                  father of gfP
//   gfP + gmP          gfM + gmM
//   father + mother                      subject, sister
//   subject + wife                       son, daughter
class KusakDb : public ::testing::Test {
protected:
    void SetUp() override
    {
        add("ggf", "Hüseyin", "0");
        add("gfP", "Mehmet", "0", "ggf");
        add("gmP", "Fatma", "1");
        add("gfM", "Osman", "0");
        add("gmM", "Şükriye", "1");
        add("father", "Ali", "0", "gfP", "gmP");
        add("mother", "Ayşe", "1", "gfM", "gmM");
        add("subject", "Can", "0", "father", "mother");
        add("sister", "Elif", "1", "father", "mother");
        add("wife", "Zeynep", "1");
        add("son", "Emre", "0", "subject", "wife");
        add("daughter", "İpek", "1", "subject", "wife");
    }

    void add(const QString& role, const char* ad, const char* gender, const QString& father = {},
             const QString& mother = {})
    {
        // An empty or unknown role gives key 0, so a missing parent is passed as 0.
        const qint64 k = db.addPerson(u(ad), u("Yıldız"), u(gender), keys.value(father), keys.value(mother));
        keys.insert(role, k);
        // Keyed by the decimal text of the key, the form compared in boxRoles and childRoles.
        roles.insert(QString::number(k), role);
    }
    // An unknown role yields "0".
    QString key(const QString& role) const { return QString::number(keys.value(role)); }

    KusakResult build(const QString& k)
    {
        return BuildKusak(k, KusakDatabaseLookup(db.module().DB_KUSAK, db.module().TR_KUSAK));
    }

    // Box number -> role of the person in it, for the boxes with a key.
    std::map<int, QString> boxRoles(const KusakResult& r) const
    {
        std::map<int, QString> m;
        for (const KusakBox& b : r.boxes)
            if (!b.empty())
                m[b.number] = roles.value(b.key, u("key ") + b.key);
        return m;
    }

    QStringList childRoles(const KusakResult& r)
    {
        QStringList found;
        // No children statement means no rows, and the database is not queried.
        if (r.childrenSql.isEmpty())
            return found;
        fb::Statement st(db.module().DB_KUSAK, db.module().TR_KUSAK);
        st.prepare(JoinStatement(r.childrenSql));
        st.execute();
        while (st.fetch())
            found << roles.value(QString::number(st.value(u("BLKISIKODU")).toLongLong()));
        // Sorted so the result does not depend on the engine's row order.
        found.sort();
        return found;
    }

    PersonDb db;
    QHash<QString, qint64> keys;
    QHash<QString, QString> roles;
};

} // namespace kusak_test
