// The e-Devlet ancestry report without the database: name folding and Turkish case, relation
// chains, dates, the copied-text form, and the plan (persons, links, made-up persons, matches).
#include "family/edevlet/EdevletPlan.h"
#include "family/names/NameFolding.h"
#include "family/names/TurkishCase.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

// Source literals hold Turkish letters in UTF-8, so they are decoded as such.
QString u(const char* s) { return QString::fromUtf8(s); }

QString fixtureText(const char* name)
{
    QFile f(qEnvironmentVariable("TAVRION_SOURCE_DIR") + u("/tests/fixtures/edevlet/") + u(name));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

const char* kHeader = "Sıra\tC\tYakınlık Derecesi\tAdı\tSoyadı\tBaba Adı\tAna Adı\tDoğum Yeri ve Tarihi\t"
                      "İl-İlçe-Mahalle/Köy\tCilt-Hane-Birey Sıra No\tMedeni Hali\tDurumu\n";

// A report from short rows: "n|C|chain|AD|SOYAD|BABA|ANA|YER dd/mm/yyyy" (register columns fixed).
EdevletReport report(const QStringList& rows)
{
    QString text = u(kHeader);
    for (const QString& r : rows) {
        QStringList c = r.split(QLatin1Char('|'));
        // The short row's last field is split at its first space. The place comes before it, and
        // the date after it on a second line of the same cell.
        const QString place = c.value(7).section(QLatin1Char(' '), 0, 0);
        const QString date = c.value(7).section(QLatin1Char(' '), 1);
        // Fields 0 to 6 must all be present, since c[...] does not tolerate short rows the way
        // c.value(7) does.
        text += QStringList{c[0],
                            c[1],
                            c[2],
                            c[3],
                            c[4],
                            c[5],
                            c[6],
                            place + u("\n") + date,
                            u("Rize/Merkez/TAŞKÖPRÜ KÖYÜ"),
                            u("1-19-") + c[0],
                            u("Evli"),
                            u("Sağ")}
                    .join(QLatin1Char('\t'))
                + u("\n");
    }
    return ParseEdevletText(text);
}

const EdevletPerson* byId(const EdevletPlan& plan, const QString& id)
{
    // The pointer points into plan.persons and stays valid only while that plan exists.
    for (const EdevletPerson& p : plan.persons)
        if (p.id == id)
            return &p;
    return nullptr;
}

int indexOf(const EdevletPlan& plan, const QString& id)
{
    // Links refer to persons by this index, not by id.
    for (int i = 0; i < plan.persons.size(); ++i)
        if (plan.persons[i].id == id)
            return i;
    return -1;
}

// "father"/"mother" id of the person, "" when not linked.
QString parentOf(const EdevletPlan& plan, const QString& id, bool father)
{
    // An unknown id gives -1, which matches no link, so the result is empty.
    const int i = indexOf(plan, id);
    for (const EdevletLink& l : plan.links)
        if (l.child == i && l.father == father)
            return plan.persons[l.parent].id;
    return QString();
}

bool hasProblem(const EdevletPlan& plan, const QString& part)
{
    // A problem counts if `part` appears anywhere in its text.
    for (const QString& p : plan.problems)
        if (p.contains(part))
            return true;
    return false;
}

} // namespace

TEST(EdevletText, FoldingAndTitleCase)
{
    const std::pair<const char*, const char*> folds[] = {
        {"ŞÜKRÜ IŞIK", "sukruisik"}, {"Şükrü  Işık ", "sukruisik"}, {"İHSAN", "ihsan"},
        {"Âdem-Ali", "ademali"},     {"ÇAĞRI ÖZGÜR", "cagriozgur"}, {"Hüsnü\tFikrî", "husnufikri"},
    };
    for (const auto& [in, out] : folds)
        EXPECT_EQ(FoldTurkishName(u(in)), u(out)) << in;
    const std::pair<const char*, const char*> titles[] = {
        {"ŞÜKRÜ IŞIK", "Şükrü Işık"},
        {"İHSAN İLHAN", "İhsan İlhan"},
        {"Trabzon/Of/ÇAYIRBAĞI KÖYÜ", "Trabzon/Of/Çayırbağı Köyü"},
        {"AYŞE-NUR", "Ayşe-Nur"},
    };
    for (const auto& [in, out] : titles)
        EXPECT_EQ(TurkishTitleCase(u(in)), u(out)) << in;
}

