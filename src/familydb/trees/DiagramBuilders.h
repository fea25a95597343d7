#pragma once
// The trees of the three diagram screens: descendants, ancestors and
// descendants by spouse, built from the database for one root person. No widgets.
//
// Two ways to the same tree:
// - Walk...: the screens' per-person walks as first written, one statement per person,
//   depth first (iterative: a line of any length needs no stack). They are the reference, kept
//   beside the tests and tools that measure the builders against them (testutil/DiagramWalks.h).
// - Build...: the same tree (same nodes, captions, box kinds, keys and order) reached with a few
//   set-based statements: the persons are read generation by generation in batches of keys
//   through the BABA_KOD, ANNE_KOD, ES_KOD and key indexes, then the walk's depth-first rules
//   (the duplicate rules whose outcome depends on the walk order, the cycle guard) are replayed
//   in memory. The keys travel as parameters of IN lists of statements prepared once per build
//   and batch size (1, 8, 32 or 128 keys), so a generation costs one execution per 128 persons,
//   and a line of 10,000 generations 10,000 cheap executions; no recursive statement (they fail
//   on cycles and beyond 1024 levels). The rows that the walks read with every KISI column carry
//   here only the columns the builders and the caption template need (the captions are the
//   same); the order of the rows is the statements' ORDER BY applied in memory, with the order
//   of the CINSIYET values (collation PXW_TURK, nulls first) read from the server.
//
// Node fields: text = caption (BuildBoxCaption of the row with the given template),
// selectedIndex = box kind, stateIndex = person key (BLKISIKODU), imageIndex = -1.
//
// Where both ways differ from the walks as first written:
// - Order. Descendant children: ORDER BY K.CINSIYET, K.DOG_TAR, K.BLKISIKODU (sons before
//   daughters as first written, then by birth date, nulls first as Firebird sorts them, then by
//   key). Ancestor rows, by-spouse spouse rows and by-spouse child rows take the same order
//   (CINSIYET, DOG_TAR, BLKISIKODU); the first walk has only CINSIYET for the first two and no order
//   for the third.
// - Cycle guard. A row whose person is already on the path from the root to the node it would
//   be added under (that node included) is not added: the line ends there. In the descendant tree
//   with g1 off the walk's own rule (no person twice in the tree) already covers it; in the
//   by-spouse tree the path holds the person and spouse nodes alike, and the guard holds with g1
//   on and off (the walk's g1-off rule alone does not stop a cycle).
// - By spouse: a spouse row whose CINSIYET is neither "0" nor "1" (null, "", "2", "0 ", ...) gets
//   no box and none of that couple's children are looked for (the first walk would hang them under the
//   previous box).
// - The root node comes from the root person's row read with the select list of the descendant
//   and ancestor rows (every KISI column, ADI_SOYADI, ANNE_AD, BABA_AD), in all three trees; so in
//   the by-spouse tree a template field such as DOG_YER shows in the root box only.
// - "CINSIYET as an integer" (the box kind of descendant, ancestor and by-spouse child nodes):
//   the trimmed text as a whole number; null or text that is not a number gives -1.
// - Keys are read as whole numbers (a null link counts as 0) and written into the statements as
//   plain numbers, as the walks wrote them.
// - Persons whose key is 0 are not mirrored exactly by the fast by-spouse builder (the walk's
//   COALESCE(K.ES_KOD,0)=0 would take every person without a spouse link as a spouse); keys come
//   from the generator and start at 1.
// A root key with no row gives an empty tree. Database errors propagate as fb::Error.
#include "family/trees/DiagramTree.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include <vector>

namespace fb {
class Database;
class Transaction;
} // namespace fb

struct DiagramBuildOptions {
    // The settings record's G1 = "True": a child of two persons of the diagram is drawn under
    // each (descendant and by-spouse trees; the ancestor tree does not use it).
    bool g1 = false;
    // PANEL_CAPTIONS, for example "[ADI_SOYADI]|[LAKAP]|[BABA_AD]|[ANNE_AD]|[DOG_TAR]|[OL_TAR]".
    QString captionTemplate;
};

// The same trees with set-based statements.
TreeNodes BuildDescendantTree(fb::Database& db, fb::Transaction& tr, qint64 rootKey,
                              const DiagramBuildOptions& options);
TreeNodes BuildAncestorTree(fb::Database& db, fb::Transaction& tr, qint64 rootKey, const DiagramBuildOptions& options);
TreeNodes BuildSpouseTree(fb::Database& db, fb::Transaction& tr, qint64 rootKey, const DiagramBuildOptions& options);

// The photographs (RESIM) of the given persons, read in batches of keys; persons without a
// photograph (or without a row) are absent. Keys may repeat and be in any order.
QHash<qint64, QByteArray> ReadPhotos(fb::Database& db, fb::Transaction& tr, const std::vector<qint64>& keys);

// Largest number of keys one statement puts into one IN list of the fast builders.
inline constexpr int kDiagramKeyBatch = 1000;
