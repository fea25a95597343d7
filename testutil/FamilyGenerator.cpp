/*
 * Builds a made-up family of several generations in memory, then writes it to the database. Model
 * grows persons and couples breadth first: each couple waits in a queue and gets its children when
 * its turn comes. Each child may marry an outsider or a single relative, sometimes twice, and a
 * new founding couple starts whenever the queue runs dry. GenerateFamily then reserves a block of
 * keys, inserts every person into KISI and the recorded couples into EVLILIK, and moves the
 * program's own counters past the new keys. Every random choice comes from one Rng seeded once and
 * drawn in a fixed order, so a seed repeats the same rows.
 */
#include "FamilyGenerator.h"
#include "SplitMix.h"

#include "fb/Firebird.h"

#include <QByteArray>
#include <QDate>
#include <QStringList>
#include <QVariant>

#include <algorithm>
#include <deque>
#include <iterator>
#include <vector>

namespace {

// Pools for random picks: given names by gender, surnames and lineage names for founders and
// outsiders, and birth places, nicknames, schooling and service values written into KISI columns.
const QStringList kMen = {
    "Ahmet",  "Mehmet",  "Mustafa", "Ali",    "Hüseyin",  "Hasan",    "İbrahim", "İsmail", "Osman",  "Yusuf",
    "Murat",  "Ömer",    "Ramazan", "Halil",  "Süleyman", "Abdullah", "Mahmut",  "Recep",  "Salih",  "Kemal",
    "Fatih",  "Kadir",   "Emre",    "Hakan",  "Burak",    "Serkan",   "Orhan",   "Cengiz", "Şükrü",  "Gökhan",
    "Tuncay", "Erdoğan", "Yılmaz",  "Bülent", "Cem",      "Çağrı",    "Doğan",   "Eyüp",   "Ferhat", "Gürkan",
    "Hikmet", "İlhan",   "Kâzım",   "Levent", "Necati",   "Oğuz",     "Rıza",    "Selim",  "Tayfun", "Ümit",
};
const QStringList kWomen = {
    "Fatma",  "Ayşe",   "Emine", "Hatice", "Zeynep", "Elif",   "Meryem", "Şerife", "Zehra",   "Sultan",
    "Hanife", "Merve",  "Havva", "Zeliha", "Esra",   "Fadime", "Özlem",  "Hacer",  "Yasemin", "Hülya",
    "Leyla",  "Gül",    "Sevgi", "Büşra",  "Nuriye", "Irmak",  "Dilek",  "Gülşen", "Şükran",  "Çiğdem",
    "Ebru",   "Filiz",  "Gönül", "Hande",  "İpek",   "Kübra",  "Nazlı",  "Özge",   "Pınar",   "Rabia",
    "Seda",   "Songül", "Tuğba", "Ümran",  "Yeliz",  "Aysel",  "Günay",  "Nermin", "Sibel",   "Ülkü",
};
const QStringList kSurnames = {
    "Yılmaz", "Kaya",   "Demir",   "Şahin",   "Çelik",   "Yıldız", "Yıldırım", "Öztürk", "Aydın", "Özdemir",
    "Arslan", "Doğan",  "Kılıç",   "Aslan",   "Çetin",   "Kara",   "Koç",      "Kurt",   "Özkan", "Şimşek",
    "Polat",  "Özcan",  "Korkmaz", "Çakır",   "Erdoğan", "Yavuz",  "Can",      "Acar",   "Şen",   "Aktaş",
    "Güler",  "Yalçın", "Güneş",   "Bozkurt", "Bulut",   "Keskin", "Ünal",     "Turan",  "Gül",   "Tekin",
};
const QStringList kLineages = {
    "Hacıoğulları", "Karaağaçlar", "Molla Hüseyinler", "Topallar",        "Değirmenciler", "Kürtoğulları",
    "Demirciler",   "Çobanlar",    "Sarıkızlar",       "Kethüdaoğulları", "Eğinliler",     "Şeyhler",
};
const QStringList kPlaces = {
    "İstanbul", "Ankara",     "İzmir",     "Bursa", "Trabzon",   "Rize",      "Konya",     "Kayseri", "Sivas",
    "Erzurum",  "Diyarbakır", "Şanlıurfa", "Muğla", "Çanakkale", "Eskişehir", "Gaziantep", "Samsun",  "Ordu",
};
const QStringList kNicknames = {"Deli", "Kara", "Topal", "Uzun", "Kısa", "Sarı", "Hacı", "Molla", "Çolak", "Pehlivan"};
const QStringList kSchools = {"İlk Okul",    "Orta Okul",  "İlk Öğretim",   "Lise",
                              "Yüksek Okul", "Üniversite", "Yüksek Lisans", "Doktora"};
const QStringList kService = {"Yaptı", "Yapmadı", "Tecilli", "Muaf"};

// Latest year any birth, wedding, separation or death may take; later values are clamped to it or,
// for children, cut off.
constexpr int kLastYear = 2024;
// Both insert loops call commitRetaining after every kBatch rows (after row 2000, 4000, ...).
constexpr int kBatch = 2000;

// Father, mother and spouse are indexes into Model::persons, with -1 for unknown, and become
// database keys only when written; couples holds indexes into Model::couples.
struct Person {
    // spouse is filled only by children() for a childless couple, and on one of the two rows, so
    // most rows leave ES_KOD null.
    int father = -1, mother = -1, spouse = -1; // spouse: the ES_KOD of this row
    int gender = 0;                            // 0 man, 1 woman
    int born = 0;
    QString ad, soyad, aile;
    int place = 0;
    bool photo = false;
    std::vector<int> couples;
};

// Husband and wife are person indexes and year is the wedding year; only couples with recorded set
// get an EVLILIK row.
struct Couple {
    int husband = -1, wife = -1;
    int year = 0;
    int separated = 0; // year, 0 when still together
    bool recorded = true;
};

// build() must run before persons and couples are read, and rng() hands on the same generator so
// the writing phase continues its sequence.
class Model {
public:
    // The seed is mixed into the generator's start state; GenerateGedcom mixes it the same way
    // with 3 instead of 17, so one seed gives the two generators different start states.
    Model(int limit, quint32 seed) : m_rng(quint64(seed) * 0x100000001B3ull + 17), m_limit(limit) {}