TEST(EdevletText, RelationChainsAndDates)
{
    using S = KinStep;
    // Chains are read regardless of case and extra spaces. Kendisi is the empty chain, and each
    // possessive word is one step from the person outward.
    const std::pair<const char*, QList<KinStep>> chains[] = {
        {"Kendisi", {}},
        {"Babası", {S::Father}},
        {"Annesinin Babasının Annesi", {S::Mother, S::Father, S::Mother}},
        {"Oğlunun Kızı", {S::Son, S::Daughter}},
        {"BABASININ  BABASININ BABASININ BABASININ ANNESİ", {S::Father, S::Father, S::Father, S::Father, S::Mother}},
    };
    for (const auto& [text, steps] : chains) {
        const KinChain c = ParseKinChain(u(text));
        EXPECT_TRUE(c.ok) << text;
        EXPECT_EQ(c.steps, steps) << text;
    }
    // A word outside the known steps fails the chain and is reported as the unknown word.
    const KinChain bad = ParseKinChain(u("Babasının Eşi"));
    EXPECT_FALSE(bad.ok);
    EXPECT_EQ(bad.unknownWord, u("Eşi"));
    // KinChainText turns steps back into words, with every step but the last in its possessive
    // form.
    EXPECT_EQ(KinChainText({S::Mother, S::Father}), u("Annesinin Babası"));

    QString remark;
    // The remark is cleared on a full valid date. A day or month of 00 gives an invalid date, with
    // the known part in the remark.
    EXPECT_EQ(EdevletDate(u("14/06/1975"), &remark), QDate(1975, 6, 14));
    EXPECT_TRUE(remark.isEmpty());
    EXPECT_FALSE(EdevletDate(u("00/00/1890"), &remark).isValid());
    EXPECT_EQ(remark, u("yalnızca yıl: 1890"));
    EXPECT_FALSE(EdevletDate(u("00/05/1890"), &remark).isValid());
    EXPECT_EQ(remark, u("yalnızca ay ve yıl: 05/1890"));
    // A date that cannot exist, such as 31 February, is also invalid. Its remark begins with
    // geçersiz.
    EXPECT_FALSE(EdevletDate(u("31/02/1900"), &remark).isValid());
    EXPECT_TRUE(remark.startsWith(u("geçersiz"))) << remark.toStdString();
}

TEST(EdevletPlanTest, InventedFamilyFromCopiedText)
{
    // The 14 rows in the fixture become persons r1 to r14 in row order.
    const EdevletReport r = ParseEdevletText(fixtureText("soy-kenan.txt"));
    ASSERT_EQ(r.rows.size(), 14) << r.problems.join(u("\n")).toStdString();
    const EdevletRow& kendisi = r.rows[0];
    EXPECT_EQ(kendisi.dogumYeri, u("TRABZON"));
    EXPECT_EQ(kendisi.dogumTarihi, u("14/06/1975"));
    EXPECT_EQ(kendisi.kayitYeri, u("Trabzon/Of/ÇAYIRBAĞI KÖYÜ"));
    EXPECT_EQ(r.rows[1].olumTarihi, u("11/09/2010"));
    EXPECT_EQ(r.rows[4].durum, u("Ölüm"));
    EXPECT_TRUE(r.rows[4].olumTarihi.isEmpty());

    const EdevletPlan plan = PlanEdevletImport(r, {}, {});
    const EdevletPerson* k = byId(plan, u("r1"));
    ASSERT_TRUE(k);
    EXPECT_EQ(k->ad, u("Kenan"));
    EXPECT_EQ(k->soyad, u("Işık"));
    EXPECT_EQ(k->cinsiyet, u("0"));
    EXPECT_EQ(k->dogTar, QDate(1975, 6, 14));
    // The cilt-hane-sıra number goes to ozelKod1, and the register place and number start the
    // note.
    EXPECT_EQ(k->ozelKod1, u("12-45-3"));
    EXPECT_TRUE(k->kNot.startsWith(u("Nüfus kaydı: Trabzon/Of/ÇAYIRBAĞI KÖYÜ, cilt-hane-sıra 12-45-3")));
    // Ancestors through up to five steps; the surnameless keep their first names.
    EXPECT_EQ(parentOf(plan, u("r1"), true), u("r2"));
    EXPECT_EQ(parentOf(plan, u("r1"), false), u("r3"));
    EXPECT_EQ(parentOf(plan, u("r4"), true), u("r7"));
    EXPECT_EQ(byId(plan, u("r7"))->soyad, QString());
    EXPECT_EQ(byId(plan, u("r7"))->ad, u("Mustafa"));
    EXPECT_TRUE(byId(plan, u("r7"))->kNot.contains(u("Doğum tarihi: yalnızca yıl: 1890")));
    EXPECT_TRUE(hasProblem(plan, u("Sıra 7: doğum tarihi yalnızca yıl: 1890")));
    // "Ölüm" without a date: no day, said in the remark.
    EXPECT_FALSE(byId(plan, u("r5"))->olTar.isValid());
    EXPECT_TRUE(byId(plan, u("r5"))->kNot.contains(u("ölüm tarihi belgede yok")));
    EXPECT_EQ(byId(plan, u("r2"))->olTar, QDate(2010, 9, 11));
    // Missing middles, from the child's Baba Adı.
    const QString hasan = parentOf(plan, u("r6"), true);
    ASSERT_FALSE(hasan.isEmpty());
    EXPECT_EQ(byId(plan, hasan)->origin, EdevletOrigin::MissingMiddle);
    EXPECT_EQ(byId(plan, hasan)->ad, u("Hasan"));
    EXPECT_EQ(byId(plan, hasan)->soyad, u("Korkmaz"));
    EXPECT_EQ(parentOf(plan, hasan, true), u("r9"));
    const QString ali = parentOf(plan, u("r7"), true);
    EXPECT_EQ(byId(plan, ali)->ad, u("Ali"));
    EXPECT_EQ(parentOf(plan, ali, false), u("r10"));
    // Descendants: Kenan is their father, the one mother made once from Ana Adı.
    EXPECT_EQ(parentOf(plan, u("r11"), true), u("r1"));
    // Descendants take the person as their father. Their mother is made once from Ana Adı and
    // shared, so r11 and r12 both point to Sevgi.
    const QString sevgi = parentOf(plan, u("r11"), false);
    EXPECT_EQ(byId(plan, sevgi)->origin, EdevletOrigin::OtherParent);
    EXPECT_EQ(byId(plan, sevgi)->ad, u("Sevgi"));
    EXPECT_EQ(byId(plan, sevgi)->cinsiyet, u("1"));
    EXPECT_EQ(parentOf(plan, u("r12"), false), sevgi);
    EXPECT_EQ(parentOf(plan, u("r13"), false), u("r12"));
    EXPECT_EQ(byId(plan, parentOf(plan, u("r13"), true))->ad, u("Burak"));
    EXPECT_EQ(byId(plan, u("r11"))->mHal, u("Bekar"));
    EXPECT_EQ(plan.summary(), u("18 kişi eklendi, 0 kişi eşleşti, 19 ebeveyn bağı kuruldu"));

    // Capitals kept when asked; the other parents left out when unticked.
    EdevletPlanOptions o;
    o.keepCapitals = true;
    o.unticked = {sevgi};
    // Unticking Sevgi keeps her in the plan but marks her as not included. It drops her two links
    // (to r11 and r12), so the counts fall from 18 to 17 persons and from 19 to 17 links.
    const EdevletPlan kept = PlanEdevletImport(r, {}, o);
    EXPECT_EQ(byId(kept, u("r1"))->ad, u("KENAN"));
    EXPECT_EQ(byId(kept, u("r2"))->soyad, u("IŞIK"));
    EXPECT_FALSE(byId(kept, sevgi)->included);
    EXPECT_EQ(kept.summary(), u("17 kişi eklendi, 0 kişi eşleşti, 17 ebeveyn bağı kuruldu"));
}

