/*
 * Tests the fb layer against a real database. Typed values are written as parameters and read back
 * with their column type, name, relation and null flag. Values that do not fit must throw an error
 * whose text holds an expected fragment, and no row may be inserted. A blob of over five megabytes
 * is sent through a server connection. Other tests check the new database's on-disk structure,
 * character set and client library, Turkish letters in server errors, and single-row results of
 * RETURNING. FbValues tests use the fixture's db; the blob test creates its own server database.
 */
#include "FbTestSupport.h"

#include <QDateTime>
#include <QRandomGenerator>

using namespace fbtest;

namespace {

// One round-trip case: column follows "X" in the CREATE TABLE, value goes to setParam, expected is
// compared with value(0), and type is the column type the statement must report.
struct TypedCase {
    const char* column; // column definition
    QVariant value;     // written as a parameter
    QVariant expected;  // read back
    fb::SqlType type;
};

std::vector<TypedCase> typedCases()
{
    const QDate date(1923, 10, 29);
    const QTime time(23, 59, 58, 123);
    // 9007199254740993 is 2^53 + 1, which a double cannot hold, so a pass through double would
    // read back 9007199254740992. The "-42", "2.5" and "2024-03-05" strings check text converted
    // to the column's type, and a QDate into TIMESTAMP expects midnight.
    return {
        {"INTEGER", QVariant(), QVariant(), fb::SqlType::Integer},
        {"INTEGER", 2147483647, qint64(2147483647), fb::SqlType::Integer},
        {"SMALLINT", -32768, qint64(-32768), fb::SqlType::Integer},
        {"BIGINT", qint64(9007199254740993), qint64(9007199254740993), fb::SqlType::Integer}, // beyond double
        {"BIGINT", "-42", qint64(-42), fb::SqlType::Integer},
        {"NUMERIC(15,2)", 1234.56, 1234.56, fb::SqlType::Float},
        {"DOUBLE PRECISION", 1.0 / 3.0, 1.0 / 3.0, fb::SqlType::Float},
        {"DOUBLE PRECISION", "2.5", 2.5, fb::SqlType::Float},
        {"DOUBLE PRECISION", QVariant(), QVariant(), fb::SqlType::Float},
        {"DATE", date, date, fb::SqlType::Date},
        {"DATE", "2024-03-05", QDate(2024, 3, 5), fb::SqlType::Date},
        {"DATE", QDate(1, 1, 1), QDate(1, 1, 1), fb::SqlType::Date},
        {"TIME", time, time, fb::SqlType::Time},
        {"TIMESTAMP", QDateTime(date, time), QDateTime(date, time), fb::SqlType::Timestamp},
        {"TIMESTAMP", date, QDateTime(date, QTime(0, 0)), fb::SqlType::Timestamp},
        {"VARCHAR(40) CHARACTER SET WIN1254", "Gülşen Ağaoğlu", "Gülşen Ağaoğlu", fb::SqlType::Text},
        {"VARCHAR(40) CHARACTER SET WIN1254", "", "", fb::SqlType::Text}, // empty is not null
        {"VARCHAR(40) CHARACTER SET WIN1254", QVariant(), QVariant(), fb::SqlType::Text},
        {"BOOLEAN", true, true, fb::SqlType::Boolean},
        {"BLOB SUB_TYPE TEXT CHARACTER SET WIN1254", "Not: ığüşöç", "Not: ığüşöç", fb::SqlType::Blob},
        {"BLOB SUB_TYPE 0", QByteArray("\x00\x01\xFF", 3), QByteArray("\x00\x01\xFF", 3), fb::SqlType::Blob},
    };
}

} // namespace

using FbValues = EmbeddedDb;

