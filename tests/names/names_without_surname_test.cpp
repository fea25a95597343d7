// Persons missing a surname, a first name or both: wherever a screen, a search, a report or a
// diagram shows "Ad Soyad", the part a person has stays. One family, one table over every place.
#include "PersonDb.h"
#include "ModalDialogs.h"
#include "TestSupport.h"

#include "data/DataModule.h"
#include "diagrams/AncestorScreen.h"
#include "diagrams/BySpouseScreen.h"
#include "diagrams/DescendantScreen.h"
#include "family/names/PersonName.h"
#include "kinship/FirstDegreeScreen.h"
#include "kinship/GenerationsScreen.h"
#include "kinship/KinDiagramScreen.h"
#include "lists/PersonListScreen.h"
#include "persons/PersonSearchDialog.h"
#include "reports/PersonListReport.h"
#include "reports/ReportLayout.h"

#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>

#include <functional>

#include <gtest/gtest.h>

namespace {

// Turns the UTF-8 literals here into QString, so letters such as "ş" compare correctly.
QString u(const char* s) { return QString::fromUtf8(s); }

TEST(FullName, EitherPartAlone)
{
    // Null and empty parts are dropped and surrounding spaces trimmed (" Ali " gives "Ali"); only
    // when both parts are present are they joined with one space, and two missing parts give "".
    const struct {
        QVariant ad, soyad;
        const char* expected;
    } cases[] = {
        {u("Ali"), u("Kaya"), "Ali Kaya"}, {u("Ali"), QVariant(), "Ali"}, {QVariant(), u("Kaya"), "Kaya"},
        {QVariant(), QVariant(), ""},      {u(""), u("Kaya"), "Kaya"},    {u(" Ali "), u(""), "Ali"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FullName(c.ad, c.soyad), u(c.expected)) << c.expected;
}

//   (nameless) ── Ali ══ Kaya ── Ayşe, Can Demir
// "Ali" has no surname, "Kaya" no first name, their father neither; Ayşe none, Can both.
class NamesWithoutSurname : public ::testing::Test {
protected:
    void SetUp() override
    {
        keys["Dede"] = db.addPerson(QString(), QString(), u("0"));
        keys["Ali"] = db.addPerson(u("Ali"), QString(), u("0"), keys["Dede"]);
        keys["Kaya"] = db.addPerson(QString(), u("Kaya"), u("1"), 0, 0, keys["Ali"]);
        // Ali was added before Kaya existed, so his ES_KOD is set here to point back to her.
        db.exec(u("UPDATE KISI SET ES_KOD=%1 WHERE BLKISIKODU=%2").arg(keys["Kaya"]).arg(keys["Ali"]));
        // Ayşe and Can are both children of Ali and Kaya, so each appears among the other's
        // siblings.
        keys["Ayşe"] = db.addPerson(u("Ayşe"), QString(), u("1"), keys["Ali"], keys["Kaya"]);
        keys["Can"] = db.addPerson(u("Can"), u("Demir"), u("0"), keys["Ali"], keys["Kaya"]);
        // As the card saves an empty name: null, not an empty text.
        db.exec(u("UPDATE KISI SET AD=NULLIF(AD,''), SOYAD=NULLIF(SOYAD,'')"));
        // Called in SetUp, before the test body builds any screen.
        RegisterDiagramScreens();
    }

    // Every printed line that holds the person's code: its other texts, joined with "|".
    QStringList reportLines(const rpt::ReportDocument& doc, const char* person)
    {
        // The report prints a person's key as "T" followed by the number, and that text is how the
        // person's lines are found.
        const QString code = u("T%1").arg(keys[person]);
        QStringList lines;
        for (const rpt::DocPage& page : doc.pages)
            for (const rpt::DocText& t : page.texts)
                if (t.text == code) {
                    QStringList line;
                    for (const rpt::DocText& other : page.texts)
                        if (&other != &t && qAbs(other.rect.top() - t.rect.top()) < 0.01)
                            line << other.text;
                    // One entry per printed occurrence, so a person printed twice gives two lines.
                    lines << line.join(u("|"));
                }
        return lines;
    }
    template <typename Screen> void open(Screen& s, const char* person)
    {
        // The screen is sized and shown before Filter runs.
        s.resize(1000, 700);
        s.show();
        s.Filter();
        // The person must be in the screen's list. An ASSERT failing here ends only this helper,
        // not the calling test.
        ASSERT_TRUE(s.QLIST.locate(u("BLKISIKODU"), keys[person]));
    }
    // First caption line of the person's box in the screen's diagram.
    template <typename Screen> QString boxName(Screen& s, const char* person)
    {
        // The screen is switched to its horizontal tree tab before its diagram panel is read.
        s.listAndTreeTabs->setCurrentWidget(s.horizontalTreePage);
        if (!s.panel())
            return u("<no diagram>");
        for (const DiagramBox& b : s.panel()->layout().boxes())
            if (b.key == keys[person])
                return b.description.section(u("\r\n"), 0, 0);
        // A missing box gives a marker text, so the failure shows the case instead of stopping the
        // test.
        return u("<no box>");
    }
    QString rowText(Dataset& ds, const char* person, const char* field)
    {
        // An inactive dataset or a person not in it gives "<no row>", which no expected value
        // matches.
        if (!ds.active() || !ds.locate(u("BLKISIKODU"), keys[person]))
            return u("<no row>");
        return ds.text(u(field));
    }

    // Each test gets a fresh database, with the keys that addPerson returned, stored by first
    // name.
    PersonDb db;
    FakeDialogService dialogs;
    QHash<QString, qint64> keys;
};

TEST_F(NamesWithoutSurname, EveryPlaceKeepsThePartAPersonHas)
{
    PersonListScreen list;
    open(list, "Ayşe");
    PersonSearchDialog search;
    // Searching over all persons, so Can's row carries both parents' names.
    search.allPersonsRadio->setChecked(true);
    search.Search();
    FirstDegreeScreen firstDegree;
    open(firstDegree, "Can");
    const rpt::ReportDocument firstDegreeReport = rpt::layoutReport(firstDegree.listReport());
    DescendantScreen descendants;
    open(descendants, "Dede");
    AncestorScreen ancestors;
    open(ancestors, "Ayşe");
    BySpouseScreen bySpouse;
    open(bySpouse, "Ali");
    SecondDegreeScreen secondDegree;
    open(secondDegree, "Ayşe");
    CousinsScreen cousins;
    open(cousins, "Ayşe");
    GenerationsScreen generations;
    // The generations screen takes its person from the key typed into the edit box and builds on
    // Build.
    generations.personKeyEdit->setText(QString::number(keys["Ali"]));
    generations.Build();

    // The lambdas run only in the loop below, after every screen and report has been built.
    const struct Case {
        const char* where;
        std::function<QString()> shown;
        const char* expected;
    } cases[] = {
        {"list: mother", [&] { return rowText(list.QLIST, "Ayşe", "ANNE_AD"); }, "Kaya"},
        {"list: father", [&] { return rowText(list.QLIST, "Ayşe", "BABA_AD"); }, "Ali"},
        {"list: father with neither part", [&] { return rowText(list.QLIST, "Ali", "BABA_AD"); }, ""},
        {"list report: Ayşe's line",
         [&] { return reportLines(rpt::layoutReport(KisiListeReport(list.QLIST)), "Ayşe").join(u("\n")); },
         "Ayşe|Kaya|Ali"},
        {"search: mother", [&] { return rowText(search.Q_KisiARA, "Can", "ANNE_ADI"); }, "Kaya"},
        {"search: father", [&] { return rowText(search.Q_KisiARA, "Can", "BABA_ADI"); }, "Ali"},
        {"first degree: sibling's mother", [&] { return rowText(firstDegree.Q_Kardes, "Ayşe", "ANNE_ADI_2"); }, "Kaya"},
        {"first degree: sibling's father", [&] { return rowText(firstDegree.Q_Kardes, "Ayşe", "BABA_ADI_2"); }, "Ali"},
        // Among her parents' children twice, her own line, then among Can's siblings with the
        // mother's name last.
        {"first degree printout: Ayşe's lines", [&] { return reportLines(firstDegreeReport, "Ayşe").join(u("\n")); },
         "Ayşe|Öz\nAyşe|Öz\nAyşe\nAyşe|Kaya"},
        {"descendants: root without names", [&] { return boxName(descendants, "Dede"); }, ""},
        {"descendants: no surname", [&] { return boxName(descendants, "Ali"); }, "Ali"},
        {"descendants: grandchild", [&] { return boxName(descendants, "Ayşe"); }, "Ayşe"},
        {"descendants: both parts", [&] { return boxName(descendants, "Can"); }, "Can Demir"},
        {"ancestors: root", [&] { return boxName(ancestors, "Ayşe"); }, "Ayşe"},
        {"ancestors: father", [&] { return boxName(ancestors, "Ali"); }, "Ali"},
        {"ancestors: mother without a first name", [&] { return boxName(ancestors, "Kaya"); }, "Kaya"},
        {"by spouse: root", [&] { return boxName(bySpouse, "Ali"); }, "Ali"},
        {"by spouse: wife", [&] { return boxName(bySpouse, "Kaya"); }, "Kaya"},
        {"by spouse: child", [&] { return boxName(bySpouse, "Ayşe"); }, "Ayşe"},
        {"second degree: caption", [&] { return secondDegree.relativesCaption->text(); },
         "Ayşe İçin 2. Derece Akraba Listesi"},
        {"second degree: diagram root", [&] { return boxName(secondDegree, "Ayşe"); }, "Ayşe"},
        {"cousins: caption", [&] { return cousins.relativesCaption->text(); }, "Ayşe İçin Kuzen Listesi"},
        {"generations: children caption", [&] { return generations.childrenCaption->text(); }, "Ali İçin Çocuklar"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.shown(), u(c.expected)) << c.where;
}

} // namespace
