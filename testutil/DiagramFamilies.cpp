/*
 * Builds families of a chosen shape as in-memory rows, then stores them in KISI beside whatever
 * the table already holds. Each shape builder calls Writer::add, which hands back row indexes used
 * as parent links, and sets spouse indexes on both partners. It then calls write once; write turns
 * every index into a key above both the largest BLKISIKODU and KISI_GEN and moves the generator
 * past the last key. MakeBitmap builds an uncompressed 24-bit bitmap, and WritePhotos stores one
 * such picture per key.
 */
#include "DiagramFamilies.h"

#include "fb/Firebird.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <algorithm>
#include <deque>
#include <vector>

namespace {

const QStringList kMen = {QStringLiteral("Ahmet"), QStringLiteral("Mehmet"),  QStringLiteral("Mustafa"),
                          QStringLiteral("Ali"),   QStringLiteral("Hüseyin"), QStringLiteral("Hasan")};
const QStringList kWomen = {QStringLiteral("Ayşe"),   QStringLiteral("Fatma"),  QStringLiteral("Emine"),
                            QStringLiteral("Hatice"), QStringLiteral("Zeynep"), QStringLiteral("Elif")};

struct Row {
    qint64 father = -1, mother = -1, spouse = -1; // indexes into the rows written, -1 none
    int gender = 0;
    QDate born;
    QString soyad;
};

// Writes rows with keys base + index, then moves KISI_GEN past them.
class Writer {
public:
    // Starting the transaction here lets every statement that write prepares run inside it.
    Writer(fb::Database& db, fb::Transaction& tr) : m_db(db), m_tr(tr) { tr.ensureStarted(); }

    // The returned index becomes key base + index only in write, so a row may name a parent or
    // spouse added after it.
    int add(int gender, const QDate& born, qint64 father, qint64 mother, const QString& soyad)
    {
        rows.push_back({father, mother, -1, gender, born, soyad});
        return int(rows.size() - 1);
    }

    WrittenFamily write(int rootIndex, int deepestIndex)
    {
        fb::Statement q(m_db, m_tr);
        q.prepare(QStringLiteral("SELECT COALESCE(MAX(BLKISIKODU),0), GEN_ID(KISI_GEN,0) FROM KISI"));
        q.execute();
        q.fetch();
        // MAX is read as a double and compared with the generator, and the larger plus one becomes
        // the base. For example, a max key of 120 and KISI_GEN at 150 give base 151, so row 0 gets
        // key 151.
        const qint64 base = std::max(qint64(q.value(0).toDouble()), q.value(1).toLongLong()) + 1;
        const qint64 gen = q.value(1).toLongLong();
        q.closeCursor();
        // Index -1 becomes a null QVariant, so a missing father, mother or spouse is stored as
        // NULL.
        const auto key = [base](qint64 i) { return i < 0 ? QVariant() : QVariant(double(base + i)); };
        fb::Statement ins(m_db, m_tr);
        ins.prepare(
            QStringLiteral("INSERT INTO KISI (BLKISIKODU, KISI_KOD, AD, SOYAD, BABA_KOD, ANNE_KOD, ES_KOD, CINSIYET, "
                           "DOG_TAR, DOG_YER, KAYDEDEN) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'Yetkili')"));
        for (size_t i = 0; i < rows.size(); ++i) {
            const Row& r = rows[i];
            // First names cycle through the gender's list by row index; row 7, a woman, takes
            // kWomen[7 % 6], Fatma.
            const QStringList& names = r.gender == 0 ? kMen : kWomen;
            // The order of these values must match the ten placeholders of the INSERT; KAYDEDEN is
            // fixed in the SQL text.
            const QVariantList values = {key(qint64(i)),
                                         QStringLiteral("D") + QString::number(base + qint64(i)),
                                         names.at(int(i % size_t(names.size()))),
                                         r.soyad,
                                         key(r.father),
                                         key(r.mother),
                                         key(r.spouse),
                                         QString::number(r.gender),
                                         r.born,
                                         QStringLiteral("Sivas")};
            for (int f = 0; f < int(values.size()); ++f)
                ins.setParam(f, values[f]);
            ins.execute();
            // Committing with retain every 5000 rows keeps the transaction and the prepared INSERT
            // alive.
            if ((i + 1) % 5000 == 0)
                m_tr.commitRetaining();
        }
        const qint64 last = base + qint64(rows.size()) - 1;
        // GEN_ID with step last - gen lands the generator exactly on the last key. With gen 150,
        // base 151 and 10 rows, last is 160 and the step is 10. With no rows, last is base - 1.
        if (last > gen) {
            fb::Statement g(m_db, m_tr);
            g.prepare(QStringLiteral("SELECT GEN_ID(KISI_GEN, %1) FROM RDB$DATABASE").arg(last - gen));
            g.execute();
            g.fetch();
            g.closeCursor();
        }
        m_tr.commitRetaining();
        return {base + rootIndex, base + deepestIndex, int(rows.size())};
    }

