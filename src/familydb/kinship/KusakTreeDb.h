#pragma once
// The generations browser's person lookup through the Firebird layer.
#include "family/kinship/KusakTree.h"

namespace fb {
class Database;
class Transaction;
} // namespace fb

// A lookup that runs KusakPersonSql through the Firebird layer.
KusakLookup KusakDatabaseLookup(fb::Database& db, fb::Transaction& tr);
