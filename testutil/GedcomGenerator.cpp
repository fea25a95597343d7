/*
 * Generates GEDCOM text from a seeded random family. Persons and families are built in memory
 * first: a founding couple whenever no family is waiting, then each waiting family in creation
 * order gets children. A child may marry one or two outsiders, and each marriage becomes a new
 * waiting family. The output is a header, one INDI record per person with its FAMC and FAMS links,
 * one FAM record per family, and the trailer. Cross-reference numbers are vector indexes plus one,
 * so person 0 is @I1@ and family 0 is @F1@.
 */
#include "GedcomGenerator.h"
#include "SplitMix.h"

#include <QStringList>

#include <vector>

namespace {

const char* const kMen[] = {"Ahmet",    "Mehmet", "Mustafa", "Ali",   "Hüseyin", "Hasan",   "İbrahim",
                            "İsmail",   "Osman",  "Yusuf",   "Murat", "Ömer",    "Ramazan", "Halil",
                            "Süleyman", "Kemal",  "Şükrü",   "Çağrı", "Doğan",   "Ümit"};
const char* const kWomen[] = {"Fatma",  "Ayşe",  "Emine",  "Hatice", "Zeynep", "Elif",  "Meryem",
                              "Şerife", "Zehra", "Sultan", "Özlem",  "Gül",    "Irmak", "Çiğdem",
                              "Gönül",  "İpek",  "Ülkü",   "Şükran", "Hülya",  "Büşra"};
const char* const kSurnames[] = {"Yılmaz", "Kaya",    "Demir",  "Şahin",  "Çelik", "Yıldız", "Öztürk",
                                 "Aydın",  "Özdemir", "Arslan", "Doğan",  "Kılıç", "Çetin",  "Kara",
                                 "Koç",    "Kurt",    "Özkan",  "Şimşek", "Polat", "Güneş"};
const char* const kPlaces[] = {"İstanbul", "Ankara",    "İzmir",     "Bursa",   "Trabzon",    "Rize",
                               "Konya",    "Kayseri",   "Sivas",     "Erzurum", "Diyarbakır", "Şanlıurfa",
                               "Muğla",    "Çanakkale", "Eskişehir", "Ordu"};
const char* const kJobs[] = {"Çiftçi", "Öğretmen", "Kunduracı", "Demirci", "Terzi", "Doktor", "Memur", "Tüccar"};
const char* const kMonths[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN", "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};

// surname indexes kSurnames. famc is the family the person was born into (-1 for founders and
// outside spouses), and fams lists the families the person heads.
struct P {
    bool man = true;
    int born = 0;
    int surname = 0;
    int famc = -1;
    std::vector<int> fams;
};

struct F {
    int husb = -1, wife = -1;
    int year = 0;
    std::vector<int> children;
};

// Picks one entry of a fixed array, with N taken from the array's type.
template <size_t N> const char* pick(Rng& r, const char* const (&list)[N]) { return list[r.below(int(N))]; }

} // namespace