    std::vector<Row> rows;

private:
    fb::Database& m_db;
    fb::Transaction& m_tr;
};

} // namespace

// Each man is born 300 days after the one before, starting on 1000-01-01. mother is reset on every
// pass, so without wives the men have only a father. With zero generations nothing is added and
// deepest comes out as base - 1.
WrittenFamily WriteFamilyLine(fb::Database& db, fb::Transaction& tr, int generations, bool withWives)
{
    Writer w(db, tr);
    qint64 father = -1, mother = -1;
    int last = -1;
    for (int g = 0; g < generations; ++g) {
        const QDate born = QDate(1000, 1, 1).addDays(qint64(g) * 300);
        const int man = w.add(0, born, father, mother, QStringLiteral("Soy"));
        last = man;
        father = man;
        mother = -1;
        if (withWives) {
            const int wife = w.add(1, born.addDays(100), -1, -1, QStringLiteral("Gelin"));
            w.rows[size_t(man)].spouse = wife;
            w.rows[size_t(wife)].spouse = man;
            mother = wife;
        }
    }
    return w.write(0, last);
}

// The deque makes the walk breadth-first, so couples are expanded generation by generation. limit
// counts descendants only, not their outside spouses. With 2 generations and 3 children the
// function writes the root couple, 3 married children with 3 spouses, and then 9 unmarried
// grandchildren: 17 rows, 12 of them descendants.
WrittenFamily WriteWideFamily(fb::Database& db, fb::Transaction& tr, int generations, int children, int limit)
{
    Writer w(db, tr);
    struct Couple {
        int husband, wife, generation;
    };
    const int root = w.add(0, QDate(1800, 3, 1), -1, -1, QStringLiteral("Kök"));
    const int rootWife = w.add(1, QDate(1802, 5, 1), -1, -1, QStringLiteral("Dış"));
    w.rows[size_t(root)].spouse = rootWife;
    w.rows[size_t(rootWife)].spouse = root;
    std::deque<Couple> queue{{root, rootWife, 0}};
    int descendants = 0, last = root;
    while (!queue.empty() && (limit <= 0 || descendants < limit)) {
        const Couple c = queue.front();
        queue.pop_front();
        // Couples are queued only below the last generation, so this stops only the root couple,
        // and only when generations is 0 or less.
        if (c.generation >= generations)
            break;
        const QDate parentBorn = w.rows[size_t(c.husband)].born;
        // A couple whose husband has no father, other than the root, was formed by a daughter
        // marrying in an outsider. In that case the surname passes down from the wife.
        const bool husbandDescends = w.rows[size_t(c.husband)].father >= 0 || c.husband == root;
        const QString soyad = w.rows[size_t(husbandDescends ? c.husband : c.wife)].soyad;
        for (int i = 0; i < children && (limit <= 0 || descendants < limit); ++i) {
            const int gender = i % 2;
            // Sons and daughters alternate, starting with a son. Each child is born 25 years after
            // the husband, plus 400 days per birth order.
            const int child = w.add(gender, parentBorn.addYears(25).addDays(400 * i), c.husband, c.wife, soyad);
            ++descendants;
            last = child;
            if (c.generation + 1 < generations) {
                const int other =
                    w.add(1 - gender, parentBorn.addYears(26).addDays(37 * i), -1, -1, QStringLiteral("Dış"));
                w.rows[size_t(child)].spouse = other;
                w.rows[size_t(other)].spouse = child;
                // Couples are queued with the man first so that c.husband always holds the man.
                queue.push_back(gender == 0 ? Couple{child, other, c.generation + 1}
                                            : Couple{other, child, c.generation + 1});
            }
        }
    }
    return w.write(root, last);
}

