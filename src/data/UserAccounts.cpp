/*
 * Manages program users as server accounts paired with PERSONEL rows. It builds GRANT and REVOKE
 * texts, runs them on the data module's statement and its TR_KUSAK transaction, and adds, modifies
 * or deletes accounts through the services API. It also checks names, rows and passwords, and
 * installs the events of Kullanici_Ds. On a post, beforeUserPost checks the row, creates or
 * updates the account, rebuilds its grants through Yetkilendir, and fills the flags and key;
 * afterPost commits, then drops a renamed user's old account. A shared UserEditState per module
 * carries the name between afterEdit, beforePost and afterPost, and a registered users screen
 * supplies the typed password and rights.
 */
#include "data/UserAccounts.h"

#include "core/Messages.h"
#include "core/Refusal.h"
#include "core/SilentAbort.h"
#include "core/SqlText.h"
#include "data/Connection.h"
#include "data/DataModule.h"
#include "data/LoginRights.h"
#include "data/LoginState.h"
#include "data/SettingsRecord.h"
#include "fb/Services.h"

#include <memory>

namespace {

// isc_login: the server knows no such user with that password.
constexpr long kLoginRefusedCode = 335544472;

// The users screen registered through setUsersScreen, or null; every use checks it first and falls
// back to the row's own flags or an empty password.
UsersScreenLink* g_screen = nullptr;

// A null field gives an empty string, so a null USERNAME is refused by UserNameProblem like an
// empty one.
QString fieldText(const Dataset& row, const char* field)
{
    const QVariant v = row.value(QString::fromLatin1(field));
    return v.isNull() ? QString() : v.toString();
}

// Every privilege statement runs the same way on the module's statement object.
void runPrivilegeStatement(DataModule& dm, const QString& sql)
{
    // Does not commit; each caller commits on TR_KUSAK or through the module afterwards.
    fb::Statement& st = dm.Kullanici_SQL;
    st.prepare(sql);
    st.execute();
}

// Every privilege function calls this first, because user names are pasted into statement text;
// only A-Z, digits and underscore get through.
void requireUserName(const QString& userName)
{
    const QString problem = UserNameProblem(userName);
    if (!problem.isEmpty())
        throw Refusal(problem);
}

// Closes Kullanici_Q before setSql so the new text takes effect, reads the first column of each
// row trimmed, then closes it again.
QStringList procedureNames(DataModule& dm, const QString& sql)
{
    Dataset& q = dm.Kullanici_Q;
    q.close();
    q.setSql(sql);
    q.open();
    QStringList names;
    for (q.first(); !q.eof(); q.next())
        names << q.value(0).toString().trimmed();
    q.close();
    return names;
}

// What the events of one data module remember between them.
struct UserEditState {
    QString nameBeforeEdit; // USERNAME as the edit found it
    QString renamedFrom;    // set by a post that gave the user a new name
};

} // namespace

// ---------------------------------------------------------------- the rights row

UserRights UserRights::fromFlags(const QString& gInsert, const QString& gUpdate, const QString& gDelete)
{
    // Only the exact text "1" grants a right; "0", empty text, a null field or " 1" all give
    // false.
    const QString one = QStringLiteral("1");
    return {gInsert == one, gUpdate == one, gDelete == one};
}

UserRights UserRights::fromRow(const Dataset& row)
{
    return fromFlags(fieldText(row, "G_INSERT"), fieldText(row, "G_UPDATE"), fieldText(row, "G_DELETE"));
}

// ---------------------------------------------------------------- statement texts

