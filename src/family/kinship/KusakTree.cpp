/*
 * Builds the four-generation ancestor table. BuildKusak reads the root person through the caller's
 * lookup into box 1, then places the parents of each filled box n in boxes 2n and 2n+1. It visits
 * the boxes in the fixed order of KusakParentFillOrder, so a box is always filled before its own
 * parents are sought. The lookup is the only contact with the data, and the statement builders
 * only return text lines for the caller to run. The geometry depends on no person: KusakBoxRect
 * gives fixed rectangles by box number, and KusakBounds and KusakLinks are worked out from those
 * rectangles alone.
 */
#include "family/kinship/KusakTree.h"

#include "core/SqlText.h"
#include "family/names/PersonName.h"

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

// The parents of the person in box n land in boxes 2n and 2n+1.
void fillParents(KusakResult& r, int n, const KusakPerson& person, const KusakLookup& lookup)
{
    // Box numbers start at 1, hence box - 1. An empty link, or a key the lookup cannot find,
    // leaves the box at its "?" caption with no key.
    const auto fill = [&](int box, const QString& key) {
        if (key.isEmpty())
            return;
        if (const std::optional<KusakPerson> p = lookup(key)) {
            KusakBox& b = r.boxes[size_t(box - 1)];
            b.caption = KusakCaption(p->ad, p->soyad);
            b.key = p->key;
        }
    };
    fill(2 * n, person.babaKod);
    fill(2 * n + 1, person.anneKod);
}

} // namespace

std::array<KusakBox, KusakBoxCount> EmptyKusakBoxes()
{
    std::array<KusakBox, KusakBoxCount> boxes;
    for (int i = 0; i < KusakBoxCount; ++i)
        boxes[size_t(i)].number = i + 1;
    return boxes;
}

QString KusakCaption(const QString& ad, const QString& soyad) { return FullName(ad, soyad); }

const std::vector<int>& KusakParentFillOrder()
{
    // Each box comes after the box that fills it: 2 and 3 are filled by 1, 4 and 5 by 2, and 6 and
    // 7 by 3. Boxes 8 to 15 are never expanded, since their parents would need boxes 16 and up.
    static const std::vector<int> order = {1, 2, 4, 5, 3, 6, 7};
    return order;
}

QStringList KusakPersonSql(const QString& key)
{
    return {u("Select * From KISI"), u("Where BLKISIKODU >0"), u("AND BLKISIKODU =") + QuotedStr(key)};
}

QStringList KusakChildrenSql(const QString& key, const QString& gender)
{
    bool ok = false;
    // Both tests are needed: "abc" fails to parse, while "0" and "-3" parse but are not above 0,
    // and either way there is no children list.
    if (!(key.toLongLong(&ok) > 0 && ok))
        return {};
    QStringList lines{u("Select * From KISI Where BLKISIKODU>0")};
    if (gender == u("0"))
        lines << u("AND BABA_KOD =") + QuotedStr(key);
    else if (gender == u("1"))
        lines << u("AND ANNE_KOD =") + QuotedStr(key);
    else
        lines << u("AND (BABA_KOD =") + QuotedStr(key) + u(" OR ANNE_KOD =") + QuotedStr(key) + u(")");
    return lines;
}

KusakResult BuildKusak(const QString& key, const KusakLookup& lookup)
{
    KusakResult r;
    r.boxes = EmptyKusakBoxes();
    r.childrenCaption = u("Çocuklar");
    // Only a whole number can be a key; anything else would make the server's conversion fail.
    bool whole = false;
    key.toLongLong(&whole);
    if (!whole)
        return r;
    const std::optional<KusakPerson> person = lookup(key);
    if (!person)
        return r;
    r.found = true;
    r.gender = person->cinsiyet;
    r.boxes[0].caption = KusakCaption(person->ad, person->soyad);
    r.boxes[0].key = person->key;
    r.childrenCaption = KusakCaption(person->ad, person->soyad) + u(" İçin Çocuklar");
    r.childrenSql = KusakChildrenSql(person->key, person->cinsiyet);
    fillParents(r, 1, *person, lookup);
    for (int n : KusakParentFillOrder()) {
        if (n == 1 || r.box(n).empty())
            continue;
        // The box's row is read again for its links, as a separate query on its key.
        if (const std::optional<KusakPerson> p = lookup(r.box(n).key))
            fillParents(r, n, *p, lookup);
    }
    return r;
}

QRect KusakBoxRect(int number)
{
    constexpr int wide = 159, high = 94;
    switch (number) {
    case 1:
        return {295, 26, wide, high};
    case 2:
        return {110, 142, wide, high};
    case 3:
        return {470, 142, wide, high};
    default:
        break;
    }
    if (number >= 4 && number <= 7) {
        static const int lefts[] = {25, 200, 385, 555};
        return {lefts[number - 4], 311, wide, high};
    }
    if (number >= 8 && number <= 15) {
        static const int lefts[] = {20, 105, 195, 280, 380, 465, 555, 640};
        return {lefts[number - 8], 479, 83, 102};
    }
    return {};
}

QRect KusakBounds()
{
    QRect all;
    for (int n = 1; n <= KusakBoxCount; ++n)
        all = all.united(KusakBoxRect(n));
    return all;
}

std::vector<KusakLink> KusakLinks()
{
    std::vector<KusakLink> links;
    for (int n = 1; n <= 7; ++n) {
        const QRect child = KusakBoxRect(n);
        for (int parent : {2 * n, 2 * n + 1}) {
            const QRect p = KusakBoxRect(parent);
            // QRect::bottom() is the last row inside; the line starts just under the box.
            const QPoint from(child.center().x(), child.top() + child.height());
            const QPoint to(p.center().x(), p.top());
            // For box 1 to box 2, the line starts at (374,120), and midY is (120+142)/2 = 131. It
            // goes across to x 189 and down to the top of box 2 at (189,142).
            const int midY = (from.y() + to.y()) / 2;
            links.push_back({n,
                             parent,
                             {QLine(from, QPoint(from.x(), midY)), QLine(QPoint(from.x(), midY), QPoint(to.x(), midY)),
                              QLine(QPoint(to.x(), midY), to)}});
        }
    }
    return links;
}