// Person i (1-based) lives at row index i - 1, so its father 2i is row 2i - 1 and its mother 2i +
// 1 is row 2i. For 3 generations, n is 7 and rows 3 to 6 have no parents. The returned deepest is
// row n - 1, the last mother of the top generation.
WrittenFamily WriteAncestorTree(fb::Database& db, fb::Transaction& tr, int generations)
{
    Writer w(db, tr);
    const int n = (1 << generations) - 1;
    // Heap order: person i (from 1) has father 2i and mother 2i + 1.
    for (int i = 1; i <= n; ++i) {
        // depth is floor(log2 i): 0 for the person, 1 for the parents, and so on. Each level is
        // born 25 years earlier.
        int depth = 0;
        for (int x = i; x > 1; x >>= 1)
            ++depth;
        const bool hasParents = 2 * i + 1 <= n;
        const int gender = i == 1 ? 0 : i % 2;
        w.add(gender, QDate(2000, 1, 1).addYears(-25 * depth).addDays(i % 300), hasParents ? 2 * i - 1 : -1,
              hasParents ? 2 * i : -1, QStringLiteral("Ata%1").arg(depth));
        // Odd i above 1 is a mother at row i - 1, and her husband, even i - 1, is at row i - 2.
        if (i > 1 && i % 2 == 1) { // a mother: married to the father before her
            w.rows[size_t(i - 1)].spouse = i - 2;
            w.rows[size_t(i - 2)].spouse = i - 1;
        }
    }
    return w.write(0, n - 1);
}

QByteArray MakeBitmap(int width, int height, int seed)
{
    // Each pixel row is padded to a multiple of 4 bytes; a width of 5 needs 15 bytes, which become
    // 16.
    const int row = (width * 3 + 3) / 4 * 4;
    QByteArray b(54 + row * height, '\0');
    auto put32 = [&](int off, quint32 v) {
        for (int i = 0; i < 4; ++i)
            b[off + i] = char((v >> (8 * i)) & 0xFF);
    };
    // The 54-byte header is a 14-byte file header followed by a 40-byte info header. Its fields
    // give file size, pixel offset, header size, width and a positive height (rows stored
    // bottom-up), along with 1 plane, 24 bits per pixel and image size. Compression stays 0.
    b[0] = 'B';
    b[1] = 'M';
    put32(2, quint32(b.size()));
    put32(10, 54);
    put32(14, 40);
    put32(18, quint32(width));
    put32(22, quint32(height));
    b[26] = 1;
    b[28] = 24;
    put32(34, quint32(row * height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            char* px = b.data() + 54 + y * row + x * 3;
            // Bytes are written blue, green, red, each a pattern of the coordinates and the seed.
            // The padding bytes stay zero.
            px[0] = char((x * 7 + seed) & 0xFF);
            px[1] = char((y * 5 + seed * 3) & 0xFF);
            px[2] = char((x + y + seed) & 0xFF);
        }
    return b;
}

void WritePhotos(fb::Database& db, fb::Transaction& tr, qint64 first, int count, int width, int height)
{
    tr.ensureStarted();
    fb::Statement up(db, tr);
    up.prepare(QStringLiteral("UPDATE KISI SET RESIM = ? WHERE BLKISIKODU = ?"));
    for (int i = 0; i < count; ++i) {
        // Seeding with i gives every person a different picture. The key is bound as a double, the
        // same way Writer binds it.
        up.setParam(0, MakeBitmap(width, height, i));
        up.setParam(1, double(first + i));
        up.execute();
        if ((i + 1) % 500 == 0)
            tr.commitRetaining();
    }
    tr.commitRetaining();
}
