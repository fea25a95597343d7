/*
 * Checks how Turkish text crosses the Firebird layer on a fresh embedded database: letters
 * round-trip as parameters and as literals in the statement text, and they compare and change case
 * under the PXW_TURK collation. Characters without a Windows-1254 byte are refused with an
 * fb::Error that names the code point, before anything is written. FbText adds table T to
 * EmbeddedDb's database, with a collated VARCHAR(30), a CHAR(4) and a text BLOB, all in WIN1254. A
 * length overrun is left to the server, whose truncation message reaches the caller.
 */
#include "FbTestSupport.h"
#include "fb/Win1254.h"

using namespace fbtest;

namespace {

// Six Turkish letters in lower case, then in upper case: 12 characters in all.
const QString kTurkish = QStringLiteral("çğıöşüÇĞİÖŞÜ");

class FbText : public EmbeddedDb {
protected:
    void SetUp() override
    {
        EmbeddedDb::SetUp();
        run(*db, {"CREATE TABLE T (ID INTEGER, AD VARCHAR(30) CHARACTER SET WIN1254 COLLATE PXW_TURK, "
                  "KOD CHAR(4) CHARACTER SET WIN1254, NOT_ BLOB SUB_TYPE TEXT CHARACTER SET WIN1254)"});
    }
};

} // namespace

TEST_F(FbText, TurkishLettersRoundTripAsParametersAndLiterals)
{
    fb::Transaction tr(*db);
    fb::Statement st(*db, tr);
    st.prepare("INSERT INTO T (ID, AD, KOD, NOT_) VALUES (?, ?, ?, ?)");
    st.setParam(0, 1);
    st.setParam(1, kTurkish);
    // Two letters go into CHAR(4) and come back padded to four.
    st.setParam(2, "Şğ");
    // The CR LF between the two copies checks that line breaks survive in the text BLOB.
    st.setParam(3, kTurkish + "\r\n" + kTurkish);
    st.execute();
    // The same text as a literal inside the statement text, so the conversion of the SQL itself is
    // covered as well as the parameters.
    db->executeImmediate(tr, "INSERT INTO T (ID, AD) VALUES (2, '" + kTurkish + "')");
    tr.commit();

    for (int id : {1, 2}) {
        SCOPED_TRACE(id);
        st.prepare("SELECT AD, KOD, NOT_, CHAR_LENGTH(AD), OCTET_LENGTH(AD) FROM T WHERE ID = ?");
        st.setParam(0, id);
        st.execute();
        ASSERT_TRUE(st.fetch());
        EXPECT_EQ(st.value(0).toString(), kTurkish);
        EXPECT_EQ(st.value(3).toLongLong(), 12); // one byte per letter: stored as WIN1254
        EXPECT_EQ(st.value(4).toLongLong(), 12);
        if (id == 1) {
            EXPECT_EQ(st.value(1).toString(), "Şğ  "); // CHAR keeps its padding
            EXPECT_EQ(st.value(2).toString(), kTurkish + "\r\n" + kTurkish);
        }
        EXPECT_FALSE(st.fetch());
    }
    // The parameter is compared in the database's collation, not byte by byte.
    st.prepare("SELECT COUNT(*) FROM T WHERE AD = ?");
    st.setParam(0, kTurkish);
    st.execute();
    ASSERT_TRUE(st.fetch());
    // Both rows hold the same text, so both match.
    EXPECT_EQ(st.value(0).toLongLong(), 2);
}

TEST_F(FbText, TurkishCollationUpperAndLower)
{
    fb::Transaction tr(*db);
    fb::Statement st(*db, tr);
    // Under PXW_TURK, i must upper-case to dotted İ and ı to plain I.
    st.prepare("SELECT UPPER('i' COLLATE PXW_TURK), UPPER('ı' COLLATE PXW_TURK), UPPER('" + QString("çğöşü")
               + "' COLLATE PXW_TURK) FROM RDB$DATABASE");
    st.execute();
    ASSERT_TRUE(st.fetch());
    EXPECT_EQ(st.value(0).toString(), "İ");
    EXPECT_EQ(st.value(1).toString(), "I");
    EXPECT_EQ(st.value(2).toString(), "ÇĞÖŞÜ");
}

TEST_F(FbText, CharacterOutsideWindows1254IsRefusedClearly)
{
    fb::Transaction tr(*db);
    fb::Statement st(*db, tr);
    st.prepare("INSERT INTO T (ID, AD) VALUES (1, ?)");
    st.setParam(0, QString::fromUtf8("Ali \u0416")); // Cyrillic Zhe
    try {
        st.execute();
        FAIL() << "a Cyrillic letter was written";
    } catch (const fb::Error& e) {
        // The error names both the code point and the encoding, so the refused character can be
        // identified.
        EXPECT_TRUE(e.text().contains("U+0416")) << e.text().toStdString();
        EXPECT_TRUE(e.text().contains("Windows-1254")) << e.text().toStdString();
    }
    // In the statement text, too, and the statement is not left half-prepared.
    EXPECT_THROW(st.prepare(QString::fromUtf8("SELECT '\u20BA\u4E2D' FROM RDB$DATABASE")), fb::Error);
    EXPECT_FALSE(st.prepared());
    // Nothing was written.
    EXPECT_EQ(scalar(*db, "SELECT COUNT(*) FROM T").toLongLong(), 0);
}

// The conversion itself is core's; here only that a character without a byte becomes a
// database failure, which the error handler and the screens know how to show.
TEST(DatabaseText, IsWindows1254AndRefusesWithADatabaseError)
{
    // Each of the 12 letters becomes exactly one byte.
    EXPECT_EQ(fb::toDatabaseText(kTurkish), QByteArray("\xE7\xF0\xFD\xF6\xFE\xFC\xC7\xD0\xDD\xD6\xDE\xDC"));
    try {
        fb::toDatabaseText(QString::fromUtf8("Ali \u0416"));
        FAIL() << "a Cyrillic letter was converted";
    } catch (const fb::Error& e) {
        EXPECT_TRUE(e.text().contains("U+0416")) << e.text().toStdString();
    }
}

TEST_F(FbText, TooLongTextIsJudgedByTheServer)
{
    fb::Transaction tr(*db);
    fb::Statement st(*db, tr);
    st.prepare("INSERT INTO T (ID, AD) VALUES (1, ?)");
    // 31 letters, one more than AD holds; the client sends the value without checking it, and the
    // server's truncation message, with both lengths, is what comes back.
    st.setParam(0, QString(31, QChar(u'ş')));
    try {
        st.execute();
        FAIL() << "31 letters went into VARCHAR(30)";
    } catch (const fb::Error& e) {
        EXPECT_TRUE(e.text().contains("string right truncation")) << e.text().toStdString();
        EXPECT_TRUE(e.text().contains("expected length 30, actual 31")) << e.text().toStdString();
    }
    // Exactly 30 letters fit, and the same prepared statement still works after the failed
    // execute.
    st.setParam(0, QString(30, QChar(u'ş')));
    st.execute();
    EXPECT_EQ(st.rowsAffected(), 1);
}