TEST_F(FbValues, TypedValuesRoundTrip)
{
    const auto cases = typedCases();
    QStringList ddl;
    // Case i gets its own table Vi, so each SELECT sees only that case's row. All tables are
    // created in one run before any insert.
    for (size_t i = 0; i < cases.size(); ++i)
        ddl << QStringLiteral("CREATE TABLE V%1 (X %2)").arg(i).arg(QLatin1String(cases[i].column));
    run(*db, ddl);
    for (size_t i = 0; i < cases.size(); ++i) {
        const TypedCase& c = cases[i];
        SCOPED_TRACE(QStringLiteral("%1 %2 <- %3").arg(i).arg(c.column, c.value.toString()).toStdString());
        const QString table = QStringLiteral("V%1").arg(i);
        // Each case uses a fresh transaction, ended by commit after its checks.
        fb::Transaction tr(*db);
        fb::Statement st(*db, tr);
        st.prepare("INSERT INTO " + table + " (X) VALUES (?)");
        st.setParam(0, c.value);
        st.execute();
        // commitRetaining makes the insert permanent but leaves tr usable, so the same statement
        // can run the SELECT in it.
        tr.commitRetaining();

        st.prepare("SELECT X FROM " + table);
        st.execute();
        ASSERT_TRUE(st.fetch());
        EXPECT_EQ(st.column(0).type, c.type);
        EXPECT_EQ(st.column(0).name, "X");
        EXPECT_EQ(st.column(0).relation, table);
        const QVariant got = st.value(0);
        // The null flag must agree with the expectation, so the "" case proves an empty string is
        // not stored as null.
        EXPECT_EQ(st.isNull(0), c.expected.isNull());
        if (c.expected.isNull()) {
            EXPECT_TRUE(got.isNull());
            EXPECT_TRUE(st.blobId(0).isEmpty());
        } else if (c.expected.typeId() == QMetaType::Double) {
            EXPECT_EQ(got.typeId(), QMetaType::Double);
            EXPECT_DOUBLE_EQ(got.toDouble(), c.expected.toDouble());
        } else {
            // The type id must match exactly, e.g. every integer column reads as qint64.
            EXPECT_EQ(got.typeId(), c.expected.typeId()) << got.typeName();
            EXPECT_EQ(got, c.expected) << got.toString().toStdString();
        }
        // Exactly one row per table.
        EXPECT_FALSE(st.fetch());
        tr.commit();
    }
}

TEST_F(FbValues, ValuesThatDoNotFitAreErrorsNotZeroes)
{
    run(*db, {"CREATE TABLE T (I INTEGER, S SMALLINT, D DOUBLE PRECISION, DT DATE, TS TIMESTAMP)"});
    struct Bad {
        const char* column;
        QVariant value;
        const char* fragment;
    };
    const Bad cases[] = {
        {"I", "on iki", "sayı"},
        {"I", qint64(1) << 40, "numeric value is out of range"},
        {"S", 40000, "numeric value is out of range"},
        {"D", "12,5", "sayı"}, // decimal comma is not guessed
        {"DT", "31.02.2024", "tarih"},
        {"DT", QDate(), "tarih"},
        {"TS", "yarın", "tarih ve saat"},
    };
    // One transaction holds every refused insert. The count of 0 after commit shows none of them
    // left a row.
    fb::Transaction tr(*db);
    fb::Statement st(*db, tr);
    for (const Bad& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 <- %2").arg(c.column, c.value.toString()).toStdString());
        st.prepare(QStringLiteral("INSERT INTO T (%1) VALUES (?)").arg(c.column));
        st.setParam(0, c.value);
        try {
            st.execute();
            // ADD_FAILURE, unlike FAIL, lets the remaining cases run.
            ADD_FAILURE() << "accepted";
        } catch (const fb::Error& e) {
            EXPECT_TRUE(e.text().contains(c.fragment)) << e.text().toStdString();
        }
    }
    tr.commit();
    EXPECT_EQ(scalar(*db, "SELECT COUNT(*) FROM T").toLongLong(), 0);
    // The statement has one parameter, so index 1 must throw.
    EXPECT_THROW(st.setParam(1, 1), fb::Error);
}

