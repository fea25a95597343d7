#pragma once
// Reads the family graph of the relationship search from KISI and EVLILIK: one pass over each
// table, so that every later question is answered from memory.
#include "family/relation/RelationGraph.h"

namespace fb {
class Database;
class Transaction;
} // namespace fb

RelationGraph LoadRelationGraph(fb::Database& db, fb::Transaction& tr);

// A stored key or link as a whole number (text "12", 12.0); 0 for null, 0, fractions and garbage.
qint64 RelationKeyOf(const QVariant& value);
