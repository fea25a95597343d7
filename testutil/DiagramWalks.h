#pragma once
// The diagram screens' per-person walks as first written: one statement per person, depth first.
// They are the reference the fast builders of familydb/trees/DiagramBuilders.h are measured
// against (same nodes, captions, box kinds, keys and order); only tests and tools use them.
#include "familydb/trees/DiagramBuilders.h"

#include <QString>
#include <QStringList>

// The reference walks (one statement per person).
TreeNodes WalkDescendantTree(fb::Database& db, fb::Transaction& tr, qint64 rootKey, const DiagramBuildOptions& options);
TreeNodes WalkAncestorTree(fb::Database& db, fb::Transaction& tr, qint64 rootKey, const DiagramBuildOptions& options);
TreeNodes WalkSpouseTree(fb::Database& db, fb::Transaction& tr, qint64 rootKey, const DiagramBuildOptions& options);

// The statements of the walks, line by line (keys as plain numbers).
// The root row and the descendant and ancestor rows: every KISI column, ADI_SOYADI, ANNE_AD,
// BABA_AD.
QStringList DiagramRootSql(qint64 key);
QStringList DescendantChildrenSql(qint64 key);
QStringList AncestorParentsSql(qint64 fatherKey, qint64 motherKey);
// gender is the person's CINSIYET ("0": the mothers of his children, otherwise the fathers of
// hers); spouseKey the person's ES_KOD when above 0, otherwise -1.
QStringList SpouseRowsSql(const QString& gender, qint64 spouseKey, qint64 personKey);
QStringList CoupleChildrenSql(qint64 spouseKey, qint64 personKey);