TEST(FbBlob, FiveMegabytesRoundTripThroughTheServer)
{
    auto db = createDatabase(serverDatabaseName("BLOB"), serverParams());
    run(*db, {"CREATE TABLE P (ID INTEGER, RESIM BLOB SUB_TYPE 0)"});
    // 5 MiB + 17 is 5242897 bytes. fillRange writes size/4 = 1310724 words, i.e. 5242896 bytes, so
    // the last byte is set by hand below.
    QByteArray data(5 * 1024 * 1024 + 17, Qt::Uninitialized);
    // A fixed seed gives the same data on every run.
    QRandomGenerator rng(1923);
    rng.fillRange(reinterpret_cast<quint32*>(data.data()), data.size() / 4);
    data[data.size() - 1] = '\x7F';

    fb::Transaction tr(*db);
    fb::Statement st(*db, tr);
    st.prepare("INSERT INTO P (ID, RESIM) VALUES (1, ?)");
    st.setParam(0, data);
    st.execute();
    tr.commit();

    // The server-side length is checked before the contents are read back.
    EXPECT_EQ(scalar(*db, "SELECT OCTET_LENGTH(RESIM) FROM P").toLongLong(), data.size());
    st.prepare("SELECT ID, RESIM FROM P");
    st.execute();
    ASSERT_TRUE(st.fetch());
    const QByteArray back = st.value("RESIM").toByteArray();
    EXPECT_EQ(back.size(), data.size());
    EXPECT_TRUE(back == data);
    // The id alone reads the same contents.
    EXPECT_TRUE(fb::readBlob(tr, st.blobId(1)) == data);
}

TEST_F(FbValues, NewDatabaseHasOnDiskStructure12)
{
    const fb::OdsVersion ods = db->odsVersion();
    EXPECT_EQ(ods.major, 12);
    EXPECT_EQ(ods.minor, 0);
    // The system column is fixed-width and comes back padded with spaces.
    EXPECT_EQ(scalar(*db, "SELECT RDB$CHARACTER_SET_NAME FROM RDB$DATABASE").toString().trimmed(), "WIN1254");
    EXPECT_TRUE(fb::clientLibraryVersion().startsWith("3.")) << fb::clientLibraryVersion().toStdString();
}

TEST_F(FbValues, ServerErrorsKeepTurkishLetters)
{
    run(*db, {"CREATE TABLE T (AD VARCHAR(20) CHARACTER SET WIN1254 NOT NULL PRIMARY KEY)",
              "CREATE EXCEPTION E_YASAK 'Bu kişi silinemez: ağaçta çocuğu var'"});
    run(*db, {"INSERT INTO T VALUES ('Çağrı')"});
    try {
        // A second insert of the same key must fail, and its message must carry the key value with
        // its WIN1254 letters intact.
        run(*db, {"INSERT INTO T VALUES ('Çağrı')"});
        FAIL() << "duplicate key accepted";
    } catch (const fb::Error& e) {
        EXPECT_TRUE(e.text().contains("violation of PRIMARY or UNIQUE KEY")) << e.text().toStdString();
        EXPECT_TRUE(e.text().contains("Çağrı")) << e.text().toStdString();
    }
    try {
        // The block raises the user exception, whose message must arrive unchanged.
        run(*db, {"EXECUTE BLOCK AS BEGIN EXCEPTION E_YASAK; END"});
        FAIL() << "exception not raised";
    } catch (const fb::Error& e) {
        EXPECT_TRUE(e.text().contains("Bu kişi silinemez: ağaçta çocuğu var")) << e.text().toStdString();
    }
}

TEST_F(FbValues, SingletonResultsReadAsOneRow)
{
    run(*db, {"CREATE TABLE T (ID INTEGER GENERATED BY DEFAULT AS IDENTITY, AD VARCHAR(10))"});
    fb::Transaction tr(*db);
    fb::Statement st(*db, tr);
    st.prepare("INSERT INTO T (AD) VALUES (?) RETURNING ID");
    // INSERT ... RETURNING is not a select, yet fetch yields exactly one row after each execute.
    EXPECT_FALSE(st.isSelect());
    // The identity column starts at 1, so the two inserts return 1 and then 2; the column is
    // looked up as "id".
    for (int expected : {1, 2}) {
        st.setParam(0, "x");
        st.execute();
        ASSERT_TRUE(st.fetch());
        EXPECT_EQ(st.value("id").toLongLong(), expected);
        EXPECT_FALSE(st.fetch());
    }
    st.prepare("UPDATE T SET AD = 'y'");
    st.execute();
    // The UPDATE touches both rows but gives no result set. Fetch is false, the column lookup
    // gives -1 and value by name throws.
    EXPECT_EQ(st.rowsAffected(), 2);
    EXPECT_FALSE(st.fetch());
    EXPECT_EQ(st.columnIndex("AD"), -1);
    EXPECT_THROW(st.value("AD"), fb::Error);
}
