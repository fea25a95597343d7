#pragma once
// A database opened through the local server by the administrator login, shared by the tests of
// one program, and what the tests need around it: real client logins over TCP, the server's
// privileges of a user, and server accounts that are removed again whatever happens.
#include "data/DataModule.h"
#include "fb/Firebird.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <map>
#include <memory>

namespace userstest {

// Set up once: false when no server answers on 127.0.0.1:3050 (the tests then skip).
bool serverReady();
DataModule& adminModule();
// "127.0.0.1:" + the database file.
QString database();
QStringList adminParams();
// Logs the administrator in again (server mode through the local server).
void adminLogin();
// Logs a program user in on the shared module as a client workstation does (TCP to 127.0.0.1);
// adminLogin() puts the administrator's settings back.
void clientProgramLogin(const QString& userName, const QString& password);
// A server account with SELECT and EXECUTE only (and what rights add), as the users screen
// leaves a new user.
void makeAccount(const QString& userName, const QString& password, bool insert = false, bool edit = false,
                 bool del = false);

// A user name no other test and no other developer's run uses: prefix, random part.
QString uniqueName(const QString& prefix);

// The privileges the server holds for a user: table or procedure -> privilege letters (S, I, U,
// D, X).
std::map<QString, QSet<QChar>> privileges(const QString& userName);
bool accountExists(const QString& userName);
void dropAccount(const QString& userName); // ignores a missing account

// Removes the accounts (and nothing else) when it goes out of scope.
struct AccountGuard {
    QStringList names;
    ~AccountGuard();
};

// A client workstation's connection over TCP with a program user's account.
std::unique_ptr<fb::Database> clientLogin(const QString& userName, const QString& password);
// The text of the failure of a client login; empty when it succeeded.
QString clientLoginError(const QString& userName, const QString& password);

} // namespace userstest