QString YetkiVerSql(bool select, bool insert, bool del, bool update, const QString& userName, const QString& tableName)
{
    // Example: select and update set gives "  SELECT, UPDATE," and then, with its last comma
    // blanked, "GRANT  SELECT, UPDATE  ON T TO \"U\"". With no flag set the text is empty, and
    // YetkiVer then does nothing.
    QString privileges = QStringLiteral(" ");
    if (select)
        privileges += QStringLiteral(" SELECT,");
    if (insert)
        privileges += QStringLiteral(" INSERT,");
    if (del)
        privileges += QStringLiteral(" DELETE,");
    if (update)
        privileges += QStringLiteral(" UPDATE,");
    if (privileges == QLatin1String(" "))
        return {};
    if (privileges.endsWith(QLatin1Char(',')))
        privileges[privileges.size() - 1] = QLatin1Char(' ');
    // The user name is double-quoted, so it must match the account name exactly, while the table
    // name goes in unquoted.
    return QStringLiteral("GRANT") + privileges + QStringLiteral(" ON ") + tableName + QStringLiteral(" TO \"")
           + userName + QLatin1Char('"');
}

QString YetkiKaldirSql(const QString& userName, const QString& tableName)
{
    return QStringLiteral("REVOKE SELECT,DELETE,INSERT,UPDATE ON ") + tableName + QStringLiteral(" FROM \"") + userName
           + QLatin1Char('"');
}

QString ProcYetkiVerSql(const QString& procedureName, const QString& userName)
{
    // Unlike the table statements, the user name here is unquoted; the server upper-cases unquoted
    // identifiers, which matches the A-Z-only names UserNameProblem allows.
    return QStringLiteral("GRANT EXECUTE ON PROCEDURE ") + procedureName + QStringLiteral(" TO ") + userName;
}

QString ProcYetkiKaldirSql(const QString& procedureName, const QString& userName)
{
    return QStringLiteral("REVOKE EXECUTE ON PROCEDURE ") + procedureName + QStringLiteral(" FROM ") + userName;
}

QString CounterUsageSql(bool grant, const QString& counter, const QString& userName)
{
    return (grant ? QStringLiteral("GRANT USAGE ON SEQUENCE %1 TO \"%2\"")
                  : QStringLiteral("REVOKE USAGE ON SEQUENCE %1 FROM \"%2\""))
        .arg(counter, userName);
}

// ---------------------------------------------------------------- privilege loops

QStringList UserTableNames(DataModule& dm)
{
    // Uses its own statement, not Kullanici_SQL, and reads the whole list before returning, so
    // callers can run grants while looping over it.
    fb::Statement st(dm.DB_KUSAK, dm.TR_KUSAK);
    st.prepare(kUserTablesSql);
    st.execute();
    QStringList names;
    while (st.fetch())
        names << st.value(0).toString().trimmed();
    st.closeCursor();
    return names;
}

void YetkiVer(DataModule& dm, bool select, bool insert, bool del, bool update, const QString& userName,
              const QString& tableName)
{
    requireUserName(userName);
    const QString sql = YetkiVerSql(select, insert, del, update, userName, tableName);
    if (sql.isEmpty())
        return;
    runPrivilegeStatement(dm, sql);
    // Commits retaining after every single grant, so each one is kept even if a later table fails,
    // and TR_KUSAK stays open.
    dm.TR_KUSAK.commitRetaining();
}

void YetkiKaldir(DataModule& dm, const QString& userName, const QString& tableName)
{
    requireUserName(userName);
    runPrivilegeStatement(dm, YetkiKaldirSql(userName, tableName));
    dm.TR_KUSAK.commitRetaining();
}

namespace {

void counterUsage(DataModule& dm, const QString& userName, bool grant)
{
    // One statement per counter in kRowCounters, then one commit for all of them.
    for (const QString& counter : kRowCounters)
        runPrivilegeStatement(dm, CounterUsageSql(grant, counter, userName));
    dm.TR_KUSAK.commitRetaining();
}

} // namespace

// Removes all four table rights on every user table and usage on every counter; procedure grants
// are handled separately by StoredProcYetkiKaldir.
void TumYetkileriKaldir(DataModule& dm, const QString& userName)
{
    requireUserName(userName);
    for (const QString& table : UserTableNames(dm))
        YetkiKaldir(dm, userName, table);
    counterUsage(dm, userName, false);
}

