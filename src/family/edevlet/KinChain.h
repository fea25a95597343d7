#pragma once
// The "Yakınlık Derecesi" of the e-Devlet ancestry report as steps from the person the report is
// about: "Annesinin Babasının Annesi" is mother, father, mother; "Kendisi" is no step at all.
#include <QList>
#include <QString>

enum class KinStep { Father, Mother, Son, Daughter };

struct KinChain {
    bool ok = false;
    QList<KinStep> steps;
    QString unknownWord; // the first word not understood, when !ok
};

KinChain ParseKinChain(const QString& text);

// Up steps (Father, Mother) lead to a parent, down steps to a child.
inline bool IsUpStep(KinStep s) { return s == KinStep::Father || s == KinStep::Mother; }
inline bool IsMaleStep(KinStep s) { return s == KinStep::Father || s == KinStep::Son; }

// The chain written back: "Annesinin Babası"; "Kendisi" for no steps.
QString KinChainText(const QList<KinStep>& steps);
