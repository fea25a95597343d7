#pragma once
// The kinship statements as the lists were first written: first-degree relatives, second-degree
// relatives and cousins. Their IN (sub-select) forms make the server scan the whole table for every
// person, so the program runs the faster statements of family/kinship; these stay, for tests and
// tools only, as the measure of what the lists contain.
//
// p is the person's key, f and m its BABA_KOD and ANNE_KOD, all as text read from the list row
// (empty when the link is missing). Every value goes into the statements as a quoted literal.
#include <QString>
#include <QStringList>

// First-degree relatives: parents, children, siblings. The parents statement is empty when f and
// m are both empty (no parents list).
QStringList ReferenceParentsStatement(const QString& f, const QString& m);
QStringList ReferenceChildrenStatement(const QString& p);
// Opens empty ("Where K.BLKISIKODU <0") unless f and m are both given.
QStringList ReferenceSiblingsStatement(const QString& p, const QString& f, const QString& m);

// The union of four blocks as the list was first written, one block per DURUM: 1 the father's
// siblings, 3 the father's parents, 2 and 4 the same for the mother. Its IN (sub-select) form makes
// the server scan the whole table per block; it stays as the measure of what the list contains.
// Empty when f and m are both empty.
QStringList ReferenceSecondDegreeStatement(const QString& p, const QString& f, const QString& m);

// The union as the list was first written: DURUM 1 "Amca Çocuğu" (the cousin's father is a
// sibling of the father), 2 "Hala Çocuğu" (the cousin's mother is), 3 "Teyze Çocuğu" and 4
// "Dayı Çocuğu" likewise for the mother; every KISI column and ANNE_ADI, ANNE_SOYADI, BABA_ADI,
// BABA_SOYADI. Blocks 2 and 4 drop a cousin whose other parent is not recorded (their test
// "BABA_KOD <> f" / "ANNE_KOD <> m" is unknown on null). Empty when f and m are both empty.
QStringList ReferenceCousinsStatement(const QString& p, const QString& f, const QString& m);
