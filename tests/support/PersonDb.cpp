/*
 * Sets up a fresh database file in a temporary home, connects a new data module to it and passes
 * that module to setD_Genel, with the login state set as a server-mode user. addPerson reserves a
 * key from KISI_GEN and inserts the row through exec, which commits retaining on the module's own
 * transaction. committedValue opens a separate connection so that it reads only what has been
 * committed.
 */
#include "PersonDb.h"

#include "SchemaFixtures.h"
#include "data/DataModule.h"
#include "data/LoginState.h"
#include "data/Schema.h"
#include "core/SqlText.h"
#include "fb/Firebird.h"

PersonDb::PersonDb()
{
    m_dbPath = m_home.path() + QStringLiteral("KUSAK.FDB");
    createEmptyDatabase(m_dbPath, fixtures::embeddedParams());
    m_module = std::make_unique<DataModule>();
    setD_Genel(m_module.get());
    m_module->DB_KUSAK.setDatabaseName(m_dbPath);
    m_module->DB_KUSAK.setParams(fixtures::embeddedParams());
    m_module->DB_KUSAK.open();
    m_module->Ayar_Ds.open();
    Login() = LoginState{};
    Login().currentUser = QStringLiteral("Yetkili");
    Login().currentUserFirstName = QStringLiteral("Yetkili");
    Login().serverMode = true;
}

PersonDb::~PersonDb()
{
    // The module's connection is closed before null is handed back to setD_Genel.
    m_module->closeConnection();
    setD_Genel(nullptr);
}

void PersonDb::exec(const QString& sql)
{
    fb::Statement st(m_module->DB_KUSAK, m_module->TR_KUSAK);
    st.prepare(sql);
    st.execute();
    m_module->commitRetaining();
}

qint64 PersonDb::addPerson(const QString& ad, const QString& soyad, const QString& gender, qint64 father, qint64 mother,
                           qint64 spouse)
{
    fb::Statement gen(m_module->DB_KUSAK, m_module->TR_KUSAK);
    gen.prepare(QStringLiteral("SELECT GEN_ID(KISI_GEN, 1) FROM RDB$DATABASE"));
    gen.execute();
    gen.fetch();
    // Each call advances KISI_GEN by one and uses the new value as the key.
    const qint64 key = gen.value(0).toLongLong();
    gen.closeCursor();
    // Keys of 0 or below are written as NULL; the person code is T followed by the key, so key 15
    // gives 'T15'.
    auto link = [](qint64 k) { return k > 0 ? QString::number(k) : QStringLiteral("NULL"); };
    exec(QStringLiteral(
             "INSERT INTO KISI (BLKISIKODU, KISI_KOD, AD, SOYAD, CINSIYET, BABA_KOD, ANNE_KOD, ES_KOD, KAYDEDEN) "
             "VALUES (%1, %2, %3, %4, %5, %6, %7, %8, 'Yetkili')")
             .arg(key)
             .arg(QuotedStr(QStringLiteral("T%1").arg(key)), QuotedStr(ad), QuotedStr(soyad), QuotedStr(gender),
                  link(father), link(mother), link(spouse)));
    return key;
}

QVariant PersonDb::committedValue(const QString& sql)
{
    fb::Database db;
    db.setDatabaseName(m_dbPath);
    db.setParams(fixtures::embeddedParams());
    db.open();
    fb::Transaction tr(db);
    fb::Statement st(db, tr);
    st.prepare(sql);
    st.execute();
    // An empty result gives an invalid QVariant.
    const QVariant v = st.fetch() ? st.value(0) : QVariant();
    st.closeCursor();
    tr.commit();
    return v;
}
