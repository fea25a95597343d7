// The data of the shared family page: which persons a selection takes, who counts as living and
// how much of them is shown, which remarks go in, the relationship sentence each person gets, and
// the JSON made safe to sit inside the page's script element.
#include "family/share/ShareData.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <QSet>

#include <gtest/gtest.h>

#include <algorithm>

#include <cmath>

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

const QDate kToday(2026, 12, 13);

SharePerson person(qint64 key, const char* ad, const char* sex, QDate born, QDate died = {}, qint64 father = 0,
                   qint64 mother = 0)
{
    SharePerson p;
    p.key = key;
    p.ad = u(ad);
    p.soyad = u("Kaya");
    p.cinsiyet = u(sex);
    p.dogTar = born;
    p.olTar = died;
    p.baba = father;
    p.anne = mother;
    return p;
}

// Hüseyin (1) and Hatice (2) have Mehmet (3) and Elif (8); Mehmet married Ayşe (4), their son
// Ali (5, living) is Zeynep's (6, living) father. Kemal (7) belongs to nobody.
ShareFamily family()
{
    ShareFamily f;
    f.persons = {
        person(1, "Hüseyin", "0", QDate(1900, 1, 1), QDate(1970, 1, 1)),
        person(2, "Hatice", "1", QDate(1905, 1, 1), QDate(1980, 1, 1)),
        person(3, "Mehmet", "0", QDate(1930, 5, 1), QDate(2000, 1, 1), 1, 2),
        person(4, "Ayşe", "1", QDate(1935, 1, 1)),
        person(5, "Ali", "0", QDate(1960, 1, 1), {}, 3, 4),
        person(6, "Zeynep", "1", QDate(1990, 1, 1), {}, 5),
        person(7, "Kemal", "0", {}),
        person(8, "Elif", "1", QDate(1932, 1, 1), {}, 1, 2),
    };
    f.persons[3].soyad = u("Yılmaz");
    f.persons[4].kNot = u("Kişisel not");
    f.persons[4].eNot = u("Okul notu");
    f.persons[2].sNot = u("Sağlık notu");
    ShareMarriage parents;
    parents.husband = 1;
    parents.wife = 2;
    parents.evTar = QDate(1925, 6, 1);
    parents.yer = u("Rize");
    parents.note = u("Düğün notu");
    ShareMarriage second;
    second.husband = 3;
    second.wife = 4;
    f.marriages = {parents, second};
    return f;
}

QJsonObject build(const ShareFamily& f, const ShareOptions& o)
{
    return QJsonDocument::fromJson(BuildShareJson(f, o, kToday)).object();
}

// The page's persons by key.
QHash<qint64, QJsonObject> byKey(const QJsonObject& root)
{
    QHash<qint64, QJsonObject> out;
    for (const QJsonValue& v : root.value(u("p")).toArray())
        out.insert(qint64(v.toObject().value(u("k")).toDouble()), v.toObject());
    return out;
}

TEST(ShareSelection, TakesThePersonsAsked)
{
    const struct {
        ShareSelection selection;
        qint64 center;
        int generations;
        QList<qint64> keys;
        QList<qint64> expected;
    } cases[] = {
        {ShareSelection::All, 0, 0, {}, {1, 2, 3, 4, 5, 6, 7, 8}},
        {ShareSelection::Keys, 0, 0, {7, 1}, {1, 7}},
        // A descendant's wife comes with him; the first generation stops at the children.
        {ShareSelection::Descendants, 3, 1, {}, {3, 4, 5}},
        {ShareSelection::Descendants, 3, 0, {}, {3, 4, 5, 6}},
        {ShareSelection::Descendants, 1, 1, {}, {1, 2, 3, 4, 8}},
        {ShareSelection::Ancestors, 5, 1, {}, {3, 4, 5}},
        {ShareSelection::Ancestors, 6, 0, {}, {1, 2, 3, 4, 5, 6}},
        {ShareSelection::Both, 3, 1, {}, {1, 2, 3, 4, 5}},
    };
    for (const auto& c : cases) {
        ShareOptions o;
        o.selection = c.selection;
        o.center = c.center;
        o.generations = c.generations;
        o.keys = c.keys;
        EXPECT_EQ(ShareSelectedKeys(family(), o), c.expected) << int(c.selection) << " " << c.center;
    }
    ShareOptions unknown;
    unknown.selection = ShareSelection::Keys;
    unknown.keys = {1, 99};
    EXPECT_THROW(ShareSelectedKeys(family(), unknown), ShareError);
    ShareOptions noCenter;
    noCenter.selection = ShareSelection::Descendants;
    EXPECT_THROW(ShareSelectedKeys(family(), noCenter), ShareError);
    ShareOptions badCenter;
    badCenter.center = 42;
    EXPECT_THROW(BuildShareJson(family(), badCenter, kToday), ShareError);
}

