/*
 * Gives a test a database file with one connection and one long-lived transaction. The constructor
 * either creates an empty database or copies the generated family, then open() connects with the
 * embedded parameters and starts the transaction that exec, personCount and keys all share.
 */
#include "ScratchDb.h"

#include "SchemaFixtures.h"
#include "core/SqlText.h"
#include "data/Schema.h"

ScratchDb::ScratchDb(const QString& path)
{
    createEmptyDatabase(path, fixtures::embeddedParams());
    open(path);
}

ScratchDb::ScratchDb(const QString& path, const GeneratedFamily& family)
{
    copyGeneratedFamily(path, family);
    open(path);
}

void ScratchDb::open(const QString& path)
{
    db.setDatabaseName(path);
    db.setParams(fixtures::embeddedParams());
    db.open();
    // exec commits with the transaction kept open, so later reads through the same object see what
    // it wrote.
    tr = std::make_unique<fb::Transaction>(db);
    tr->start();
}

ScratchDb::~ScratchDb()
{
    // The transaction is released before the connection it was started on is closed.
    tr.reset();
    db.close();
}

void ScratchDb::exec(const QString& sql)
{
    fb::Statement st(db, *tr);
    st.prepare(sql);
    st.execute();
    tr->commitRetaining();
}

int ScratchDb::personCount()
{
    fb::Statement st(db, *tr);
    st.prepare(QStringLiteral("SELECT COUNT(*) FROM KISI"));
    st.execute();
    // -1 when the count query returns no row.
    return st.fetch() ? st.value(0).toInt() : -1;
}

QStringList ScratchDb::keys(const QString& sql)
{
    fb::Statement st(db, *tr);
    st.prepare(sql);
    st.execute();
    QStringList out;
    while (st.fetch())
        for (int i = 0; i < st.columnCount(); ++i)
            out << KeyValueText(st.value(i));
    return out;
}
