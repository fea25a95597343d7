// The first-degree and the second-degree/cousin list reports over the same list and the same
// relatives: each listed person's line and every relative's line under it read the same
// person columns and values in both.
#include "PersonDb.h"

#include "data/DataModule.h"
#include "data/Dataset.h"
#include "kinship/FirstDegreeReport.h"
#include "kinship/KinReport.h"
#include "reports/ReportLayout.h"

#include <QMap>

#include <functional>
#include <stdexcept>

#include <gtest/gtest.h>

namespace {

// Converts UTF-8 literals so names with Turkish letters compare correctly as QString.
QString u(const char* s) { return QString::fromUtf8(s); }

// One family; a person's relatives are the parents and the children, in key order.
const struct Member {
    // A father or mother must appear earlier in kFamily, since SetUp looks up keys of members
    // already added.
    const char* name;
    const char* gender;
    // A nullptr parent becomes an empty name that has no key, so keys.value gives 0 and no parent
    // is stored.
    const char* father;
    const char* mother;
    // Written into DOG_TAR as year-month-day.
    const char* born;  // as stored
    // The same date as the reports print it, day.month.year.
    const char* shown; // as printed
    const char* phone;
    const char* familyName;
    // Must follow the key order, because the relatives query sorts by BLKISIKODU.
    std::vector<const char*> relatives;
} kFamily[] = {
    {"Kemal", "0", nullptr, nullptr, "1920-05-11", "11.05.1920", "02161112233", "Kayalar", {"Ali", "Veli"}},
    {"Fatma", "1", nullptr, nullptr, "1925-12-01", "01.12.1925", "02161112234", "Kayalar", {"Ali", "Veli"}},
    {"Ali", "0", "Kemal", "Fatma", "1950-03-01", "01.03.1950", "05321234567", "Kayalar", {"Kemal", "Fatma", "Can"}},
    {"Ayşe", "1", nullptr, nullptr, "1952-07-30", "30.07.1952", "05329876543", "Demirler", {"Can"}},
    {"Can", "0", "Ali", "Ayşe", "1980-01-02", "02.01.1980", "05550001122", "Kayalar", {"Ali", "Ayşe"}},
    {"Veli", "0", "Kemal", "Fatma", "1955-10-09", "09.10.1955", "05441112233", "Kayalar", {"Kemal", "Fatma"}},
};

// Column titles of the relatives' sub-list. The first one marks where a title line's person
// columns begin.
const QStringList kPersonTitles = {u("Kişi Kodu"), u("Adı"), u("Soyadı"), u("Doğ.Tarihi"), u("Telefon")};

// One printed line. bold stays true only when every text on the line is bold.
struct Line {
    QStringList texts;
    bool bold = false;
};

// A report's texts line by line: the texts of one band printing share page and top.
std::vector<Line> linesOf(const rpt::ReportDocument& doc)
{
    std::vector<Line> lines;
    for (const rpt::DocPage& page : doc.pages) {
        // top restarts at -1 on each page, so the first text of a page starts a new line.
        double top = -1;
        for (const rpt::DocText& t : page.texts) {
            // A new line starts whenever a text's top differs from the previous text's by more
            // than 0.01. Texts of one band printing share a top, so they join one line.
            if (lines.empty() || qAbs(t.rect.top() - top) > 0.01)
                lines.push_back({{}, t.bold});
            top = t.rect.top();
            lines.back().texts << t.text;
            lines.back().bold = lines.back().bold && t.bold;
        }
    }
    return lines;
}

class KinListReports : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each member is inserted with its parents' keys. Birth date, phone and family name are
        // then set by UPDATE, because addPerson doesn't take them.
        for (const Member& m : kFamily) {
            const qint64 key =
                db.addPerson(u(m.name), u("Kaya"), u(m.gender), keys.value(u(m.father)), keys.value(u(m.mother)));
            keys.insert(u(m.name), key);
            codes << code(u(m.name));
            db.exec(u("UPDATE KISI SET DOG_TAR='%1', TEL1='%2', AILE_AD='%3' WHERE BLKISIKODU=%4")
                        .arg(u(m.born), u(m.phone), u(m.familyName))
                        .arg(key));
        }
        list.setSql(u("SELECT * FROM KISI WHERE BLKISIKODU>0 ORDER BY BLKISIKODU"));
        // Every move of the list reopens relatives for the new current person. The rows are that
        // person's children (as father or mother) plus the person's own father and mother, in key
        // order. The constant DURUM and DURUMU_C columns and the empty ANNE_ADI_2 supply fields
        // the reports read.
        list.afterScroll = [this](Dataset& ds) {
            const QString key = ds.text(u("BLKISIKODU"));
            relatives.close();
            relatives.setSql(u("SELECT R.*, 'Yakını' AS DURUM, 'Yakını' AS DURUMU_C, '' AS ANNE_ADI_2 FROM KISI R\n"
                               "WHERE R.BABA_KOD=%1 OR R.ANNE_KOD=%1\n"
                               "OR R.BLKISIKODU=(SELECT BABA_KOD FROM KISI WHERE BLKISIKODU=%1)\n"
                               "OR R.BLKISIKODU=(SELECT ANNE_KOD FROM KISI WHERE BLKISIKODU=%1)\n"
                               "ORDER BY R.BLKISIKODU")
                                 .arg(key));
            relatives.open();
        };
        list.open();
    }

    // The person code as the reports print it: a key of 3 gives "T3". Any text found in codes is
    // taken as a listed person.
    QString code(const QString& name) const { return u("T%1").arg(keys.value(name)); }
    const Member& member(const QString& name) const
    {
        for (const Member& m : kFamily)
            if (u(m.name) == name)
                return m;
        // Throws for a name missing from kFamily, so a typo in a relatives list fails the test
        // instead of comparing against nothing.
        throw std::runtime_error("not in the family");
    }

    // Per listed person's code: its own line, then for its relatives the sub-list's column
    // titles and each relative's line, each from the person code on, five columns long.
    QMap<QString, QStringList> bodies(const rpt::ReportDocument& doc) const
    {
        QMap<QString, QStringList> out;
        QString person;
        for (const Line& line : linesOf(doc)) {
            // A bold line whose first text is a known code starts a new person. Other bold lines,
            // such as band headers, are skipped, as is everything before the first person.
            const bool listed = line.bold && !line.texts.isEmpty() && codes.contains(line.texts.first());
            if (listed)
                person = line.texts.first();
            if (person.isEmpty() || (line.bold && !listed))
                continue;
            // The columns start at the first text that is either the "Kişi Kodu" title or a code.
            // This drops any leading label texts.
            int from = -1;
            for (int i = 0; i < line.texts.size() && from < 0; ++i)
                if (line.texts[i] == kPersonTitles.first() || codes.contains(line.texts[i]))
                    from = i;
            if (from >= 0)
                out[person] << line.texts.mid(from, listed ? 6 : 5).join(u("|"));
        }
        return out;
    }

    PersonDb db;
    QMap<QString, qint64> keys;
    QStringList codes;
    Dataset list{db.module().DB_KUSAK, db.module().TR_KUSAK};
    Dataset relatives{db.module().DB_KUSAK, db.module().TR_KUSAK};
    Dataset unused{db.module().DB_KUSAK, db.module().TR_KUSAK}; // closed: no parents' or siblings' part
};

