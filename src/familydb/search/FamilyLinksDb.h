#pragma once
// The link changes the person card saves straight to the database: childless-spouse links set
// and cleared, and the links and marriage rows a deleted person takes with it.
#include "family/search/FamilyLinks.h"

class DataModule;

// A couple that has a child is no longer a childless couple: clears M.ES_KOD when it names F
// and F.ES_KOD when it names M, and commits. Returns the number of rows changed; nothing is
// done unless both keys are given.
int ClearParentsLink(DataModule& module, const QString& fatherKey, const QString& motherKey);

// Links the spouse to the person from the spouse's row (S.ES_KOD := P, replacing any link that
// row held) and commits. False, with nothing written, when either key is missing or they are
// the same person.
bool LinkChildlessSpouse(DataModule& module, const QString& spouseKey, const QString& personKey);

// Which rows RemoveChildlessSpouseLink changed.
struct RemovedLink {
    bool spouseRow = false; // S.ES_KOD named P
    bool personRow = false; // P.ES_KOD named S
};
// Removes the childless-spouse link between P and S from whichever row holds it, and commits.
RemovedLink RemoveChildlessSpouseLink(DataModule& module, const QString& personKey, const QString& spouseKey);

// Counts what deleting the person would take with it.
DeleteEffects PersonDeleteEffects(DataModule& module, const QString& personKey);

// Clears those links and deletes those marriage rows inside the open transaction (the delete
// that follows commits it, or its failure rolls it back). Returns what it changed.
DeleteEffects ClearLinksToPerson(DataModule& module, const QString& personKey);
