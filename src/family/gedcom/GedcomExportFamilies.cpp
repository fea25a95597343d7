// The export's families from the links, and the header and FAM records.
#include "family/gedcom/GedcomExportFamilies.h"

#include "core/ProgramIdentity.h"
#include "family/gedcom/GedcomDate.h"

#include <QDate>

#include <algorithm>

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

} // namespace

// Returns the FAM xref of the family person i is a child of, or 0 when neither parent is exported.
int GedcomExportFamilies::childFamilyOf(int i) const
{
    const std::pair<int, int>& f = childFamily[size_t(i)];
    return f.first == -2 ? 0 : couples.at(f).xref;
}

// Couples come from parent links, then marriage rows, then spouse links; an earlier source fixes a
// pair's husband and wife order, so later ones reach the same couple. Partners are indices into
// persons, negative when absent.
GedcomExportFamilies PlanGedcomFamilies(const std::vector<GedcomExportPerson>& persons,
                                        std::vector<GedcomMarriageRow> marriages, QStringList& warnings)
{
    GedcomExportFamilies plan;
    plan.index.reserve(qsizetype(persons.size()));
    for (size_t i = 0; i < persons.size(); ++i)
        plan.index.insert(persons[i].key, int(i));
    auto& couples = plan.couples;
    // Finds or makes the couple keyed by (husband, wife); writing the fields again is harmless
    // because they equal the key.
    auto couple = [&](int h, int w) -> GedcomExportCouple& {
        GedcomExportCouple& c = couples[{h, w}];
        c.husband = h;
        c.wife = w;
        return c;
    };
    // {-2,-2} marks a person with no exported parent; a single parent leaves the missing side's
    // negative index in the pair instead.
    plan.childFamily.assign(persons.size(), {-2, -2});
    for (size_t i = 0; i < persons.size(); ++i) {
        const int f = plan.indexOf(persons[i].father), m = plan.indexOf(persons[i].mother);
        if (f < 0 && m < 0)
            continue;
        couple(f, m).children.push_back(int(i));
        plan.childFamily[i] = {f, m};
    }
    for (GedcomMarriageRow& r : marriages) {
        const int h = plan.indexOf(r.husband), w = plan.indexOf(r.wife);
        if (h < 0 || w < 0)
            continue; // a partner outside the chosen persons, or no longer there
        GedcomExportCouple& c = couple(h, w);
        // Only a pair's first row is kept; each later one is dropped with a warning naming both
        // keys.
        if (c.hasRow) {
            warnings << u("%1 ve %2 anahtarlı çiftin ikinci evlilik satırı yazılmadı.")
                            .arg(persons[size_t(h)].key)
                            .arg(persons[size_t(w)].key);
            continue;
        }
        c.hasRow = true;
        c.row = std::move(r.values);
    }
    for (size_t i = 0; i < persons.size(); ++i) {
        const int s = plan.indexOf(persons[i].spouse);
        if (s < 0 || s == int(i))
            continue;
        // A pair with a marriage row or children already has its roles (a couple of two men or
        // two women among them); the gender decides only for a pair seen here first.
        bool holderIsHusband = persons[i].man || (!persons[size_t(s)].man && int(i) < s);
        // Trace: a woman whose spouse is a man gives false, so he is husband; for two men, the
        // couple made from the first partner's pass decides the second's.
        if (couples.count({int(i), s}))
            holderIsHusband = true;
        else if (couples.count({s, int(i)}))
            holderIsHusband = false;
        GedcomExportCouple& c = holderIsHusband ? couple(int(i), s) : couple(s, int(i));
        // Records only the first partner whose link reaches this pair, as HUSB or WIFE by its
        // place in the pair.
        if (c.esHolder.isEmpty())
            c.esHolder = holderIsHusband ? u("HUSB") : u("WIFE");
    }
    // Families in the order of their partners; that order survives a round trip.
    int familyNo = 0;
    plan.familiesOf.assign(persons.size(), {});
    for (auto& [pair, c] : couples) {
        // Xrefs count from 1 in the order couples are iterated; familiesOf gathers each partner's
        // xrefs, sorted below.
        c.xref = ++familyNo;
        plan.ordered.push_back(&c);
        if (c.husband >= 0)
            plan.familiesOf[size_t(c.husband)].push_back(c.xref);
        if (c.wife >= 0)
            plan.familiesOf[size_t(c.wife)].push_back(c.xref);
    }
    std::sort(plan.ordered.begin(), plan.ordered.end(),
              [](const GedcomExportCouple* a, const GedcomExportCouple* b) { return a->xref < b->xref; });
    for (auto& f : plan.familiesOf)
        std::sort(f.begin(), f.end());
    return plan;
}

