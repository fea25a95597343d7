/*
 * Builds the fixed test family in a fresh PersonDb, one person per role name, with parents and
 * spouses given by role and turned into database keys as each person is added. The add helper
 * keeps four views in step: role to key, key to role, role to first name, and the men and women
 * sets, so tests can go from a search result's key back to a role. The unrelated roles are
 * recorded before they are added, and their rows are then changed by direct statements: a shared
 * group, a family name, a code and links stored as 0.
 */
#include "FamilyFixture.h"

#include "core/SqlText.h"

FamilyFixture::FamilyFixture()
{
    // These are the gender codes as the table stores them; add() files code "0" under men and any
    // other code under women.
    const QString m = QStringLiteral("0"), w = QStringLiteral("1");
    add("ggf", QStringLiteral("Osman"), m);
    add("gfP", QStringLiteral("Mehmet"), m, "ggf");
    add("gmP", QStringLiteral("Fatma"), w);
    add("gfM", QStringLiteral("Hasan"), m);
    add("gmM", QStringLiteral("Zeynep"), w);
    add("father", QStringLiteral("Ahmet"), m, "gfP", "gmP");
    add("mother", QStringLiteral("Emine"), w, "gfM", "gmM");
    add("wifeEs", QStringLiteral("Leyla"), w);
    add("subject", QStringLiteral("Ali"), m, "father", "mother", "wifeEs");
    add("partnerEs", QStringLiteral("Sevgi"), w, {}, {}, "subject");
    add("brother", QStringLiteral("Veli"), m, "father", "mother");
    add("sister", QStringLiteral("Ayşe"), w, "father", "mother");
    add("stepmother", QStringLiteral("Hatice"), w);
    add("halfBrother", QStringLiteral("Mustafa"), m, "father", "stepmother");
    add("stepfather", QStringLiteral("Hüseyin"), m);
    add("halfSister", QStringLiteral("Elif"), w, "stepfather", "mother");
    add("halfNiece", QStringLiteral("Sultan"), w, {}, "halfSister");
    add("brotherWife", QStringLiteral("Hacer"), w);
    add("nephew", QStringLiteral("Yusuf"), m, "brother", "brotherWife");
    add("nephewSister", QStringLiteral("Büşra"), w, "brother", "brotherWife");
    add("sisterHusband", QStringLiteral("Kadir"), m);
    add("niece", QStringLiteral("Meryem"), w, "sisterHusband", "sister");
    add("cmFather", QStringLiteral("Kemal"), m);
    add("cmMother", QStringLiteral("Nuriye"), w);
    add("childMother", QStringLiteral("Gül"), w, "cmFather", "cmMother");
    add("son", QStringLiteral("Murat"), m, "subject", "childMother");
    add("daughter", QStringLiteral("Esra"), w, "subject", "childMother");

    for (const char* r : {"ismailU", "ismailL", "cem", "irmakU", "irmakL", "aysel", "gunay"})
        m_unrelated.insert(QString::fromLatin1(r));
    add("ismailU", QStringLiteral("İsmail"), m);
    add("ismailL", QStringLiteral("ismail"), m);
    add("cem", QStringLiteral("Cem"), m);
    add("irmakU", QStringLiteral("Irmak"), w);
    add("irmakL", QStringLiteral("ırmak"), w);
    add("aysel", QStringLiteral("AYSEL"), w);
    add("gunay", QStringLiteral("Günay"), w);
    // The IN list holds exactly the unrelated persons' first names, and since first names are
    // unique, only their rows get the group.
    m_db.exec(
        QStringLiteral("UPDATE KISI SET GURUP=%1 WHERE AD IN ('İsmail','ismail','Cem','Irmak','ırmak','AYSEL','Günay')")
            .arg(QuotedStr(QStringLiteral("Komşu"))));
    m_db.exec(QStringLiteral("UPDATE KISI SET AILE_AD='Çelikler' WHERE AD='İsmail'"));
    // The doubled quote puts an apostrophe into the stored family name.
    m_db.exec(QStringLiteral("UPDATE KISI SET AILE_AD='Ak''ın', KISI_KOD='KOD-CEM' WHERE AD='Cem'"));
    // Links written as 0 mean "none", as older data has them.
    m_db.exec(QStringLiteral("UPDATE KISI SET BABA_KOD=0, ANNE_KOD=0, ES_KOD=0 WHERE AD IN ('Cem','Irmak')"));
}

// Every relative must be added before anyone who names it, because key() only knows roles already
// added; an empty role becomes key 0, which PersonDb writes as NULL.
qint64 FamilyFixture::add(const QString& role, const QString& ad, const QString& gender, const QString& father,
                          const QString& mother, const QString& spouse)
{
    const qint64 k = m_db.addPerson(ad, QStringLiteral("Kaya"), gender, father.isEmpty() ? 0 : key(father),
                                    mother.isEmpty() ? 0 : key(mother), spouse.isEmpty() ? 0 : key(spouse));
    m_keys.insert(role, k);
    m_roles.insert(k, role);
    m_names.insert(role, ad);
    (gender == QLatin1String("0") ? m_men : m_women).insert(role);
    return k;
}

qint64 FamilyFixture::key(const QString& role) const
{
    // In builds without assertions, an unknown role yields 0 here.
    Q_ASSERT(m_keys.contains(role));
    return m_keys.value(role);
}

QString FamilyFixture::role(qint64 key) const { return m_roles.value(key); }

QSet<QString> FamilyFixture::roles() const
{
    QSet<QString> all;
    for (auto it = m_keys.begin(); it != m_keys.end(); ++it)
        all.insert(it.key());
    return all;
}
