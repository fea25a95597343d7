#pragma once
// The person list statement on the database: its record count run on the server, and the "Bay" /
// "Bayan" field of person list datasets.
#include "family/search/KisiFilter.h"

class Dataset;
namespace fb {
class Database;
class Transaction;
} // namespace fb

// Runs the count statement and returns the number as plain decimal text. Errors of the server
// (a criterion it cannot convert) propagate.
QString CountListRows(fb::Database& db, fb::Transaction& tr, const QStringList& listLines,
                      const QString& table = QStringLiteral("KISI K"),
                      const QString& key = QStringLiteral("K.BLKISIKODU"));

// Adds the calculated field CNS (text 5) to a dataset before it is opened.
void AddGenderField(Dataset& dataset);
// Fills CNS of the row being calculated from its CINSIYET; call it from onCalcFields.
void CalcGenderField(Dataset& dataset);
