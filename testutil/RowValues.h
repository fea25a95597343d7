#pragma once
// The rows a statement gives, as text the tests compare with plain strings.
#include "fb/Firebird.h"

#include <QStringList>

enum class StoredText { Trimmed, AsStored };

// Every value of every row in order: keys and other numbers without decimals, dates as
// yyyy-MM-dd, null empty, a blob by its first two bytes (a picture's "BM"), text trimmed of
// the padding of CHAR columns unless asked for as stored.
QStringList RowValuesAsText(fb::Database& db, fb::Transaction& tr, const QString& sql,
                            StoredText text = StoredText::Trimmed);
