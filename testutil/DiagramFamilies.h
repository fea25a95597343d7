#pragma once
// Families of a given shape for the diagram builders' tests and benchmark, written beside
// whatever the database already holds (keys above the largest one, KISI_GEN moved past them):
// a long line, a wide family with many descendants, a full ancestor tree.
#include <QByteArray>
#include <QtGlobal>

namespace fb {
class Database;
class Transaction;
} // namespace fb

struct WrittenFamily {
    qint64 root = 0;    // the person the diagram is drawn for
    qint64 deepest = 0; // the person at the far end (the last of a line)
    int persons = 0;    // rows written
};

// A line of `generations` persons, each the son of the one before. With wives, every man of the
// line has a wife (ES_KOD both ways) who is the mother of the next man. root = the first man.
WrittenFamily WriteFamilyLine(fb::Database& db, fb::Transaction& tr, int generations, bool withWives);

// A couple and up to `generations` generations of descendants below it, written generation by
// generation: every descendant couple has `children` children (sons and daughters alternating,
// birth dates by order), and every child but those of the last generation marries someone from
// outside (ES_KOD both ways). Stops after `limit` descendants (0: no limit). root = the first
// husband.
WrittenFamily WriteWideFamily(fb::Database& db, fb::Transaction& tr, int generations, int children, int limit = 0);

// A person with a full tree of ancestors: `generations` generations counting the person
// (2^generations - 1 rows). root = the person.
WrittenFamily WriteAncestorTree(fb::Database& db, fb::Transaction& tr, int generations);

// Sets RESIM of the persons with keys first .. first + count - 1 to a 24-bit Windows bitmap of
// width × height pixels.
void WritePhotos(fb::Database& db, fb::Transaction& tr, qint64 first, int count, int width, int height);
QByteArray MakeBitmap(int width, int height, int seed);