TEST(ShareLiving, NoDeathDateAndBornLessThanTheYearsAgo)
{
    const struct {
        QDate born, died;
        int years;
        bool deceased;
        bool living;
    } cases[] = {
        {QDate(1960, 1, 1), {}, 100, false, true},
        {QDate(1926, 12, 14), {}, 100, false, true},
        {QDate(1926, 12, 13), {}, 100, false, false},
        {QDate(1960, 1, 1), QDate(2020, 1, 1), 100, false, false},
        {QDate(), {}, 100, false, false},
        {QDate(1960, 1, 1), {}, 100, true, false},
        {QDate(1960, 1, 1), {}, 50, false, false},
    };
    for (const auto& c : cases) {
        const SharePerson p = person(9, "X", "0", c.born, c.died);
        ShareOptions o;
        o.livingYears = c.years;
        if (c.deceased)
            o.deceased.insert(9);
        EXPECT_EQ(ShareIsLiving(p, o, kToday), c.living) << c.born.toString().toStdString() << " " << c.years;
    }
}

TEST(ShareLiving, ShownInFullInPartOrNotAtAll)
{
    ShareOptions o;
    o.center = 3;
    o.remarks = RemarkPersonal | RemarkEducation;
    o.living = ShareLiving::Show;
    auto full = byKey(build(family(), o));
    EXPECT_EQ(full[5].value(u("n")).toString(), u("Ali Kaya"));
    EXPECT_EQ(full[5].value(u("b")).toString(), u("01.01.1960"));
    EXPECT_FALSE(full[5].contains(u("lv")));
    EXPECT_EQ(full[5].value(u("rel")).toString().toStdString(), "Ali Kaya, Mehmet Kaya'nın oğludur.");

    o.living = ShareLiving::Initials;
    ShareFamily withPhotos = family();
    withPhotos.photos = {{1, u("data:image/jpeg;base64,AAAA")}, {5, u("data:image/jpeg;base64,BBBB")}};
    auto part = byKey(build(withPhotos, o));
    EXPECT_EQ(part[1].value(u("ph")).toString(), u("data:image/jpeg;base64,AAAA"));
    ASSERT_EQ(part.size(), 8);
    EXPECT_EQ(part[5].value(u("n")).toString(), u("Ali K."));
    EXPECT_EQ(part[5].value(u("lv")).toInt(), 1);
    for (const char* hidden : {"b", "d", "bp", "r", "l", "ph"})
        EXPECT_FALSE(part[5].contains(u(hidden))) << hidden;
    // The sentence names the person as the page does.
    EXPECT_EQ(part[5].value(u("rel")).toString().toStdString(), "Ali K., Mehmet Kaya'nın oğludur.");
    EXPECT_EQ(part[6].value(u("rel")).toString().toStdString(), "Zeynep K., Mehmet Kaya'nın torunudur.");
    // Ayşe (born 1935) has no death date and is not yet a hundred: living too.
    EXPECT_EQ(part[4].value(u("n")).toString(), u("Ayşe Y."));

    o.living = ShareLiving::Hide;
    const QJsonObject root = build(family(), o);
    auto shown = byKey(root);
    EXPECT_EQ(shown.keys().size(), 4);
    for (qint64 gone : {4, 5, 6, 8})
        EXPECT_FALSE(shown.contains(gone)) << gone;
    // No link points at a person left out: every index is a place in the list.
    const int count = root.value(u("p")).toArray().size();
    for (const QJsonObject& p : shown) {
        for (const char* list : {"c", "sb"})
            for (const QJsonValue& v : p.value(u(list)).toArray())
                EXPECT_LT(v.toInt(), count);
        EXPECT_FALSE(p.contains(u("c")) && qint64(p.value(u("k")).toDouble()) == 3) << "Mehmet's son is hidden";
    }
    ShareOptions onlyLiving = o;
    onlyLiving.selection = ShareSelection::Keys;
    onlyLiving.keys = {5, 6};
    onlyLiving.center = 5;
    EXPECT_THROW(BuildShareJson(family(), onlyLiving, kToday), ShareError);
}