TEST_F(KinListReports, BothListTheSamePersonColumnsForEveryPerson)
{
    // Akr1ListReport gets two closed datasets for its parents' and siblings' parts, leaving only
    // the relatives part to print. KinListReport gets a title and a heading for its relation
    // column.
    const struct {
        const char* report;
        std::function<rpt::Report()> make;
    } reports[] = {
        {"first degree", [this] { return Akr1ListReport(list, unused, unused, relatives); }},
        {"second degree", [this] { return KinListReport(list, relatives, u("Akraba Listesi"), u("Yakınlık")); }},
    };
    std::vector<QMap<QString, QStringList>> found;
    for (const auto& r : reports) {
        SCOPED_TRACE(r.report);
        const QMap<QString, QStringList> body = bodies(rpt::layoutReport(r.make()));
        for (const Member& m : kFamily) {
            SCOPED_TRACE(m.name);
            // Expected body per person: its six-column line, the title line, then one five-column
            // line per relative in m.relatives order.
            QStringList expected = {
                QStringList({code(u(m.name)), u(m.name), u("Kaya"), u(m.familyName), u(m.shown), u(m.phone)})
                    .join(u("|")),
                kPersonTitles.join(u("|"))};
            for (const char* relative : m.relatives) {
                const Member& rm = member(u(relative));
                expected
                    << QStringList({code(u(rm.name)), u(rm.name), u("Kaya"), u(rm.shown), u(rm.phone)}).join(u("|"));
            }
            EXPECT_EQ(body.value(code(u(m.name))), expected);
        }
        // Exactly one entry per member, so no line was filed under a stray code.
        EXPECT_EQ(body.size(), int(std::size(kFamily)));
        found.push_back(body);
    }
    // Both reports must yield identical bodies, person by person.
    EXPECT_EQ(found[0], found[1]);
    EXPECT_EQ(list.recNo(), 0) << "the list is back on its row";
}

} // namespace