TEST(EdevletPlanTest, ProblemsAreShownNotHidden)
{
    // Row 1 says its father is HÜSEYİN, but the father row is HASAN. Row 3's Eşi is not a known
    // step. Rows 6 and 7 each need a son of the person's son, chosen by Baba Adı.
    const EdevletPlan plan = PlanEdevletImport(report({
                                                   u("1|E|Kendisi|ALİ|KAYA|HÜSEYİN|ELİF|RİZE 01/01/1970"),
                                                   u("2|E|Babası|HASAN|KAYA|VELİ|NAZLI|RİZE 01/01/1940"),
                                                   u("3|K|Eşi|AYŞE|KAYA|OSMAN|ZEHRA|RİZE 01/01/1972"),
                                                   u("4|E|Oğlu|CAN|KAYA|ALİ|AYŞE|RİZE 01/01/1995"),
                                                   u("5|E|Oğlu|CEM|KAYA|ALİ|AYŞE|RİZE 01/01/1997"),
                                                   u("6|K|Oğlunun Kızı|SU|KAYA|CEM|DENİZ|RİZE 01/01/2020"),
                                                   u("7|K|Oğlunun Kızı|ECE|KAYA|MERT|IRMAK|RİZE 01/01/2021"),
                                               }),
                                               {}, {});
    // Baba Adı that disagrees with the linked father's name.
    EXPECT_TRUE(hasProblem(plan, u("Baba Adı \"HÜSEYİN\", bağlanan babanın adı \"Hasan\"")))
        << plan.problems.join(u("\n")).toStdString();
    // An unknown word: a line, and the person without links.
    EXPECT_TRUE(hasProblem(plan, u("Sıra 3: yakınlık \"Eşi\" anlaşılamadı")));
    // A row whose chain cannot be read gets no links at all.
    EXPECT_TRUE(parentOf(plan, u("r3"), true).isEmpty());
    // Of two sons, the granddaughter's father is the one of her Baba Adı; a son the report
    // does not list is made from it.
    EXPECT_EQ(parentOf(plan, u("r6"), true), u("r5"));
    // No son is named MERT, so one is made with that name and linked to the person, r1.
    const QString mert = parentOf(plan, u("r7"), true);
    EXPECT_EQ(byId(plan, mert)->origin, EdevletOrigin::MissingMiddle);
    EXPECT_EQ(byId(plan, mert)->ad, u("Mert"));
    EXPECT_EQ(parentOf(plan, mert, true), u("r1"));
}