    void build()
    {
        // One founding couple per 150 persons, at least one: limit 3000 gives 20, limit 100 gives
        // 1. The loop stops early once the model is full.
        int founders = std::max(1, m_limit / 150);
        while (founders-- > 0 && founderCouple())
            ;
        // Couples are taken in the order they were created, so children come generation by
        // generation. An empty queue gets a fresh founding couple, and only a full model makes
        // that fail and end the loop.
        while (int(persons.size()) < m_limit) {
            if (m_pending.empty() && !founderCouple())
                break;
            const int c = m_pending.front();
            m_pending.pop_front();
            children(c);
        }
    }

    Rng& rng() { return m_rng; }
    std::vector<Person> persons;
    std::vector<Couple> couples;

private:
    bool full() const { return int(persons.size()) >= m_limit; }

    // Returns -1 once the limit is reached. Surname, lineage and usually birth place follow the
    // father, or the mother when the father is unknown; founders and outsiders draw them fresh,
    // and get a lineage only with chance(60).
    int newPerson(int gender, int born, int father, int mother)
    {
        if (full())
            return -1;
        Person p;
        p.gender = gender;
        // Partners drawn a few years after someone born near kLastYear are clamped to it.
        p.born = std::min(born, kLastYear);
        p.father = father;
        p.mother = mother;
        p.ad = m_rng.pick(gender == 0 ? kMen : kWomen);
        const int line = father >= 0 ? father : mother;
        p.soyad = line >= 0 ? persons[size_t(line)].soyad : m_rng.pick(kSurnames);
        p.aile = line >= 0 ? persons[size_t(line)].aile : (m_rng.chance(60) ? m_rng.pick(kLineages) : QString());
        p.place = line >= 0 && m_rng.chance(70) ? persons[size_t(line)].place : m_rng.below(int(kPlaces.size()));
        p.photo = m_rng.chance(4);
        persons.push_back(p);
        return int(persons.size()) - 1;
    }

