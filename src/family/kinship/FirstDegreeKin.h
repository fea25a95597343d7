#pragma once
// First-degree relatives of one person: parents with step-parents, children with step-children,
// siblings with half- and step-siblings. Statements as text and the relation labels; no widgets.
//
// p is the person's key, f and m its BABA_KOD and ANNE_KOD, all as text read from the list row
// (empty when the link is missing). Every value goes into the statements as a quoted literal.
#include <QString>
#include <QStringList>
#include <QVariant>

// The rows of the lists as first written (same persons, same duplicates, same columns; those
// statements stay in testutil/KinReferenceStatements.h as the measure of what the lists
// contain), reached through the indexes on the key, BABA_KOD, ANNE_KOD and ES_KOD: the relatives' keys are gathered by joins from the
// person outwards, and only those rows are read. Two faults of the first statements are mended:
// a partner key stored as 0 or below brings no children in, and without both parents the
// siblings list is empty even when keys below 0 exist. Pass links stored as 0 as empty (KeyText).
QStringList ParentsStatement(const QString& f, const QString& m);
QStringList ChildrenStatement(const QString& p);
// Empty when f or m is empty (no siblings list), like the parents statement without parents.
QStringList SiblingsStatement(const QString& p, const QString& f, const QString& m);

// DURUM of a parent row: "Öz Anne" / "Üvey Anne" for CINSIYET "1", "Öz Baba" / "Üvey Baba" for
// "0" (the row's key compared as text with m, f), empty for any other CINSIYET.
QString ParentRelation(const QVariant& cinsiyet, const QVariant& key, const QString& f, const QString& m);
// DURUM of a child row: "Öz" when p is its father or mother (compared as numbers, a missing
// value counting as 0), otherwise "Üvey".
QString ChildRelation(const QVariant& babaKod, const QVariant& anneKod, const QString& p);
// DURUM of a sibling row: "Öz", "Babadan Öz", "Anneden Öz" or "Üvey" from the same father and
// the same mother (compared as numbers, a missing value counting as 0).
QString SiblingRelation(const QVariant& babaKod, const QVariant& anneKod, const QString& f, const QString& m);

// Widths of the fields ANNE_ADI_2 and BABA_ADI_2 (the statements give first name, a blank and
// surname; the fields keep this many characters).
inline constexpr int kAnneAdi2Width = 60;
inline constexpr int kBabaAdi2Width = 40;
// A parent's name as the statements build it: first name and surname, either of them missing
// leaving the other, cut to width; null when the parent or both parts are missing.
QVariant ParentNameText(const QVariant& ad, const QVariant& soyad, int width);
// A name the statement built, cut to the field width; null stays null.
QVariant FitParentName(const QVariant& value, int width);