TEST(EdevletPlanTest, MatchesExistingPersons)
{
    const EdevletReport r = report({
        u("1|E|Kendisi|ALİ|KAYA|HASAN|ELİF|RİZE 01/01/1970"),
        u("2|E|Babası|HASAN|KAYA|VELİ|NAZLI|RİZE 01/01/1940"),
        u("3|K|Annesi|ELİF|KAYA|OSMAN|ZEHRA|RİZE 05/05/1945"),
        u("4|E|Oğlu|CAN|KAYA|ALİ|AYŞE|RİZE 01/01/1995"),
    });
    QList<EdevletExisting> db;
    // 10: Ali by name, surname and birth day (spelled otherwise); 11: Elif by register, code
    // and name (no birth day there); 12: Can, whose mother 13 is in the database already.
    db << EdevletExisting{10, u("ali"), u("KAYA"), QDate(1970, 1, 1), QString(), QString(), 0, 0};
    // Person 11 has no birth date. The match on Elif relies on the register number, the note and
    // the name.
    db << EdevletExisting{11,          u("Elif"),
                          u("Kaya"),   QDate(),
                          u("1-19-3"), u("Nüfus kaydı: Rize/Merkez/TAŞKÖPRÜ KÖYÜ, cilt-hane-sıra 1-19-3"),
                          0,           0};
    // The last two fields are the father and mother keys already in the database: 10 (Ali) and 13
    // (Ayşe).
    db << EdevletExisting{12, u("Can"), u("Kaya"), QDate(1995, 1, 1), QString(), QString(), 10, 13};
    db << EdevletExisting{13, u("Ayşe"), u("Demir"), QDate(), QString(), QString(), 0, 0};
    // Same name, another day: no match.
    db << EdevletExisting{14, u("Hasan"), u("Kaya"), QDate(1941, 1, 1), QString(), QString(), 0, 0};
    const EdevletPlan plan = PlanEdevletImport(r, db, {});
    EXPECT_EQ(byId(plan, u("r1"))->matchKey, 10);
    EXPECT_EQ(byId(plan, u("r1"))->matchReason, u("ad, soyad ve doğum tarihi aynı"));
    EXPECT_EQ(byId(plan, u("r3"))->matchKey, 11);
    EXPECT_EQ(byId(plan, u("r3"))->matchReason, u("nüfus kaydı, cilt-hane-sıra ve ad aynı"));
    EXPECT_EQ(byId(plan, u("r2"))->matchKey, 0);
    // Person 14 shares the name but not the birth day, so it is offered as a candidate rather than
    // matched.
    EXPECT_TRUE(byId(plan, u("r2"))->candidates.contains(14));
    EXPECT_EQ(byId(plan, u("r4"))->matchKey, 12);
    // Can's mother made from Ana Adı is the one he already has.
    const EdevletPerson* ayse = byId(plan, parentOf(plan, u("r4"), false));
    // Can is matched to 12, so his mother from Ana Adı is matched through his existing mother key,
    // 13.
    EXPECT_EQ(ayse->matchKey, 13);
    EXPECT_TRUE(ayse->matchReason.contains(u("annesi")));
    // Links: Ali gets his father (new) and mother (matched); Can's are there already.
    EXPECT_EQ(plan.summary(), u("1 kişi eklendi, 4 kişi eşleşti, 2 ebeveyn bağı kuruldu"));

    // A match changed by hand: Ali as a new person, Hasan as person 14.
    EdevletPlanOptions o;
    // matchChoice maps an id to a key. 0 forces a new person, and any other key is taken with the
    // reason elle seçildi.
    o.matchChoice = {{u("r1"), 0}, {u("r2"), 14}};
    const EdevletPlan chosen = PlanEdevletImport(r, db, o);
    EXPECT_EQ(byId(chosen, u("r1"))->matchKey, 0);
    EXPECT_EQ(byId(chosen, u("r2"))->matchKey, 14);
    EXPECT_EQ(byId(chosen, u("r2"))->matchReason, u("elle seçildi"));
}

TEST(EdevletPlanTest, NoHeaderIsRefused)
{
    // Text whose header row is not the expected one is refused with EdevletReadError rather than
    // parsed as rows.
    EXPECT_THROW(ParseEdevletText(u("Merhaba\tdünya\n1\t2\n")), EdevletReadError);
}