    // Someone from outside the family: both parents unknown.
    int outsider(int gender, int born) { return newPerson(gender, born, -1, -1); }

    bool founderCouple()
    {
        // The husband's year is 1830 plus below(25), and the wife's is his plus below(7) minus 2.
        // No couple is made once the model is full.
        const int h = outsider(0, 1830 + m_rng.below(25));
        const int w = h < 0 ? -1 : outsider(1, persons[size_t(h)].born + m_rng.below(7) - 2);
        if (w < 0)
            return false;
        addCouple(h, w);
        return true;
    }

    // The man (gender 0) goes into husband whichever argument he is. The wedding year is the later
    // birth plus 18 plus below(12), raised to notBefore and capped at kLastYear: births 1850 and
    // 1852 give 1870 to 1881. Both partners enter m_married, and the couple joins the queue for
    // children.
    void addCouple(int a, int b, int notBefore = 0)
    {
        Couple c;
        c.husband = persons[size_t(a)].gender == 0 ? a : b;
        c.wife = c.husband == a ? b : a;
        c.year = std::max(persons[size_t(a)].born, persons[size_t(b)].born) + 18 + m_rng.below(12);
        c.year = std::min(std::max(c.year, notBefore), kLastYear);
        c.recorded = m_rng.chance(92);
        couples.push_back(c);
        const int index = int(couples.size()) - 1;
        persons[size_t(a)].couples.push_back(index);
        persons[size_t(b)].couples.push_back(index);
        m_married.push_back(a);
        m_married.push_back(b);
        m_pending.push_back(index);
    }

    // Unknown parents (-1) never count as shared, so two persons who both lack a father are not
    // taken for siblings.
    bool shareParent(int a, int b) const
    {
        const Person& x = persons[size_t(a)];
        const Person& y = persons[size_t(b)];
        return (x.father >= 0 && x.father == y.father) || (x.mother >= 0 && x.mother == y.mother);
    }
    bool parentOf(int a, int b) const
    {
        const Person& y = persons[size_t(b)];
        return y.father == a || y.mother == a;
    }
    // Requires opposite genders, no shared parent, no parent and child pair, and births at most 12
    // years apart.
    bool mayMarry(int a, int b) const
    {
        return a != b && persons[size_t(a)].gender != persons[size_t(b)].gender && !shareParent(a, b) && !parentOf(a, b)
               && !parentOf(b, a) && std::abs(persons[size_t(a)].born - persons[size_t(b)].born) <= 12;
    }

    // A partner from a pool: one of its last entries that may marry p, taken out of the pool.
    int fromPool(std::vector<int>& pool, int p, bool remove)
    {
        // Up to 8 tries among the last 60 entries, or fewer when the pool is shorter: with 100
        // entries and below(60) giving 0 to 59, i lies between 40 and 99. Candidates already in
        // two couples are skipped, remove decides whether the chosen one leaves the pool, and -1
        // means no try fitted.
        const int n = int(pool.size());
        for (int tries = 0; tries < 8 && n > 0; ++tries) {
            const int i = n - 1 - m_rng.below(std::min(n, 60));
            const int cand = pool[size_t(i)];
            if (mayMarry(p, cand) && persons[size_t(cand)].couples.size() < 2) {
                if (remove)
                    pool.erase(pool.begin() + i);
                return cand;
            }
        }
        return -1;
    }