void TumuneYetkiVer(DataModule& dm, bool select, bool insert, bool del, bool update, const QString& userName)
{
    requireUserName(userName);
    for (const QString& table : UserTableNames(dm)) {
        // The program users table never gets write rights this way: full rights give SELECT alone
        // there, and nothing at all when select is false.
        if (table == kProgramUsersTable)
            YetkiVer(dm, select, false, false, false, userName, table);
        else
            YetkiVer(dm, select, insert, del, update, userName, table);
    }
}

// Neither procedure loop commits; the grants stay pending until the caller's later
// commitRetaining.
void StoredProcYetkiKaldir(DataModule& dm, const QString& userName)
{
    requireUserName(userName);
    for (const QString& proc : procedureNames(dm, kProcRevokeListSql))
        runPrivilegeStatement(dm, ProcYetkiKaldirSql(proc, userName));
}

void StoredProcYetkiVer(DataModule& dm, const QString& userName)
{
    requireUserName(userName);
    for (const QString& proc : procedureNames(dm, kProcGrantListSql))
        runPrivilegeStatement(dm, ProcYetkiVerSql(proc, userName));
}

// Rebuilds from nothing, so rights taken away do not linger. SELECT is always granted, counter
// usage only with the insert right, and procedure revokes run before grants, so a procedure named
// on both lists ends up granted.
void Yetkilendir(DataModule& dm, const QString& userName, const UserRights& rights)
{
    requireUserName(userName);
    TumYetkileriKaldir(dm, userName);
    TumuneYetkiVer(dm, true, rights.insert, rights.del, rights.edit, userName);
    if (rights.insert)
        counterUsage(dm, userName, true);
    StoredProcYetkiKaldir(dm, userName);
    StoredProcYetkiVer(dm, userName);
}

// Re-applies program-users-table and counter grants to every PERSONEL user, plus the
// not-same-pairs table when it exists. All rows are read and the cursor closed before any grant
// runs.
void RenewCounterAndUserTableGrants(DataModule& dm)
{
    struct User {
        QString name;
        UserRights rights;
    };
    std::vector<User> users;
    {
        fb::Statement st(dm.DB_KUSAK, dm.TR_KUSAK);
        st.prepare(QStringLiteral("SELECT USERNAME, G_INSERT, G_UPDATE, G_DELETE FROM PERSONEL"));
        st.execute();
        while (st.fetch())
            users.push_back(
                {st.value(0).toString().trimmed(),
                 UserRights::fromFlags(st.value(1).toString(), st.value(2).toString(), st.value(3).toString())});
        st.closeCursor();
    }
    // Tables an upgrade added after the users were authorised get the rights the others have.
    const bool notSameTable = UserTableNames(dm).contains(kNotSamePairsTable);
    for (const auto& [name, rights] : users) {
        // Skips rows whose names UserNameProblem refuses (lower case, SYSDBA), since
        // requireUserName inside the grant calls would throw and stop the loop.
        if (!UserNameProblem(name).isEmpty())
            continue;
        YetkiVer(dm, true, false, false, false, name, kProgramUsersTable);
        // The grant adds SELECT, and this revoke then removes any write rights held earlier, so
        // the table ends read-only for every user; the revoke stays pending until the commit after
        // the loop.
        runPrivilegeStatement(
            dm, QStringLiteral("REVOKE INSERT, UPDATE, DELETE ON %1 FROM \"%2\"").arg(kProgramUsersTable, name));
        // With insert false this revokes counter usage, so a user without the insert right loses
        // it here.
        counterUsage(dm, name, rights.insert);
        if (notSameTable)
            YetkiVer(dm, true, rights.insert, rights.del, rights.edit, name, kNotSamePairsTable);
    }
    dm.TR_KUSAK.commitRetaining();
}

