/*
 * Sets up, on first use, one program folder under the server's scratch folder and one DataModule
 * logged in as administrator in server mode, and hands them to every test of the program; later
 * calls reuse this shared state. Both login helpers switch TAVRION_HOME and rewrite the stored
 * connection settings before RunLogin, so an administrator and a client login differ only in those
 * settings and the user given. Server accounts are added and removed through the services API as
 * SYSDBA, while privileges are read on a separate connection that sees only committed grants.
 */
#include "UsersServer.h"

#include "TestSupport.h"
#include "core/IniFile.h"
#include "data/Connection.h"
#include "data/LoginState.h"
#include "data/UserAccounts.h"
#include "fb/Services.h"

#include <QDir>
#include <QFile>
#include <QUuid>

#include <sys/stat.h>

namespace userstest {
namespace {

struct Shared {
    // tried is set before any check, so a failed setup is not repeated for each test; ready is set
    // only at the end of a setup that ran through.
    bool tried = false;
    bool ready = false;
    QString home;
    std::unique_ptr<DataModule> dm;
};

Shared& shared()
{
    static Shared s;
    return s;
}

fb::Service adminService()
{
    return fb::Service(QStringLiteral("127.0.0.1"), QStringLiteral("SYSDBA"), testenv::adminPassword());
}

void setUp()
{
    Shared& s = shared();
    s.tried = true;
    // Returning here leaves ready false, and the tests skip.
    if (!testenv::serverAvailable() || testenv::adminPassword().isEmpty())
        return;
    // A program folder the server's own user may create the database in.
    s.home = testenv::serverScratchDir() + "/users-" + QUuid::createUuid().toString(QUuid::Id128).left(8) + "/";
    QDir().mkpath(s.home + "Data/Ini");
    // Both the home folder and its Data folder get mode 0777 so the server's own user can create
    // the database file in them.
    for (const QString& d : {s.home, s.home + "Data/"})
        ::chmod(QFile::encodeName(d).constData(), 0777);
    qputenv("TAVRION_HOME", s.home.toLocal8Bit());
    ConnectionSettings cs;
    cs.serverClient = true;
    cs.iletisimPrt = QStringLiteral("TCP/IP");
    cs.yerelSunucu = true;
    // The settings are saved before the DataModule is made and before the first login reads them.
    cs.store(FSAyar());
    FSAyar().save();
    s.dm = std::make_unique<DataModule>();
    // adminLogin works on shared().dm, so the module must already exist here.
    adminLogin();
    // A procedure, so that EXECUTE grants have something to cover.
    fb::Transaction tr(s.dm->DB_KUSAK);
    s.dm->DB_KUSAK.executeImmediate(
        tr, QStringLiteral("CREATE PROCEDURE TV_SAYI RETURNS (N INTEGER) AS BEGIN N = 1; SUSPEND; END"));
    tr.commit();
    s.ready = true;
}

} // namespace

bool serverReady()
{
    // Only the first call runs the setup; later calls report its result.
    if (!shared().tried)
        setUp();
    return shared().ready;
}

// The module exists only after a setup that reached the end; call this only after serverReady()
// returned true.
DataModule& adminModule() { return *shared().dm; }

QString database() { return QStringLiteral("127.0.0.1:") + shared().home + QStringLiteral("Data/KUSAK.FDB"); }

QStringList adminParams()
{
    return {QStringLiteral("user_name=SYSDBA"), QStringLiteral("password=") + testenv::adminPassword(),
            QStringLiteral("lc_ctype=WIN1254")};
}

namespace {
void storeSettings(bool server)
{
    ConnectionSettings cs;
    cs.serverClient = server;
    cs.iletisimPrt = QStringLiteral("TCP/IP");
    // Server mode sets both serverClient and yerelSunucu; a client login (server false) clears
    // both.
    cs.yerelSunucu = server;
    cs.serverAdi = QStringLiteral("127.0.0.1");
    cs.dbYolu = shared().home + QStringLiteral("Data");
    cs.store(FSAyar());
    FSAyar().save();
}
} // namespace

void clientProgramLogin(const QString& userName, const QString& password)
{
    qputenv("TAVRION_HOME", shared().home.toLocal8Bit());
    storeSettings(false);
    // The login state is reset so nothing from the previous login carries over to this one.
    Login() = LoginState{};
    LoginInput in;
    in.user = userName;
    in.password = password;
    // A failed login throws, so the test stops instead of running on a wrong session.
    if (RunLogin(*shared().dm, in) != LoginResult::LoggedIn)
        throw std::runtime_error("client login failed");
}

void makeAccount(const QString& userName, const QString& password, bool insert, bool edit, bool del)
{
    fb::UserInfo account;
    account.userName = userName;
    account.password = password;
    adminService().addUser(account);
    DataModule& dm = *shared().dm;
    // Rights are written through the administrator's module and committed with the transaction
    // kept open, so a separate connection sees them.
    Yetkilendir(dm, userName, UserRights{insert, edit, del});
    dm.commitRetaining();
}

void adminLogin()
{
    qputenv("TAVRION_HOME", shared().home.toLocal8Bit());
    storeSettings(true);
    Login() = LoginState{};
    LoginInput in;
    in.password = testenv::adminPassword();
    if (RunLogin(*shared().dm, in) != LoginResult::LoggedIn)
        throw std::runtime_error("administrator login failed");
}

QString uniqueName(const QString& prefix)
{
    // Id128 gives the UUID as bare hexadecimal digits; the first eight, in upper case, follow the
    // prefix, for example "TVF_" plus eight characters.
    return prefix + QUuid::createUuid().toString(QUuid::Id128).left(8).toUpper();
}

std::map<QString, QSet<QChar>> privileges(const QString& userName)
{
    // A connection of its own sees only what was committed.
    fb::Database db;
    db.setDatabaseName(database());
    db.setParams(adminParams());
    db.open();
    std::map<QString, QSet<QChar>> out;
    {
        fb::Transaction tr(db);
        fb::Statement st(db, tr);
        st.prepare(QStringLiteral("SELECT TRIM(RDB$RELATION_NAME), TRIM(RDB$PRIVILEGE) FROM RDB$USER_PRIVILEGES\n"
                                  "WHERE RDB$USER = '%1' AND RDB$USER_TYPE = 8")
                       .arg(userName));
        st.execute();
        while (st.fetch())
            out[st.value(0).toString()].insert(st.value(1).toString().at(0));
        st.closeCursor();
        tr.commit();
    }
    db.close();
    return out;
}

bool accountExists(const QString& userName) { return adminService().userExists(userName); }

void dropAccount(const QString& userName)
{
    // Every error is swallowed, so AccountGuard's destructor cannot throw.
    try {
        if (accountExists(userName))
            adminService().deleteUser(userName);
    } catch (...) {}
}

AccountGuard::~AccountGuard()
{
    // Each name is dropped in turn; names without an account are skipped by dropAccount.
    for (const QString& n : names)
        dropAccount(n);
}

std::unique_ptr<fb::Database> clientLogin(const QString& userName, const QString& password)
{
    auto db = std::make_unique<fb::Database>();
    db->setDatabaseName(database());
    db->setParams({QStringLiteral("user_name=") + userName, QStringLiteral("password=") + password,
                   QStringLiteral("lc_ctype=WIN1254")});
    db->open();
    return db;
}

QString clientLoginError(const QString& userName, const QString& password)
{
    try {
        auto db = clientLogin(userName, password);
        // On success the connection is closed at once; a failure thrown by open() is caught and
        // its text returned.
        db->close();
        return {};
    } catch (const fb::Error& e) {
        return e.text();
    }
}

} // namespace userstest