    void children(int c)
    {
        const Couple cp = couples[size_t(c)];
        // Weighted table for the number of children. Of its 15 entries, two give none, two give
        // one, four give two, three give three, two give four, and one each gives five and six.
        static const int kSizes[] = {0, 0, 1, 1, 2, 2, 2, 2, 3, 3, 3, 4, 4, 5, 6};
        const int kids = kSizes[m_rng.below(int(std::size(kSizes)))];
        if (kids == 0) {
            // A childless couple is linked from one of the two rows, one that holds no link yet.
            int holder = m_rng.chance(50) ? cp.wife : cp.husband;
            // If the drawn row already links another spouse, the other row is tried; when both
            // hold links, the couple stays unlinked.
            if (persons[size_t(holder)].spouse >= 0)
                holder = holder == cp.wife ? cp.husband : cp.wife;
            if (persons[size_t(holder)].spouse < 0)
                persons[size_t(holder)].spouse = holder == cp.wife ? cp.husband : cp.wife;
            return;
        }
        for (int k = 0; k < kids; ++k) {
            // Children come about two years apart after the wedding: a 1900 couple's first three
            // are born in 1901 or 1902, 1903 or 1904, and 1905 or 1906.
            const int born = cp.year + 1 + 2 * k + m_rng.below(2);
            // A separated couple has no children from the separation year on. The list stops at
            // the first birth past kLastYear, since later children would be later still.
            if (born > kLastYear || (cp.separated && born >= cp.separated))
                break;
            int father = cp.husband, mother = cp.wife;
            // Now and then one parent is left unknown, the father first; such a child takes
            // surname and lineage from the known parent.
            if (m_rng.chance(3))
                father = -1;
            else if (m_rng.chance(2))
                mother = -1;
            const int child = newPerson(m_rng.below(2), born, father, mother);
            // A full model ends the family at once, since every later child would be refused too.
            if (child < 0)
                return;
            // Only children born at least 20 years before kLastYear may marry; the rest wait in
            // m_single, the pool marry() draws relatives from.
            if (born <= kLastYear - 20 && m_rng.chance(82))
                marry(child);
            else
                m_single.push_back(child);
        }
    }

    void marry(int p)
    {
        // Called only for a new child, so p's first couple is always the one added below. With
        // chance(6) the partner is a single relative taken out of m_single.
        const int gender = persons[size_t(p)].gender;
        const int born = persons[size_t(p)].born;
        // Now and then within the family, mostly a cousin or a more distant relative.
        int partner = m_rng.chance(6) ? fromPool(m_single, p, true) : -1;
        // When no relative fits, p gets an outsider of the other gender born within four years
        // either way of p.
        if (partner < 0)
            partner = outsider(1 - gender, born + m_rng.below(9) - 4);
        if (partner < 0)
            return;
        addCouple(p, partner);
        // Most marriages end here; with chance(12) the first one ends and p marries again.
        if (!m_rng.chance(12))
            return;
        // Divorced or widowed, then married again: half siblings, and step siblings when the
        // new partner brings children of an earlier marriage.
        Couple first = couples[size_t(persons[size_t(p)].couples.front())];
        // The first marriage ends 4 to 15 years after the wedding, capped at kLastYear, so a 1900
        // wedding ends between 1904 and 1915. first is a copy, so the year is written back into
        // couples as well.
        first.separated = std::min(first.year + 4 + m_rng.below(12), kLastYear);
        couples[size_t(persons[size_t(p)].couples.front())].separated = first.separated;
        // m_married keeps its entries, so the new spouse may bring children of an earlier marriage
        // and give them step siblings. The first partner, or anyone already in two couples, is
        // refused.
        int second = m_rng.chance(40) ? fromPool(m_married, p, false) : -1;
        if (second >= 0 && (second == partner || persons[size_t(second)].couples.size() >= 2))
            second = -1;
        if (second < 0)
            second = outsider(1 - gender, born + m_rng.below(9) - 4);
        // The second wedding is dated no earlier than the separation, so its children follow the
        // end of the first marriage.
        if (second >= 0)
            addCouple(p, second, first.separated);
    }