QByteArray GenerateGedcom(int count, quint32 seed)
{
    // The offset differs from GenerateFamily's (3 against 17), so the same seed starts a different
    // state.
    Rng rng(quint64(seed) * 0x100000001B3ull + 3);
    std::vector<P> persons;
    std::vector<F> families;
    persons.reserve(size_t(count));
    auto add = [&](bool man, int born, int surname, int famc) {
        persons.push_back({man, born, surname, famc, {}});
        return int(persons.size()) - 1;
    };
    // pending never shrinks; next walks along it, so families get their children in the order they
    // were made.
    std::vector<int> pending; // families that still get children
    size_t next = 0;
    while (int(persons.size()) < count) {
        if (next >= pending.size()) {
            // A founding couple.
            const int born = 1800 + rng.below(40);
            // The founder husband is born 1800 plus below(40). If count is reached here, he stays
            // without a family.
            const int h = add(true, born, rng.below(20), -1);
            if (int(persons.size()) >= count)
                break;
            const int w = add(false, born + rng.below(6) - 2, rng.below(20), -1);
            // The founding wife is born within a few years of him; the marriage year is his birth
            // plus 22.
            families.push_back({h, w, born + 22, {}});
            persons[size_t(h)].fams.push_back(int(families.size()) - 1);
            persons[size_t(w)].fams.push_back(int(families.size()) - 1);
            pending.push_back(int(families.size()) - 1);
            continue;
        }
        const int fi = pending[next++];
        // chance(8) leaves a family childless; otherwise it gets 1 to 5 children, or fewer if
        // count runs out.
        const int kids = rng.chance(8) ? 0 : 1 + rng.below(5);
        for (int k = 0; k < kids && int(persons.size()) < count; ++k) {
            // f is taken afresh each pass, because the marriages below push into families and may
            // move its storage.
            const F& f = families[size_t(fi)];
            // Children come two years apart after the marriage year and take the husband's
            // surname.
            const int c = add(rng.chance(50), f.year + 1 + 2 * k, persons[size_t(f.husb)].surname, fi);
            families[size_t(fi)].children.push_back(c);
            // Most children marry someone from outside; some marry twice.
            const int marriages = rng.chance(70) ? (rng.chance(10) ? 2 : 1) : 0;
            for (int m = 0; m < marriages && int(persons.size()) < count; ++m) {
                const P& cp = persons[size_t(c)];
                const int o = add(!cp.man, cp.born + rng.below(8) - 3, rng.below(20), -1);
                // persons is indexed again after add, which has grown it.
                const int h = persons[size_t(c)].man ? c : o, w = persons[size_t(c)].man ? o : c;
                // Each later marriage is dated eight years on: a child born 1850 first marries
                // 1870 to 1875, and a second marriage falls 1878 to 1883.
                families.push_back({h, w, persons[size_t(c)].born + 20 + 8 * m + rng.below(6), {}});
                const int nf = int(families.size()) - 1;
                persons[size_t(c)].fams.push_back(nf);
                persons[size_t(o)].fams.push_back(nf);
                pending.push_back(nf);
            }
        }
    }
    QByteArray out;
    // Reserves room for about 220 bytes per person.
    out.reserve(qsizetype(count) * 220);
    out += "0 HEAD\n1 SOUR BENCHGEN\n2 VERS 1.0\n1 GEDC\n2 VERS 5.5.1\n2 FORM LINEAGE-LINKED\n1 CHAR UTF-8\n";
    // An exact date is D MON YYYY with day 1 to 28; otherwise it is the year alone, half the time
    // marked ABT.
    auto date = [&](int year, bool exact) {
        if (!exact)
            return rng.chance(50) ? "ABT " + QByteArray::number(year) : QByteArray::number(year);
        return QByteArray::number(1 + rng.below(28)) + ' ' + kMonths[rng.below(12)] + ' ' + QByteArray::number(year);
    };
    for (size_t i = 0; i < persons.size(); ++i) {
        const P& p = persons[i];
        const QByteArray given = p.man ? pick(rng, kMen) : pick(rng, kWomen);
        const QByteArray surname = kSurnames[p.surname];
        out += "0 @I" + QByteArray::number(qulonglong(i + 1)) + "@ INDI\n1 NAME " + given + " /" + surname
               + "/\n2 GIVN " + given + "\n2 SURN " + surname + "\n1 SEX " + (p.man ? "M" : "F") + "\n";
        if (rng.chance(20))
            out += "1 REFN R" + QByteArray::number(qulonglong(i + 1)) + "\n";
        out += "1 BIRT\n2 DATE " + date(p.born, rng.chance(80)) + "\n2 PLAC " + pick(rng, kPlaces) + "\n";
        if (p.born < 1930) {
            out += "1 DEAT\n2 DATE " + date(p.born + 40 + rng.below(50), rng.chance(70)) + "\n";
            if (rng.chance(30))
                out += "2 PLAC " + QByteArray(pick(rng, kPlaces)) + "\n";
        }
        if (rng.chance(40))
            out += "1 OCCU " + QByteArray(pick(rng, kJobs)) + "\n";
        // The long note is continued with CONC, joined without a line break, and CONT, which
        // starts a new line.
        if (rng.chance(15))
            out += "1 NOTE Aile büyüklerinden dinlenen bir not; kişinin hayatına dair uzun bir açıklamanın ilk\n"
                   "2 CONC  kısmı ve devamı.\n2 CONT İkinci satır.\n";
        if (rng.chance(10))
            out += "1 RESI\n2 ADDR Cumhuriyet Mah. " + QByteArray::number(rng.below(200))
                   + ". Sok.\n3 CITY Merkez\n3 STAE " + pick(rng, kPlaces) + "\n2 PHON 0"
                   + QByteArray::number(2000000 + rng.below(7000000)) + "\n";
        if (p.famc >= 0)
            out += "1 FAMC @F" + QByteArray::number(p.famc + 1) + "@\n";
        for (int f : p.fams)
            out += "1 FAMS @F" + QByteArray::number(f + 1) + "@\n";
        out += "1 CHAN\n2 DATE 1 JAN 2020\n";
    }
    // Each family lists husband, wife and children in birth order, then a marriage date and place.
    for (size_t i = 0; i < families.size(); ++i) {
        const F& f = families[i];
        out += "0 @F" + QByteArray::number(qulonglong(i + 1)) + "@ FAM\n1 HUSB @I" + QByteArray::number(f.husb + 1)
               + "@\n1 WIFE @I" + QByteArray::number(f.wife + 1) + "@\n";
        for (int c : f.children)
            out += "1 CHIL @I" + QByteArray::number(c + 1) + "@\n";
        out += "1 MARR\n2 DATE " + date(f.year, rng.chance(60)) + "\n2 PLAC " + pick(rng, kPlaces) + "\n";
    }
    out += "0 TRLR\n";
    return out;
}
