#pragma once
// A fresh database of the current structure on a connection of its own, with an open
// transaction for the test's statements.
#include "data/Schema.h"
#include "fb/Firebird.h"

#include <QString>
#include <QStringList>

#include <memory>

class TestDb {
public:
    static QStringList embeddedParams()
    {
        return {QStringLiteral("user_name=SYSDBA"), QStringLiteral("password=x"), QStringLiteral("lc_ctype=WIN1254")};
    }
    // path: a file (embedded engine) or "127.0.0.1:" + a file (the server, with params).
    explicit TestDb(const QString& path, const QStringList& params = embeddedParams())
    {
        createEmptyDatabase(path, params);
        db.setDatabaseName(path);
        db.setParams(params);
        db.open();
        tr = std::make_unique<fb::Transaction>(db);
        tr->start();
    }
    ~TestDb()
    {
        tr.reset();
        db.close();
    }
    TestDb(const TestDb&) = delete;
    TestDb& operator=(const TestDb&) = delete;

    // Runs one statement and commits, keeping the transaction open.
    void exec(const QString& sql)
    {
        fb::Statement st(db, *tr);
        st.prepare(sql);
        st.execute();
        tr->commitRetaining();
    }

    fb::Database db;
    std::unique_ptr<fb::Transaction> tr;
};