// ---------------------------------------------------------------- accounts

fb::Service UserService(DataModule& dm)
{
    // Not in server mode, the host is the login's server name; in server mode through the local
    // server it is loopback; otherwise it is empty. The credentials are the user_name and password
    // parameters of DB_KUSAK.
    const LoginState& login = Login();
    QString host;
    if (!login.serverMode)
        host = login.serverName;
    else if (login.throughLocalServer)
        host = QStringLiteral("127.0.0.1");
    return fb::Service(host, dm.DB_KUSAK.param(QStringLiteral("user_name")),
                       dm.DB_KUSAK.param(QStringLiteral("password")));
}

bool Personel_Ara(DataModule& dm, const QString& userName) { return UserService(dm).userExists(userName); }

// False only in server mode without the local server.
bool ProgramUsersAvailable() { return !(Login().serverMode && !Login().throughLocalServer); }

const QString kUsersNeedServerMessage =
    QStringLiteral("Veri tabanı şu anda bu bilgisayarın gömülü Firebird motoruyla açık.\r\n"
                   "Program kullanıcıları ancak diğer bilgisayarlar veri tabanına Firebird sunucusu\r\n"
                   "üzerinden bağlandığında bir anlam taşır; bu yüzden kullanıcı kaydı yapılamaz.\r\n\r\n"
                   "Çözüm  :\r\n"
                   "   Oturumu kapatıp giriş ekranındaki \"Ağ Ayarları\" düğmesiyle açılan ayarlarda\r\n"
                   "   \"Veri tabanını bu bilgisayardaki Firebird sunucusu üzerinden aç\" seçeneğini\r\n"
                   "   işaretleyiniz ve yeniden giriş yapınız.");

const QString kPasswordNeedsServerMessage =
    QStringLiteral("Veri tabanı şu anda bu bilgisayarın gömülü Firebird motoruyla açık; bu açılışta\r\n"
                   "yönetici şifresi sorulmaz, bu yüzden burada değiştirilemez.\r\n\r\n"
                   "Çözüm  :\r\n"
                   "   Oturumu kapatıp giriş ekranındaki \"Ağ Ayarları\" düğmesiyle açılan ayarlarda\r\n"
                   "   \"Veri tabanını bu bilgisayardaki Firebird sunucusu üzerinden aç\" seçeneğini\r\n"
                   "   işaretleyiniz ve yeniden giriş yapınız.");

