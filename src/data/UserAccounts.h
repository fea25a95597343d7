#pragma once
// Program users: a PERSONEL row plus a server account of the same name, whose rights are server
// grants on every table and procedure. The statement texts, the privilege loops, the account
// services with the login's own credentials, the checks made before anything on the server
// changes, and the events of the data module's Kullanici_Ds. No widgets here.
#include <QString>
#include <QStringList>
#include <QVariant>

class Dataset;
class DataModule;
namespace fb {
class Database;
class Service;
class Transaction;
} // namespace fb

// ---------------------------------------------------------------- the rights row

struct UserRights {
    bool insert = false;
    bool edit = false;
    bool del = false;
    // "1" is granted; anything else, an empty value included, is not.
    static UserRights fromFlags(const QString& gInsert, const QString& gUpdate, const QString& gDelete);
    static UserRights fromRow(const Dataset& row); // G_INSERT, G_UPDATE, G_DELETE
    bool operator==(const UserRights&) const = default;
};

// ---------------------------------------------------------------- statement texts

inline const QString kUserTablesSql =
    QStringLiteral("Select RDB$RELATION_NAME from RDB$RELATIONS  where RDB$VIEW_BLR is NULL and RDB$SYSTEM_FLAG = 0 "
                   "ORDER BY RDB$RELATION_NAME");
inline const QString kProcGrantListSql = QStringLiteral("SELECT RDB$PROCEDURE_NAME FROM RDB$PROCEDURES");
inline const QString kProcRevokeListSql = QStringLiteral("SELECT RDB$PROCEDURE_NAME AS NAME FROM RDB$PROCEDURES");

// "GRANT" + " SELECT, INSERT, DELETE, UPDATE " (the chosen ones, the last comma a blank) + "ON
// table TO \"user\""; empty when nothing is chosen.
QString YetkiVerSql(bool select, bool insert, bool del, bool update, const QString& userName, const QString& tableName);
// Always all four privileges, whatever the user holds.
QString YetkiKaldirSql(const QString& userName, const QString& tableName);
QString ProcYetkiVerSql(const QString& procedureName, const QString& userName);
QString ProcYetkiKaldirSql(const QString& procedureName, const QString& userName);

// The counters new persons and marriages draw their keys and codes from: without USAGE on them
// the insert right adds nothing.
inline const QStringList kRowCounters = {QStringLiteral("KISI_GEN"), QStringLiteral("KISI_ID"),
                                         QStringLiteral("EVLILIK_ID")};
// "GRANT USAGE ON SEQUENCE counter TO \"user\"" or the REVOKE of it.
QString CounterUsageSql(bool grant, const QString& counter, const QString& userName);
// The program users' rows are the administrator's: every other user only reads them.
inline const QString kProgramUsersTable = QStringLiteral("PERSONEL");
// The pairs marked "Farklı Kişiler" (added by an upgrade): users get the rights they have on KISI.
inline const QString kNotSamePairsTable = QStringLiteral("KISI_FARKLI");

// ---------------------------------------------------------------- privilege loops

// On the data module's Kullanici_SQL and Kullanici_Q, in TR_KUSAK. Every table statement is
// committed (retaining) as it runs; procedure statements wait for the next commit or rollback.
// A name that could not be a server account is refused (Refusal) before any statement runs.
QStringList UserTableNames(DataModule& dm);
void YetkiVer(DataModule& dm, bool select, bool insert, bool del, bool update, const QString& userName,
              const QString& tableName);
void YetkiKaldir(DataModule& dm, const QString& userName, const QString& tableName);
// Every table's privileges and the row counters' USAGE.
void TumYetkileriKaldir(DataModule& dm, const QString& userName);
void TumuneYetkiVer(DataModule& dm, bool select, bool insert, bool del, bool update, const QString& userName);
void StoredProcYetkiKaldir(DataModule& dm, const QString& userName);
void StoredProcYetkiVer(DataModule& dm, const QString& userName);
// Revokes everything, then grants SELECT and what the rights row says on every table but
// PERSONEL (SELECT only), USAGE on the row counters with the insert right, and EXECUTE on every
// procedure.
void Yetkilendir(DataModule& dm, const QString& userName, const UserRights& rights);
// Brings the grants of users authorised by an older version up to these rules: the counters for
// every user with the insert right, PERSONEL read-only for all, KISI_FARKLI with the user's rights. Run at the administrator's login
// on the server; a name that could not be an account is passed over.
void RenewCounterAndUserTableGrants(DataModule& dm);

// ---------------------------------------------------------------- accounts

// The service manager the connection's own server answers on (the embedded engine, the local
// server or, for a client login, its server), with the login's user name and password.
fb::Service UserService(DataModule& dm);
// True when the server has an account of that name (letter case aside).
bool Personel_Ara(DataModule& dm, const QString& userName);

// Program users only mean something when other workstations reach the database through a
// server: false for a server-mode login on the embedded engine.
bool ProgramUsersAvailable();
extern const QString kUsersNeedServerMessage;
extern const QString kPasswordNeedsServerMessage;

// What is wrong with a user name as a program user's server account (empty: nothing): letters
// A-Z, digits and "_" only, and never the server administrator.
QString UserNameProblem(const QString& userName);

// The row checks made before the server is touched, in order; empty when the row may be saved.
// otherKey: the row's own BLPERKODU (null for a new row), so it does not clash with itself.
struct UserRowInput {
    QString adi, soyadi, userName, password;
    bool newAccountNeeded = false; // new row or renamed user: a password is required
};
QString UserRowProblem(DataModule& dm, const UserRowInput& row, const QVariant& ownKey);

// The password change screen's checks, in order; empty when the change may go ahead.
QString PasswordChangeProblem(const QString& oldPassword, const QString& newPassword, const QString& repeated,
                              const QString& currentPassword);
// Sets the password of the login's own account (SYSDBA for the administrator).
void ChangeLoginPassword(DataModule& dm, const QString& newPassword);

// Any server login's own password, as a user changes it: the checks in order (new password
// empty, characters a login could not type back, the old password opening the database by a
// connection of its own, the two new entries alike), then the server's statement for the
// current user on that connection. Returns what was refused (empty: changed); a failure other
// than a wrong old password (no server, no such database) throws fb::Error.
QString ChangeOwnPassword(const QString& database, const QString& userName, const QString& oldPassword,
                          const QString& newPassword, const QString& repeated);
// The text of a new password's characters that cannot be used; empty when all can.
QString PasswordCharactersProblem(const QString& password);

// Passwords older versions kept in PERSONEL.USERPWD, readable by every user, are blanked; the
// server accounts keep them. Commits with retaining.
void BlankStoredUserPasswords(DataModule& dm);

// ---------------------------------------------------------------- the users screen

// What the events of Kullanici_Ds need of the open users screen.
class UsersScreenLink {
public:
    virtual ~UsersScreenLink() = default;
    virtual UserRights rightsRow() const = 0;  // MData's row
    virtual QString typedPassword() const = 0; // the password edit; empty keeps the account's
    virtual void RxeYetkiAktar() = 0;          // reload the rights row from the current row
    virtual void afterUserInsert() = 0;        // first page, focus on ADI
};
// Set only while the users screen is open; the events do nothing of the screen's without it.
UsersScreenLink* CurrentUsersScreen();
void setUsersScreen(UsersScreenLink* screen);

// BeforePost, AfterPost, BeforeDelete, AfterDelete, AfterInsert, AfterScroll and AfterCancel of
// dm.Kullanici_Ds.
void installUserHandlers(DataModule& dm);
