#pragma once
// Cousins of one person: the children of the father's brothers and sisters and of the mother's
// sisters and brothers (siblings found through the grandfather), with the name of the uncle or
// aunt they come through. Statements as text and the labels; no widgets.
//
// p, f and m as for the second-degree relatives: the person's key, BABA_KOD and ANNE_KOD as text,
// empty when missing (links stored as 0 passed as empty, KeyText).
#include <QString>
#include <QStringList>
#include <QVariant>

// The columns and rows of the list as first written (one per path; that statement stays in
// testutil/KinReferenceStatements.h as the measure of what the list contains), reached through
// the key, BABA_KOD and ANNE_KOD indexes, plus the cousins whose other parent is not recorded: a missing parent is neither the
// father nor the mother; and none through a grandfather stored as 0 (or below), whom the first
// statement took for the father of everybody whose father is stored so. Empty when f and m are
// both empty.
QStringList CousinsStatement(const QString& p, const QString& f, const QString& m);

// DURUMU_C by DURUM; empty outside 1..4.
QString CousinRelation(const QVariant& durum);
// KUZENLIK_STR: the uncle's or aunt's first name + " " + surname, taken from the cousin's father
// (DURUM 1, 4) or mother (2, 3); null parts read as empty text. Empty outside 1..4.
QString CousinParentText(const QVariant& durum, const QVariant& anneAdi, const QVariant& anneSoyadi,
                         const QVariant& babaAdi, const QVariant& babaSoyadi);