// Example: "AHMET_1" passes; "ahmet" is refused at its first lower-case letter; "SYSDBA" passes
// the character test but is refused by the last one.
QString UserNameProblem(const QString& userName)
{
    if (userName.isEmpty())
        return QStringLiteral("Kullanıcı adını girmelisiniz.");
    for (QChar c : userName) {
        const char16_t u = c.unicode();
        if (!((u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') || u == u'_'))
            return QStringLiteral("Kullanıcı adında yalnızca A-Z harfleri, rakamlar ve alt çizgi (_) kullanılabilir.");
    }
    if (userName.compare(QLatin1String("SYSDBA"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("SYSDBA sunucunun yönetici hesabıdır; bir program kullanıcısına bu ad verilemez.");
    return {};
}

// Checks run in order: first name, surname, user-name rules, uniqueness, then a password only when
// a new account is needed. The count leaves out the row's own key, so saving an unchanged row does
// not find itself; with empty key text every row is compared.
QString UserRowProblem(DataModule& dm, const UserRowInput& row, const QVariant& ownKey)
{
    if (row.adi.isEmpty())
        return QStringLiteral("Kullanıcı adını girmelisiniz.");
    if (row.soyadi.isEmpty())
        return QStringLiteral("Kullanıcı soyadını girmelisiniz.");
    if (const QString problem = UserNameProblem(row.userName); !problem.isEmpty())
        return problem;
    // The server's account names ignore letter case, so the rows must too.
    QString sql =
        QStringLiteral("SELECT COUNT(*) FROM PERSONEL\r\nWHERE UPPER(USERNAME) = ") + QuotedStr(row.userName.toUpper());
    if (const QString key = KeyValueText(ownKey); !key.isEmpty())
        sql += QStringLiteral("\r\nAND BLPERKODU <> ") + QuotedStr(key);
    fb::Statement st(dm.DB_KUSAK, dm.TR_KUSAK);
    st.prepare(sql);
    st.execute();
    // A query that returns no row counts as not taken.
    const bool taken = st.fetch() && st.value(0).toLongLong() > 0;
    st.closeCursor();
    if (taken)
        return QStringLiteral("Bu kullanıcı adı daha önce kaydedilmiş. Lütfen değiştiriniz.");
    if (row.newAccountNeeded && row.password.isEmpty())
        return QStringLiteral("Kullanıcı şifresini girmelisiniz.");
    return {};
}

// A wrong old password is reported before mismatched repeats, and an empty new password before
// both.
QString PasswordChangeProblem(const QString& oldPassword, const QString& newPassword, const QString& repeated,
                              const QString& currentPassword)
{
    if (newPassword.isEmpty())
        return QStringLiteral("Yeni şifreyi girmelisiniz.");
    if (oldPassword != currentPassword)
        return QStringLiteral("Hatalı Eski Şifre...");
    if (newPassword != repeated)
        return QStringLiteral("Girdiğiniz yeni şifreler uyumsuz.Lütfen yeniden giriniz.");
    return {};
}

// Changes the password of the account DB_KUSAK is connected as, through the service opened with
// that same account.
void ChangeLoginPassword(DataModule& dm, const QString& newPassword)
{
    fb::UserInfo account;
    account.userName = dm.DB_KUSAK.param(QStringLiteral("user_name"));
    account.password = newPassword;
    UserService(dm).modifyUser(account);
}

// Allows 0x21 to 0x7e, printable ASCII without space: "Sifre1!" passes, while "Şifre" (Ş) and "a
// b" (space) are refused.
QString PasswordCharactersProblem(const QString& password)
{
    // What the login form sends must reach the server byte for byte, whatever the code page.
    for (QChar c : password)
        if (c.unicode() < 0x21 || c.unicode() > 0x7e)
            return QStringLiteral("Şifrede Türkçe harf, boşluk ve benzeri karakterler kullanılamaz.\r\n"
                                  "Yalnızca a-z, A-Z harfleri, rakamlar ve işaretler kullanılabilir.");
    return {};
}

// The old password is tested by opening a separate connection as the user. A login refusal,
// recognised by code or message text, means a wrong old password, and other errors propagate. The
// repeat check comes only after that test, and the change runs on that connection before it is
// closed.
QString ChangeOwnPassword(const QString& database, const QString& userName, const QString& oldPassword,
                          const QString& newPassword, const QString& repeated)
{
    if (newPassword.isEmpty())
        return QStringLiteral("Yeni şifreyi girmelisiniz.");
    if (const QString problem = PasswordCharactersProblem(newPassword); !problem.isEmpty())
        return problem;
    // The server, not what was typed at login, says whether the old password is right.
    fb::Database own;
    own.setDatabaseName(database);
    own.setParams({QStringLiteral("user_name=") + userName, QStringLiteral("password=") + oldPassword,
                   QStringLiteral("lc_ctype=WIN1254")});
    try {
        own.open();
    } catch (const fb::Error& e) {
        if (e.gdsCode() == kLoginRefusedCode || e.text().contains(QLatin1String("Your user name and password")))
            return QStringLiteral("Hatalı Eski Şifre...");
        throw;
    }
    if (newPassword != repeated)
        return QStringLiteral("Girdiğiniz yeni şifreler uyumsuz.Lütfen yeniden giriniz.");
    fb::Transaction tr(own);
    own.executeImmediate(tr, QStringLiteral("ALTER CURRENT USER SET PASSWORD ") + QuotedStr(newPassword));
    tr.commit();
    own.close();
    return {};
}

// Clears the stored password of every PERSONEL row that has one and commits through the module.
void BlankStoredUserPasswords(DataModule& dm)
{
    fb::Statement st(dm.DB_KUSAK, dm.TR_KUSAK);
    st.prepare(QStringLiteral("UPDATE PERSONEL SET USERPWD = NULL\r\nWHERE USERPWD IS NOT NULL"));
    st.execute();
    dm.commitRetaining();
}

// ---------------------------------------------------------------- the users screen

UsersScreenLink* CurrentUsersScreen() { return g_screen; }
void setUsersScreen(UsersScreenLink* screen) { g_screen = screen; }

namespace {

// A rename needs an edit, a recorded earlier name and a new name that differs ignoring case: "ALI"
// to "VELI" is a rename and needs a new account, while "ALI" to "ali" is not. With no screen the
// password is empty, so an existing account keeps its password and a missing one is refused.
void beforeUserPost(DataModule& dm, Dataset& ds, UserEditState& state)
{
    UsersScreenLink* screen = CurrentUsersScreen();
    const QString userName = fieldText(ds, "USERNAME");
    const bool isNew = ds.state() == Dataset::State::Insert;
    const bool renamed =
        !isNew && !state.nameBeforeEdit.isEmpty() && state.nameBeforeEdit.compare(userName, Qt::CaseInsensitive) != 0;
    UserRowInput input;
    input.adi = fieldText(ds, "ADI");
    input.soyadi = fieldText(ds, "SOYADI");
    input.userName = userName;
    input.password = screen ? screen->typedPassword() : QString();
    input.newAccountNeeded = isNew || renamed;
    const UserRights rights = screen ? screen->rightsRow() : UserRights::fromRow(ds);

    // Everything about the row is settled before the server changes.
    if (const QString problem = UserRowProblem(dm, input, ds.value(QStringLiteral("BLPERKODU"))); !problem.isEmpty()) {
        ShowInfo(problem);
        Abort();
    }
    const bool exists = Personel_Ara(dm, userName);
    if (!exists && input.password.isEmpty()) {
        // The row's account is gone from the server: it can only come back with a password.
        ShowInfo(QStringLiteral("Kullanıcı şifresini girmelisiniz."));
        Abort();
    }
    fb::UserInfo account;
    account.userName = userName;
    account.password = input.password;
    // An existing account is modified only when a password was typed; a missing one is created
    // with it.
    if (exists) {
        if (!input.password.isEmpty())
            UserService(dm).modifyUser(account);
    } else {
        UserService(dm).addUser(account);
    }
    // Grants are rebuilt on every post, even when the rights did not change.
    Yetkilendir(dm, userName, rights);

    // RxdenYetkiAktar
    ds.setValue(QStringLiteral("G_INSERT"), rights.insert ? QStringLiteral("1") : QStringLiteral("0"));
    ds.setValue(QStringLiteral("G_UPDATE"), rights.edit ? QStringLiteral("1") : QStringLiteral("0"));
    ds.setValue(QStringLiteral("G_DELETE"), rights.del ? QStringLiteral("1") : QStringLiteral("0"));
    // The password lives in the server's account only: every user may read this table.
    ds.setValue(QStringLiteral("USERPWD"), QVariant());
    // A key is drawn only for a row without one. NextGeneratorValue gives -1 when it fails, hence
    // the test key < 1; by this point the account and grants have already been changed.
    if (ds.isNull(QStringLiteral("BLPERKODU"))) {
        const int key = NextGeneratorValue(dm, QStringLiteral("KULLANICI_GEN"), 1);
        if (key < 1) {
            ShowInfo(QStringLiteral(
                "Kullanıcıya anahtar verilemedi: kullanıcı sayacı (KULLANICI_GEN) okunamadı.\r\nKayıt yapılmadı."));
            Abort();
        }
        ds.setValue(QStringLiteral("BLPERKODU"), double(key));
    }
    // Set last, after every refusal, so a refused post never leaves an old name to drop.
    state.renamedFrom = renamed ? state.nameBeforeEdit : QString();
}

// A renamed user's old account and grants go once the row holds the new name.
void dropRenamedAccount(DataModule& dm, UserEditState& state)
{
    // Both names are cleared before any server call, so each rename is acted on at most once, even
    // if a call below throws.
    const QString old = state.renamedFrom;
    state.renamedFrom.clear();
    state.nameBeforeEdit.clear();
    // Old names that UserNameProblem refuses are skipped, because requireUserName would throw on
    // them.
    if (old.isEmpty() || !UserNameProblem(old).isEmpty())
        return;
    if (Personel_Ara(dm, old))
        UserService(dm).deleteUser(old);
    TumYetkileriKaldir(dm, old);
    StoredProcYetkiKaldir(dm, old);
    dm.commitRetaining();
}

// Refuses anyone but kAdminUser, then checks the delete right, then asks. Rows with names no
// account can have are still deleted, but without server steps; their removals commit in
// afterDelete.
void beforeUserDelete(DataModule& dm, Dataset& ds)
{
    // Told before being asked: only the administrator removes server accounts.
    if (Login().currentUser != kAdminUser)
        throw Refusal(kAdministratorOnlyMessage);
    RequireTableRight(dm.DB_KUSAK, QStringLiteral("PERSONEL"), TableRight::Delete);

    if (ConfirmBox(1) != MbYes)
        Abort();
    const QString userName = fieldText(ds, "USERNAME");
    // A row an older version left with a name no account can have (or the administrator's)
    // has no account or grants of its own to remove.
    if (!UserNameProblem(userName).isEmpty())
        return;
    if (Personel_Ara(dm, userName))
        UserService(dm).deleteUser(userName);
    TumYetkileriKaldir(dm, userName);
    StoredProcYetkiKaldir(dm, userName);
}

} // namespace

// The lambdas share one UserEditState through a shared_ptr and capture dm by reference. afterPost
// commits the new row first and only then drops the renamed user's old account.
void installUserHandlers(DataModule& dm)
{
    auto state = std::make_shared<UserEditState>();
    Dataset& ds = dm.Kullanici_Ds;
    ds.afterEdit = [state](Dataset& d) { state->nameBeforeEdit = fieldText(d, "USERNAME"); };
    ds.beforePost = [&dm, state](Dataset& d) { beforeUserPost(dm, d, *state); };
    ds.afterPost = [&dm, state](Dataset&) {
        dm.commitRetaining();
        dropRenamedAccount(dm, *state);
    };
    ds.beforeDelete = [&dm](Dataset& d) { beforeUserDelete(dm, d); };
    ds.afterDelete = [&dm](Dataset&) { dm.commitRetaining(); };
    // Clearing the earlier name ensures a new row is never taken for a rename.
    ds.afterInsert = [state](Dataset&) {
        state->nameBeforeEdit.clear();
        if (UsersScreenLink* screen = CurrentUsersScreen()) {
            screen->RxeYetkiAktar();
            screen->afterUserInsert();
        }
    };
    ds.afterScroll = [](Dataset&) {
        if (UsersScreenLink* screen = CurrentUsersScreen())
            screen->RxeYetkiAktar();
    };
    // Clears both names so a cancelled edit cannot later drop an account, rolls back the module's
    // uncommitted work, and reloads the screen's rights from the row.
    ds.afterCancel = [&dm, state](Dataset&) {
        state->nameBeforeEdit.clear();
        state->renamedFrom.clear();
        dm.rollbackRetaining();
        if (UsersScreenLink* screen = CurrentUsersScreen())
            screen->RxeYetkiAktar();
    };
}
