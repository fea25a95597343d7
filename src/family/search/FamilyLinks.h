#pragma once
// Father, mother and childless-spouse links of KISI and the marriage rows of EVLILIK: the
// statements the person card runs (the link changes it saves straight to the database are
// familydb/search/FamilyLinksDb.h).
// Keys travel as decimal text ("12"); an empty text means "no such person".
#include "core/SqlText.h"

#include <QString>
#include <QStringList>
#include <QVariant>

// CINSIYET "0" is a man; anything else counts as a woman.
inline bool IsMan(const QString& gender) { return gender == QLatin1String("0"); }
// The gender a spouse of someone with this gender gets: "0" unless the person is a man.
inline QString OppositeGender(const QString& gender)
{
    return IsMan(gender) ? QStringLiteral("1") : QStringLiteral("0");
}

// Persons linked to the person as childless spouse, from either side: those whose ES_KOD is
// the person, and the one the person's own ES_KOD names (when it names one).
QString ChildlessSpouseListSql(const QString& personKey, const QString& esKod);

// Every spouse of the person: the other parent of each of the person's children, whoever names
// the person in ES_KOD, and the one the person's ES_KOD names.
QString SpouseListSql(const QString& personKey, const QString& gender, const QString& esKod);

// The marriage row of the person's father and mother.
QString ParentsMarriageSql(const QString& fatherKey, const QString& motherKey);

// The marriage row of the person and one spouse; the man is BABA_KOD, the woman ANNE_KOD.
QString SpouseMarriageSql(const QString& personKey, const QString& gender, const QString& spouseKey);

// Who is stored as BABA_KOD and who as ANNE_KOD in the marriage of the person and the spouse.
struct MarriageCouple {
    QString babaKod;
    QString anneKod;
};
MarriageCouple MarriagePartners(const QString& personKey, const QString& gender, const QString& spouseKey);

// What deleting a person takes with it: the links other persons hold to the person, and the
// marriage rows the person is part of.
struct DeleteEffects {
    int fatherLinks = 0; // persons whose BABA_KOD is the person
    int motherLinks = 0; // persons whose ANNE_KOD is the person
    int spouseLinks = 0; // persons whose ES_KOD is the person
    int marriages = 0;   // EVLILIK rows with the person on either side
};
// One line per kind of change ("3 kişinin anne bağı kaldırılacak."); empty when there is none.
QStringList DeleteEffectLines(const DeleteEffects& effects);
