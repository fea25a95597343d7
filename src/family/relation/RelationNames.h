#pragma once
// Names a chain of family links in Turkish: the kinship term ("görümcesi", "amca oğlu",
// "dedesinin kardeşinin torunu"), the chain spelt link by link ("eşinin kız kardeşi") and the
// sentence "Ayşe Yılmaz, Mehmet Kaya'nın görümcesidir.". No database: the chain is plain data.
#include <QString>

#include <vector>

enum class RelSex { Unknown, Male, Female };

// Father and mother come from BABA_KOD and ANNE_KOD; a sibling step stands for the way up to a
// shared parent and down again.
enum class RelStepKind { Father, Mother, Child, Spouse, Sibling };

// How two siblings share their parents. Unknown: a parent is missing on one side.
enum class SiblingKind { Unknown, Full, SameFather, SameMother };

// Birth order of the step's person against the previous person (both dates known).
enum class RelAge { Unknown, Older, Younger };

struct RelationStep {
    RelStepKind kind = RelStepKind::Father;
    RelSex sex = RelSex::Unknown; // of the person the step reaches
    SiblingKind sibling = SiblingKind::Unknown;
    RelAge age = RelAge::Unknown;
    bool operator==(const RelationStep&) const = default;
};
using RelationSteps = std::vector<RelationStep>;

// What the last person of the chain is to the first.
struct RelationTerm {
    QString noun;       // "görümce", "amca oğlu"; empty when the term is a possessive chain
    QString possessive; // "görümcesi", "amca oğlu", "dedesinin kardeşinin torunu"
};
RelationTerm NameRelation(const RelationSteps& steps);

// The chain link by link: "eşinin kız kardeşi", "babasının erkek kardeşinin oğlu".
QString RelationChainText(const RelationSteps& steps);

// "<second>, <first>'nın <term>dır." for the persons' display names.
QString RelationSentence(const QString& firstName, const QString& secondName, const RelationSteps& steps);

inline const QString kNoRelationText = QStringLiteral("Aralarında kayıtlı bir akrabalık bağı bulunamadı.");
inline const QString kSamePersonText = QStringLiteral("İki kez aynı kişi seçildi.");