    Rng m_rng;
    int m_limit;
    // Couples waiting for their children, oldest first.
    std::deque<int> m_pending;
    // m_single holds unmarried children a relative marriage may pick, and loses each one picked;
    // m_married holds everyone married and feeds second marriages.
    std::vector<int> m_single, m_married;
};

// A small 24-bit Windows bitmap: a face-coloured disc on a background chosen by the seed.
QByteArray smallBitmap(Rng& rng, int gender)
{
    // Rows of 72 bytes need no padding, since 72 is a multiple of four. The file is 54 header
    // bytes plus 1728 pixel bytes, 1782 in all.
    constexpr int w = 24, h = 24, row = w * 3;
    QByteArray b(54 + row * h, '\0');
    // Writes v little endian, as the bitmap headers require.
    auto put32 = [&](int off, quint32 v) {
        for (int i = 0; i < 4; ++i)
            b[off + i] = char((v >> (8 * i)) & 0xFF);
    };
    // A file header (BM, file size, pixel offset 54) is followed by a 40-byte info header with
    // width, height, one plane, 24 bits per pixel and the image size. Fields not set keep the zero
    // fill.
    b[0] = 'B';
    b[1] = 'M';
    put32(2, quint32(b.size()));
    put32(10, 54);
    put32(14, 40);
    put32(18, w);
    put32(22, h);
    b[26] = 1;
    b[28] = 24;
    put32(34, quint32(row * h));
    // Men's backgrounds lean to blue and women's to red; only green varies with the generator.
    const int bgR = gender == 0 ? 60 : 200, bgG = 80 + rng.below(100), bgB = gender == 0 ? 200 : 120;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int dx = x - w / 2, dy = y - h / 2;
            // Pixels closer than 8 to the centre (12, 12) form the disc. Because it is symmetric,
            // the bottom-up row order of a positive height does not matter.
            const bool face = dx * dx + dy * dy < 64;
            char* px = b.data() + 54 + y * row + x * 3; // blue, green, red
            px[0] = char(face ? 150 : bgB);
            px[1] = char(face ? 190 : bgG);
            px[2] = char(face ? 235 : bgR);
        }
    return b;
}

// GEN_ID adds n and returns the new value, so the block is the n values ending there. From 100
// with n 50 it returns 150, and this gives 101 for keys 101 to 150. With n 0 it only reads, giving
// the current value plus one.
qint64 reserveKeys(fb::Database& db, fb::Transaction& tr, const QString& generator, int n)
{
    fb::Statement st(db, tr);
    st.prepare(QStringLiteral("SELECT GEN_ID(%1, %2) FROM RDB$DATABASE").arg(generator).arg(n));
    st.execute();
    st.fetch();
    const qint64 last = st.value(0).toLongLong();
    st.closeCursor();
    return last - n + 1;
}

// The day is capped at 28 so that every month gives a valid date.
QDate dateIn(Rng& rng, int year) { return QDate(year, 1 + rng.below(12), 1 + rng.below(28)); }

} // namespace