// The page searches the folded words the data brings, one entry for each person in the list's
// order: the name as shown, the nickname and the lineage; never what is kept back.
TEST(ShareSearchWords, FoldedFromWhatThePageShows)
{
    ShareFamily f = family();
    f.persons[2].lakap = u("Çakır");
    f.persons[2].aileAd = u("Kayalıoğulları");
    f.persons[4].lakap = u("Şimşek");
    const struct {
        ShareLiving living;
        qint64 key;
        QStringList found, notFound;
    } cases[] = {
        {ShareLiving::Show, 3, {"mehmet", "kaya", "cakir", "kayaliogullari"}, {" ", "ç"}},
        {ShareLiving::Show, 5, {"alikaya", "simsek"}, {}},
        {ShareLiving::Initials, 5, {"alik"}, {"kaya", "simsek"}},
        {ShareLiving::Initials, 4, {"ayse", "aysey"}, {"yilmaz"}},
        {ShareLiving::Initials, 1, {"huseyinkaya"}, {}},
    };
    for (const auto& c : cases) {
        ShareOptions o;
        o.living = c.living;
        const QJsonObject root = build(f, o);
        const QJsonArray people = root.value(u("p")).toArray(), words = root.value(u("q")).toArray();
        ASSERT_EQ(words.size(), people.size());
        QString entry;
        for (qsizetype i = 0; i < people.size(); ++i)
            if (qint64(people[i].toObject().value(u("k")).toDouble()) == c.key)
                entry = words[i].toString();
        for (const QString& w : c.found)
            EXPECT_TRUE(entry.contains(w)) << c.key << " " << w.toStdString() << " in " << entry.toStdString();
        for (const QString& w : c.notFound)
            EXPECT_FALSE(entry.contains(w)) << c.key << " " << w.toStdString() << " in " << entry.toStdString();
    }
}

TEST(ShareRemarks, OnlyTheKindsChosen)
{
    const struct {
        int remarks;
        QStringList personal; // the remark titles Ali's page gets
        bool weddingNote;
    } cases[] = {
        {0, {}, false},
        {RemarkEducation, {u("Eğitim")}, false},
        {RemarkPersonal | RemarkEducation | RemarkHealth | RemarkTrade, {u("Açıklama"), u("Eğitim")}, false},
        {RemarkMarriage, {}, true},
    };
    for (const auto& c : cases) {
        ShareOptions o;
        o.living = ShareLiving::Show;
        o.remarks = c.remarks;
        auto p = byKey(build(family(), o));
        QStringList titles;
        for (const QJsonValue& r : p[5].value(u("r")).toArray())
            titles << r.toArray().at(0).toString();
        EXPECT_EQ(titles, c.personal) << c.remarks;
        const QJsonObject wedding = p[1].value(u("sp")).toArray().at(0).toObject();
        EXPECT_EQ(wedding.value(u("t")).toString(), u("01.06.1925"));
        EXPECT_EQ(wedding.value(u("y")).toString(), u("Rize"));
        EXPECT_EQ(wedding.contains(u("r")), c.weddingNote) << c.remarks;
        // Mehmet's health remark goes only with the health kind.
        EXPECT_EQ(p[3].contains(u("r")), bool(c.remarks & RemarkHealth)) << c.remarks;
    }
}

TEST(ShareRelations, EachPersonToTheCentre)
{
    ShareOptions o;
    o.center = 5;
    o.living = ShareLiving::Show;
    o.sharedBy = u("Ali");
    o.sharedAt = QDateTime(QDate(2026, 12, 1), QTime(10, 30));
    const QJsonObject root = build(family(), o);
    auto p = byKey(root);
    EXPECT_EQ(root.value(u("by")).toString(), u("Ali"));
    EXPECT_EQ(root.value(u("at")).toString(), u("01.12.2026 10:30"));
    EXPECT_EQ(root.value(u("p")).toArray().at(root.value(u("center")).toInt()).toObject().value(u("k")).toInt(), 5);
    EXPECT_FALSE(p[5].contains(u("rel")));
    EXPECT_EQ(p[3].value(u("rel")).toString().toStdString(), "Mehmet Kaya, Ali Kaya'nın babasıdır.");
    EXPECT_EQ(p[1].value(u("rel")).toString().toStdString(), "Hüseyin Kaya, Ali Kaya'nın baba tarafından dedesidir.");
    EXPECT_EQ(p[8].value(u("rel")).toString().toStdString(), "Elif Kaya, Ali Kaya'nın halasıdır.");
    EXPECT_EQ(p[7].value(u("rel")).toString().toStdString(), "Aralarında kayıtlı bir akrabalık bağı bulunamadı.");
    // Siblings through the parents, parents by place.
    const QJsonArray list = root.value(u("p")).toArray();
    EXPECT_EQ(list.at(p[8].value(u("sb")).toArray().at(0).toInt()).toObject().value(u("k")).toInt(), 3);
    EXPECT_EQ(list.at(p[5].value(u("m")).toInt()).toObject().value(u("k")).toInt(), 4);
}

