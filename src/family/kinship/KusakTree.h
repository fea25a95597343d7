#pragma once
// Four generations of ancestors of one person as fifteen numbered boxes, and the person's
// children statement. The geometry is plain data so the screen and the report draw the same.
#include <QLine>
#include <QRect>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <optional>
#include <vector>

constexpr int KusakBoxCount = 15;

// Box n (1..15) as an ancestor table: box 2n is the father, box 2n+1 the mother of box n.
struct KusakBox {
    int number = 0;
    QString key; // BLKISIKODU as text; empty for an empty box
    QString caption = QStringLiteral("?");
    bool empty() const { return key.isEmpty(); }
};

// The columns of one KISI row the browser needs.
struct KusakPerson {
    QString key; // BLKISIKODU
    QString ad;
    QString soyad;
    QString cinsiyet;
    QString babaKod; // empty when none (null or 0)
    QString anneKod;
};

struct KusakResult {
    std::array<KusakBox, KusakBoxCount> boxes;
    bool found = false;      // the person of box 1 exists
    QString gender;          // CINSIYET of box 1
    QString childrenCaption; // the caption bar over the children list
    QStringList childrenSql; // empty: no list
    const KusakBox& box(int number) const { return boxes[size_t(number - 1)]; }
};

// Fifteen empty boxes ("?", no key).
std::array<KusakBox, KusakBoxCount> EmptyKusakBoxes();

// First name, a blank and the surname.
QString KusakCaption(const QString& ad, const QString& soyad);

// The boxes whose parents Build fills, in the order it fills them.
const std::vector<int>& KusakParentFillOrder();

// The statement that reads one person by key.
QStringList KusakPersonSql(const QString& key);

// The children of a man (BABA_KOD) or a woman (ANNE_KOD). A gender other than "0" or "1" gets
// the children on either side rather than every person. Empty when the key is not above 0.
QStringList KusakChildrenSql(const QString& key, const QString& gender);

// Reads one person by key; nullopt when there is no such row.
using KusakLookup = std::function<std::optional<KusakPerson>(const QString& key)>;

// Fills the boxes for the person whose key is given: box 1, its parents, then for boxes 2, 4,
// 5, 3, 6, 7 (those with a key) the box's row read again and its parents. The work is bounded by
// the fifteen boxes, so looped links (a person as his own father) cannot run on.
// A key that is no whole number, or names nobody, leaves every box empty and found false.
KusakResult BuildKusak(const QString& key, const KusakLookup& lookup);

// Design rectangles of the boxes in the right-hand panel (1..15).
QRect KusakBoxRect(int number);
// The rectangle holding every box.
QRect KusakBounds();

// The line joining a box to one of its parents' boxes: from the bottom middle of the child's box
// down to half way, across, and down to the top middle of the parent's box.
struct KusakLink {
    int child = 0;
    int parent = 0;
    std::vector<QLine> segments;
};
// The fourteen links (box n to boxes 2n and 2n+1 for n = 1..7).
std::vector<KusakLink> KusakLinks();
