#pragma once
// What the login may change, asked of the server's own grants before a question is put to the
// user: someone who may not delete is told so instead of being asked "emin misiniz?" first.
// The server still enforces every grant; this only puts the refusal first.
#include <QString>

namespace fb {
class Database;
}

enum class TableRight { Insert, Update, Delete };

// Whether the connection's user may do that to the table: the server administrator, the
// table's owner and grants to the user or to PUBLIC count. When the grants cannot be read the
// answer is yes, and the server decides when the statement runs.
bool MayChangeTable(fb::Database& db, const QString& table, TableRight right);

// The refusal the error handler shows for a statement the server refused, without its prefix:
// "Kayıt silmek için yetkiniz yok." and the like.
QString TableRightRefusal(TableRight right);

// Throws Refusal with TableRightRefusal when the user may not.
void RequireTableRight(fb::Database& db, const QString& table, TableRight right);

// The restore, the maintenance and the users' accounts belong to the administrator login.
inline const QString kAdministratorOnlyMessage =
    QStringLiteral("Bu işlem için yetkiniz yok.\r\nBu işlemi yalnızca Yetkili oturumu yapabilir.");