int GenerateFamily(fb::Database& db, fb::Transaction& tr, int count, quint32 seed)
{
    // For a count of 0 or less, nothing is written and no key is reserved.
    if (count <= 0)
        return 0;
    Model model(count, seed);
    model.build();
    Rng& rng = model.rng();
    const std::vector<Person>& persons = model.persons;
    const int n = int(persons.size());

    // Keys for all persons are reserved at once. Person i gets base + i, so parent and spouse
    // indexes map straight to keys, and -1 becomes null.
    const qint64 base = reserveKeys(db, tr, QStringLiteral("KISI_GEN"), n);
    auto key = [base](int i) { return i < 0 ? QVariant() : QVariant(double(base + i)); };
    fb::Statement ins(db, tr);
    ins.prepare(QStringLiteral(
        "INSERT INTO KISI (BLKISIKODU, KISI_KOD, AILE_AD, AD, SOYAD, BABA_KOD, ANNE_KOD, ES_KOD, CINSIYET, DOG_TAR, "
        "OL_TAR, DOG_YER, M_HAL, ASKERLIK, IL, KAY_TAR, RESIM, LAKAP, MEZUNIYET, KAYDEDEN) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    const QDate entered(2010, 1, 1);
    for (int i = 0; i < n; ++i) {
        const Person& p = persons[size_t(i)];
        const QVariant none;
        // Only persons born before 1945 may get a death date, drawn 45 to 94 years after birth and
        // capped at kLastYear.
        const bool dead = p.born < 1945 && rng.chance(85);
        const int died = std::min(p.born + 45 + rng.below(50), kLastYear);
        // Values follow the INSERT's column order, and a braced list evaluates left to right, so
        // the rng draws keep a fixed order per seed. KISI_KOD is KS plus the key zero-filled to
        // five digits: 42 gives KS00042, and longer keys keep all their digits. M_HAL is Evli for
        // anyone in a couple, ASKERLIK is set only for men born 1900 to 2004, and MEZUNIYET only
        // for persons born by 2017.
        const QVariantList values = {
            key(i),
            QStringLiteral("KS") + QString::number(base + i).rightJustified(5, QLatin1Char('0')),
            p.aile.isEmpty() ? none : QVariant(p.aile),
            p.ad,
            p.soyad,
            key(p.father),
            key(p.mother),
            key(p.spouse),
            QString::number(p.gender),
            dateIn(rng, p.born),
            dead ? QVariant(dateIn(rng, died)) : none,
            kPlaces.at(p.place),
            p.couples.empty() ? QStringLiteral("Bekar") : QStringLiteral("Evli"),
            p.gender == 0 && p.born >= 1900 && p.born <= kLastYear - 20 ? QVariant(rng.pick(kService)) : none,
            kPlaces.at(p.place),
            entered.addDays(rng.below(5000)),
            p.photo ? QVariant(smallBitmap(rng, p.gender)) : none,
            rng.chance(5) ? QVariant(rng.pick(kNicknames)) : none,
            p.born <= kLastYear - 7 ? QVariant(rng.pick(kSchools)) : none,
            QStringLiteral("Yetkili"),
        };
        for (int f = 0; f < int(values.size()); ++f)
            ins.setParam(f, values[f]);
        ins.execute();
        // Commits every kBatch rows while keeping tr open for the rest.
        if ((i + 1) % kBatch == 0)
            tr.commitRetaining();
    }

    // Only recorded couples get a marriage row, and keys are reserved for exactly that many;
    // unrecorded couples still show through their children's parent keys.
    std::vector<const Couple*> recorded;
    for (const Couple& c : model.couples)
        if (c.recorded)
            recorded.push_back(&c);
    if (!recorded.empty()) {
        const qint64 evBase = reserveKeys(db, tr, QStringLiteral("EVLILIK_ID"), int(recorded.size()));
        fb::Statement ev(db, tr);
        ev.prepare(
            QStringLiteral("INSERT INTO EVLILIK (BLEVKODU, BABA_KOD, ANNE_KOD, EV_TAR, YER, EK_1, AYR_TAR, EK_2) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"));
        for (size_t i = 0; i < recorded.size(); ++i) {
            const Couple& c = *recorded[i];
            // BABA_KOD and ANNE_KOD carry the partners' keys as decimal text, and the place is the
            // husband's birth place. AYR_TAR and EK_2 are filled only for separated couples.
            const QVariantList values = {
                double(evBase + qint64(i)),
                QString::number(base + c.husband),
                QString::number(base + c.wife),
                dateIn(rng, c.year),
                kPlaces.at(persons[size_t(c.husband)].place),
                rng.chance(85) ? QStringLiteral("Resmi") : QStringLiteral("Gayri Resmi"),
                c.separated ? QVariant(dateIn(rng, c.separated)) : QVariant(),
                c.separated ? QVariant(QStringLiteral("Boşanma")) : QVariant(),
            };
            for (int f = 0; f < int(values.size()); ++f)
                ev.setParam(f, values[f]);
            ev.execute();
            if ((i + 1) % kBatch == 0)
                tr.commitRetaining();
        }
    }
    // The program's automatic codes must continue after the generated ones, not repeat them.
    const qint64 lastCode = base + n - 1;
    // Reserving 0 returns the current value plus one, hence the minus one.
    const qint64 counter = reserveKeys(db, tr, QStringLiteral("KISI_ID"), 0) - 1; // its current value
    // The counter is moved only when it is at or below the last generated key. Base 101 and n 50
    // give lastCode 150: a counter at 120 advances by 31 to 151, while one at 200 is left alone.
    if (counter <= lastCode)
        reserveKeys(db, tr, QStringLiteral("KISI_ID"), int(lastCode + 1 - counter));
    fb::Statement crno(db, tr);
    crno.prepare(QStringLiteral("UPDATE AYAR SET CRNO = ?"));
    // CRNO gets the larger of the counter and the code after the last key, 151 in that example.
    crno.setParam(0, double(std::max(counter, lastCode + 1)));
    crno.execute();
    // The final commit keeps tr open for the caller.
    tr.commitRetaining();
    return n;
}
