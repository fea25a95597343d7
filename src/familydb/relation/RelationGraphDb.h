#pragma once
// Reads the family graph of the relationship search from KISI and EVLILIK: one pass over each
// table, so that every later question is answered from memory.
#include "family/relation/RelationGraph.h"

namespace fb {
class Database;
class Transaction;
} // namespace fb

RelationGraph LoadRelationGraph(fb::Database& db, fb::Transaction& tr);