void WriteGedcomHead(GedcomWriter& w, const QString& user)
{
    w.record(QString(), u("HEAD"));
    w.line(1, u("SOUR"), u("TAVRION"));
    w.line(2, u("VERS"), ProgramIdentity::Version);
    w.line(2, u("NAME"), ProgramIdentity::ProductName);
    w.line(2, u("CORP"), ProgramIdentity::MakerName);
    w.line(1, u("DATE"), GedcomDateText(QDate::currentDate()));
    // Points to the SUBM record written last, named after the user or, when user is empty, the
    // product.
    w.pointer(1, u("SUBM"), u("@U1@"));
    // The trailing true appears on tags with an empty value followed by level-2 lines, as with
    // GEDC, MARR and DIV.
    w.line(1, u("GEDC"), QString(), true);
    w.line(2, u("VERS"), u("5.5.1"));
    w.line(2, u("FORM"), u("LINEAGE-LINKED"));
    w.line(1, u("CHAR"), u("UTF-8"));
    w.line(1, u("LANG"), u("Turkish"));
    w.record(u("@U1@"), u("SUBM"));
    w.line(1, u("NAME"), user.isEmpty() ? ProgramIdentity::ProductName : user);
}

void WriteGedcomFamilies(GedcomWriter& w, const GedcomExportFamilies& families)
{
    for (const GedcomExportCouple* f : families.ordered) {
        // Person i is written as @I(i+1)@; children are sorted on a copy because the plan is
        // const.
        w.record(u("@F%1@").arg(f->xref), u("FAM"));
        if (f->husband >= 0)
            w.pointer(1, u("HUSB"), u("@I%1@").arg(f->husband + 1));
        if (f->wife >= 0)
            w.pointer(1, u("WIFE"), u("@I%1@").arg(f->wife + 1));
        std::vector<int> kids = f->children;
        std::sort(kids.begin(), kids.end());
        for (int k : kids)
            w.pointer(1, u("CHIL"), u("@I%1@").arg(k + 1));
        if (f->hasRow) {
            const QVariantList& r = f->row; // EV_TAR, EV_NOT, AYR_TAR, EK_1, EK_2, YER
            // Reads r by position, so it needs at least six values; MARR needs a date, type or
            // place, and DIV a date or cause.
            if (!r[0].isNull() || !r[3].isNull() || !r[5].isNull()) {
                w.line(1, u("MARR"), QString(), true);
                w.line(2, u("TYPE"), r[3].toString());
                w.line(2, u("DATE"), r[0].isNull() ? QString() : GedcomDateText(r[0].toDate()));
                w.line(2, u("PLAC"), r[5].toString());
            }
            if (!r[2].isNull() || !r[4].isNull()) {
                w.line(1, u("DIV"), QString(), true);
                w.line(2, u("DATE"), r[2].isNull() ? QString() : GedcomDateText(r[2].toDate()));
                w.line(2, u("CAUS"), r[4].toString());
            }
            w.line(1, u("NOTE"), r[1].toString());
        } else if (f->husband >= 0 && f->wife >= 0) {
            // Single-parent families get neither this flag nor _ESKOD.
            w.line(1, u("_EVKAYIT"), u("N"));
        }
        // Which row holds the childless couple's link, or that none does.
        // The wife's row is where a reader looks first; only another holder is written.
        if (f->children.empty() && f->husband >= 0 && f->wife >= 0 && f->esHolder != QLatin1String("WIFE"))
            w.line(1, u("_ESKOD"), f->esHolder.isEmpty() ? u("YOK") : f->esHolder);
    }
}
