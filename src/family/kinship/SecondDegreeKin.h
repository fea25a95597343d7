#pragma once
// Second-degree relatives of one person: the uncles and aunts on both sides (through the
// grandfather) and the four grandparents. Statements as text and the relation label; no widgets.
//
// p is the person's key, f and m its BABA_KOD and ANNE_KOD, all as text read from the list row
// (empty when the link is missing; pass links stored as 0 as empty, KeyText). Every value goes
// into the statements as a quoted literal.
#include <QString>
#include <QStringList>
#include <QVariant>

// The rows of the list as first written (DURUM and every KISI column, the same duplicates; that
// statement stays in testutil/KinReferenceStatements.h as the measure of what the list contains),
// reached from the father and the mother through the key and BABA_KOD indexes; except that a grandfather stored as 0 (or
// below) brings no uncles or aunts, where the first statement took everybody whose father is
// stored so. Empty when f and m are both empty.
QStringList SecondDegreeStatement(const QString& p, const QString& f, const QString& m);

// DURUMU_C from DURUM and CINSIYET: "0" is a man, any other value (empty and null included) a
// woman. Empty for a DURUM outside 1..4.
QString SecondDegreeRelation(const QVariant& durum, const QVariant& cinsiyet);

// DURUM as a number 1..4, or 0 for anything else (null, text that is no number, out of range).
int KinDurum(const QVariant& durum);