// A large family's sentences are searched on several threads: each person must still get their
// own sentence, the same as when only a few are shared and one thread searches.
TEST(ShareRelations, LargeFamilySameAsFewShared)
{
    ShareFamily f;
    for (qint64 key = 1; key <= 2600; ++key) {
        // Each person's one parent is key / 2, a woman for odd keys and a man for even ones.
        const qint64 parent = key / 2;
        SharePerson p =
            person(key, key % 3 ? "Deniz" : "Umut", key % 2 ? "1" : "0", QDate(1700 + 10 * int(std::log2(key)), 1, 1),
                   QDate(1790 + 10 * int(std::log2(key)), 1, 1), parent % 2 ? 0 : parent, parent % 2 ? parent : 0);
        p.soyad = u("Soy") + QString::number(key);
        f.persons.push_back(p);
    }
    ShareOptions all;
    all.center = 700;
    all.living = ShareLiving::Show;
    const QHash<qint64, QJsonObject> large = byKey(build(f, all));
    ASSERT_EQ(large.size(), 2600);
    ShareOptions few = all;
    few.selection = ShareSelection::Keys;
    for (qint64 key = 1; key <= 2600; key += 37)
        few.keys << key;
    few.keys << 2600 << 1400 << 350 << 701;
    const QHash<qint64, QJsonObject> small = byKey(build(f, few));
    ASSERT_EQ(small.size(), few.keys.size());
    QSet<QString> distinct;
    for (auto it = small.begin(); it != small.end(); ++it) {
        const QString sentence = it.value().value(u("rel")).toString();
        EXPECT_EQ(large.value(it.key()).value(u("rel")).toString().toStdString(), sentence.toStdString()) << it.key();
        EXPECT_TRUE(sentence.startsWith(it.value().value(u("n")).toString())) << sentence.toStdString();
        distinct.insert(sentence);
    }
    EXPECT_GT(distinct.size(), few.keys.size() / 2);
}

// The work tells how far it is, always forward and short of the end, and stops when told to.
TEST(ShareRelations, ProgressRisesAndStopsTheWork)
{
    ShareFamily f;
    for (qint64 key = 1; key <= 3000; ++key) // a line of fathers and sons, enough for several threads
        f.persons.push_back(person(key, "Umut", "0", QDate(1700, 1, 1), QDate(1760, 1, 1), key - 1, 0));
    std::vector<int> seen;
    const QByteArray json = BuildShareJson(f, ShareOptions{}, kToday, [&seen](int percent) {
        seen.push_back(percent);
        return true;
    });
    EXPECT_FALSE(json.isEmpty());
    ASSERT_GT(seen.size(), 2u);
    EXPECT_EQ(seen.front(), 0);
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_LT(seen.back(), 100);

    int asked = 0;
    EXPECT_THROW(BuildShareJson(f, ShareOptions{}, kToday, [&asked](int) { return ++asked < 3; }), ShareCancelled);
    EXPECT_EQ(asked, 3); // nothing asked again once stopped
}

TEST(ShareJson, SafeInsideAScriptElement)
{
    ShareFamily f;
    f.persons = {person(1, "</script><script>alert('x')</script>", "0", {}),
                 person(2, "A&B \"tırnak\" \u2028 \u2029 👪 אברהם", "1", {})};
    const QByteArray raw = BuildShareJson(f, ShareOptions{}, kToday);
    const QByteArray safe = EscapeJsonForScript(raw);
    for (const char* bad : {"<", ">", "&", "\u2028", "\u2029"})
        EXPECT_FALSE(safe.contains(bad)) << bad;
    // Read back, the names are the same characters.
    auto p = byKey(QJsonDocument::fromJson(safe).object());
    EXPECT_EQ(p[1].value(u("n")).toString(), u("</script><script>alert('x')</script> Kaya"));
    EXPECT_EQ(p[2].value(u("n")).toString(), u("A&B \"tırnak\" \u2028 \u2029 👪 אברהם Kaya"));
}

} // namespace
