#pragma once
// Reads what a shared family page may show from KISI and EVLILIK: one pass over each table.
#include "family/share/ShareData.h"

namespace fb {
class Database;
class Transaction;
} // namespace fb

ShareFamily LoadShareFamily(fb::Database& db, fb::Transaction& tr);
