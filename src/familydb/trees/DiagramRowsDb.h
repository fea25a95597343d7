#pragma once
// Internal to the diagram builders: a person row read from the current row of a statement, the
// order of the CINSIYET values as the server sorts them, and the fast builders' select list.
#include "family/trees/DiagramRows.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace fb {
class Database;
class Transaction;
class Statement;
} // namespace fb

namespace diagram_detail {

// The columns the builders read besides the caption's; -1 when the statement has none.
struct RowColumns {
    explicit RowColumns(const fb::Statement& st);
    int key, gender, dogTar, baba, anne, es;
    QHash<QString, int> byName;            // case-folded column name -> index (the first of that name)
    std::unique_ptr<CaptionMaker> caption; // made with the first row read
};

// Reads the statement's current row; the caption from the template, with BuildBoxCaption (the
// walks) or with the statement's CaptionMaker (pieces: the fast builders).
PersonRow ReadPersonRow(const fb::Statement& st, RowColumns& cols, const QString& captionTemplate, bool pieces);

// Runs a select and reads every row.
std::vector<PersonRow> FetchRows(fb::Database& db, fb::Transaction& tr, const QString& sql,
                                 const QString& captionTemplate, bool pieces = false);

// Sets genderRank of every row to the dense rank of its CINSIYET under the server's
// "ORDER BY K.CINSIYET" (the column's collation, nulls first), read with one statement over one
// representative row per distinct stored value.
void RankGenders(fb::Database& db, fb::Transaction& tr, const std::vector<PersonRow*>& rows);

// The fast builders' select list and joins for the rows that the walks read with every KISI
// column, ADI_SOYADI, ANNE_AD and BABA_AD: the columns the builders read, the KISI columns the
// template names and the computed fields it names (with the joins only these need). A caption only
// reads the fields its template names, and a field the template names is in this list exactly when
// it is in the full one, so the captions come out the same; the rows are narrower (less to read,
// to send and to decode).
QStringList FastPersonSelect(fb::Database& db, fb::Transaction& tr, const QString& captionTemplate);

} // namespace diagram_detail
