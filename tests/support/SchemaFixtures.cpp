/*
 * Builds and inspects test databases for the structure tests. createPreUpgradeDatabase runs a
 * script of the older table layout, where keys are DOUBLE PRECISION and person links are text,
 * seeded with a few rows, and commits after each statement. The inspection helpers read the system
 * tables, each in a transaction of its own. schemaSnapshot joins their results with the rows of
 * three tables into text lines, so that two databases can be compared line by line.
 */
#include "SchemaFixtures.h"

#include "fb/Firebird.h"

#include <QDate>

#include <algorithm>

namespace fixtures {

namespace {

// NOT NULL has to come before the collation.
QString text(int n, bool notNull = false)
{
    // For example, text(30, true) gives VARCHAR(30) CHARACTER SET WIN1254 NOT NULL COLLATE
    // PXW_TURK.
    return QStringLiteral("VARCHAR(%1) CHARACTER SET WIN1254%2 COLLATE PXW_TURK")
        .arg(n)
        .arg(notNull ? QStringLiteral(" NOT NULL") : QString());
}

QString createTable(const QString& table, const QStringList& columns, const QString& key)
{
    // The table name fills both %1 places, so KISI gets the constraint PK_KISI.
    return QStringLiteral("CREATE TABLE %1 (%2, CONSTRAINT PK_%1 PRIMARY KEY (%3))")
        .arg(table, columns.join(QStringLiteral(", ")), key);
}

// The two options add the RESIM_ORTALA column to AYAR and the I_KISI_AD index on KISI, so tests
// can build the older layout with or without them.
QStringList preUpgradeScript(const PreUpgradeOptions& options)
{
    const QString d = QStringLiteral("DOUBLE PRECISION");
    // In the older layout of the person table, the key is a DOUBLE PRECISION and every other value
    // is text or a date, plus one binary blob.
    QStringList kisi = {
        "BLKISIKODU " + d + " NOT NULL",
        "KISI_KOD " + text(30, true),
        "AILE_AD " + text(50),
        "GURUP_KOD " + text(20),
        "GURUP " + text(30),
        "OZEL_KOD1 " + text(20),
        "OZEL_KOD2 " + text(20),
        "KAY_TAR DATE",
        "AD " + text(30),
        "SOYAD " + text(30),
        // The links as older versions kept them: the key written as text.
        "BABA_KOD " + text(30),
        "ANNE_KOD " + text(30),
        "ES_KOD " + text(30),
        "CINSIYET " + text(5),
        "DOG_TAR DATE",
        "OL_TAR DATE",
        "DOG_YER " + text(50),
        "M_HAL " + text(5),
        "ASKERLIK " + text(10),
        "ADRES " + text(200),
        "IL " + text(20),
        "ILCE " + text(20),
        "TEL1 " + text(11),
        "TEL2 " + text(11),
        "CEP_TEL1 " + text(11),
        "CEP_TEL2 " + text(11),
        "RESIM BLOB SUB_TYPE 0",
        "K_NOT " + text(200),
        "MEZUNIYET " + text(20),
        "OKUL_AD " + text(150),
        "O_IL " + text(20),
        "O_ILCE " + text(20),
        "E_NOT " + text(200),
        "TIC_UNV " + text(200),
        "IS_TEL " + text(15),
        "IS_FAX " + text(15),
        "IS_ADRES " + text(200),
        "IS_IL " + text(20),
        "IS_ILCE " + text(20),
        "SAGLIK " + text(150),
        "S_NOT " + text(200),
        "T_NOT " + text(200),
        "KAYDEDEN " + text(20),
        "DUZENLEYEN " + text(20),
    };
    // EVLILIK refers to persons through BABA_KOD and ANNE_KOD, which are stored as text like the
    // person links.
    QStringList evlilik = {
        "BLEVKODU " + d + " NOT NULL",
        "BABA_KOD " + text(30),
        "ANNE_KOD " + text(30),
        "EV_TAR DATE",
        "EV_NOT " + text(200),
        "AYR_TAR DATE",
        "EK_1 " + text(30),
        "EK_2 " + text(30),
        "YER " + text(200),
    };
    QStringList personel = {
        "BLPERKODU " + d + " NOT NULL", "OZELKODU " + text(20),  "ADI " + text(20),       "SOYADI " + text(20),
        "BABA_ADI " + text(20),         "DOG_YERI " + text(20),  "DOG_TARIHI DATE",       "SICIL_NO " + text(20),
        "TELEFONU " + text(20),         "CEP_TEL " + text(20),   "E_MAIL " + text(50),    "USERPWD " + text(20),
        "BANKA_ADI " + text(40),        "BANKA_NO " + text(20),  "ADRES1 " + text(50),    "ADRES2 " + text(50),
        "ACIKLAMA1 " + text(40),        "ACIKLAMA2 " + text(40), "ACIKLAMA3 " + text(40), "USERNAME " + text(20, true),
        "G_INSERT " + text(1),          "G_DELETE " + text(1),   "G_UPDATE " + text(1),
    };
    // AYAR gets G1 to G8 below, and RESIM_ORTALA only when asked.
    QStringList ayar = {
        "BLAYARKODU " + d + " NOT NULL", "CROTONO " + text(1),  "CRNO " + d,
        "CRBASSAYI " + text(20),         "CRBASEK " + text(10), "CRSONEK " + text(10),
        "PROG_SURUM " + text(10),
    };
    for (int i = 1; i <= 8; ++i)
        ayar << QStringLiteral("G%1 ").arg(i) + text(5);
    if (options.withResimOrtala)
        ayar << "RESIM_ORTALA " + text(5);

    // Tables come first, then the generators and the unique user-name index, since the index needs
    // PERSONEL to exist.
    QStringList script = {
        createTable("KISI", kisi, "BLKISIKODU"),
        createTable("EVLILIK", evlilik, "BLEVKODU"),
        createTable("PERSONEL", personel, "BLPERKODU"),
        createTable("AYAR", ayar, "BLAYARKODU"),
        "CREATE GENERATOR KISI_GEN",
        "CREATE GENERATOR KISI_ID",
        "CREATE GENERATOR EVLILIK_ID",
        "CREATE GENERATOR KULLANICI_GEN",
        "CREATE UNIQUE INDEX USER_NAME_INDEX ON PERSONEL (USERNAME)",
    };
    if (options.withIndexKisiAd)
        script << "CREATE INDEX I_KISI_AD ON KISI (AD)";
    // The generators are set after they are created; the seeded rows below use person keys 10 to
    // 14 and marriage keys 1 and 2.
    script << "SET GENERATOR KISI_GEN TO 14"
           << "SET GENERATOR KISI_ID TO 15"
           << "SET GENERATOR EVLILIK_ID TO 2"
           << "SET GENERATOR KULLANICI_GEN TO 1";

    const QString kisiInsert = QStringLiteral(
        "INSERT INTO KISI (BLKISIKODU, KISI_KOD, AD, SOYAD, BABA_KOD, ANNE_KOD, ES_KOD, CINSIYET) VALUES ");
    // The link texts cover NULL, empty, a key, a blank-padded key, a word that is not a number,
    // and zero.
    script << kisiInsert + "(10, 'K10', 'Ali', 'Yılmaz', NULL, NULL, NULL, '0')"
           << kisiInsert + "(11, 'K11', 'Ayşe', 'Yılmaz', '', NULL, '10', '1')"
           << kisiInsert + "(12, 'K12', 'Mehmet', 'Yılmaz', '10', '11', '', '0')"
           << kisiInsert + "(13, 'K13', 'Zeynep', 'Yılmaz', '12', ' 14 ', 'yok', '1')"
           << kisiInsert + "(14, 'K14', 'Fatma', 'Kaya', '0', NULL, NULL, '1')"
           << "INSERT INTO EVLILIK (BLEVKODU, BABA_KOD, ANNE_KOD, EV_TAR, EK_1) VALUES (1, '12', '14', '2001-06-15', "
              "'Resmi')"
           << "INSERT INTO EVLILIK (BLEVKODU, BABA_KOD, ANNE_KOD, EK_1) VALUES (2, '10', '11', 'Resmi')"
           << "INSERT INTO PERSONEL (BLPERKODU, ADI, USERNAME, USERPWD, G_INSERT, G_DELETE, G_UPDATE) "
              "VALUES (1, 'Ali', 'ali', 'parola', '1', '0', '1')"
           << "INSERT INTO AYAR (BLAYARKODU, CROTONO, CRNO, CRBASSAYI, CRBASEK, CRSONEK, PROG_SURUM, "
              "G1, G2, G3, G4, G5, G6, G7, G8) VALUES (1, '1', 15, '5 Basamağa tamamla', 'A', '', '1.2.7', "
              "'True', 'True', 'False', 'True', 'False', 'True', 'True', 'False')";
    return script;
}

// System-table names come back padded with blanks, hence the trim.
QString trimmed(const QVariant& v) { return v.toString().trimmed(); }

// Maps the system table's type code to its DDL name; text types take the character length, or the
// byte length when that is 0, and an unknown code is shown as TYPE followed by the number.
QString typeName(int type, int subType, int charLength, int byteLength)
{
    switch (type) {
    case 37:
        return QStringLiteral("VARCHAR(%1)").arg(charLength > 0 ? charLength : byteLength);
    case 14:
        return QStringLiteral("CHAR(%1)").arg(charLength > 0 ? charLength : byteLength);
    case 27:
        return QStringLiteral("DOUBLE PRECISION");
    case 12:
        return QStringLiteral("DATE");
    case 7:
        return QStringLiteral("SMALLINT");
    case 8:
        return QStringLiteral("INTEGER");
    case 16:
        return QStringLiteral("BIGINT");
    case 261:
        return QStringLiteral("BLOB SUB_TYPE %1").arg(subType);
    default:
        return QStringLiteral("TYPE %1").arg(type);
    }
}

// Values become fixed text so that snapshots compare exactly: null becomes a marker, bytes become
// hex, dates take ISO form, and doubles get 17 significant digits, which keeps every double
// distinct.
QString valueText(const QVariant& v)
{
    if (v.isNull())
        return QStringLiteral("<null>");
    switch (v.typeId()) {
    case QMetaType::QByteArray:
        return QString::fromLatin1(v.toByteArray().toHex());
    case QMetaType::Double:
        return QString::number(v.toDouble(), 'g', 17);
    case QMetaType::QDate:
        return v.toDate().toString(Qt::ISODate);
    default:
        return v.toString();
    }
}

} // namespace

QStringList embeddedParams()
{
    // These connection parameters are shared by every database the fixtures open, with WIN1254 as
    // the client character set to match the text columns.
    return {QStringLiteral("user_name=SYSDBA"), QStringLiteral("password=x"), QStringLiteral("lc_ctype=WIN1254")};
}

void createPreUpgradeDatabase(const QString& path, const PreUpgradeOptions& options)
{
    fb::Database db;
    db.setDatabaseName(path);
    db.setParams(embeddedParams());
    db.create();
    fb::Transaction tr(db);
    // Each statement is committed before the next, so that the tables and generators made earlier
    // are usable by the statements after them.
    for (const QString& sql : preUpgradeScript(options)) {
        db.executeImmediate(tr, sql);
        tr.commitRetaining();
    }
    tr.commit();
    db.close();
}

std::vector<ColumnInfo> tableColumns(fb::Database& db, const QString& table)
{
    fb::Transaction tr(db);
    fb::Statement st(db, tr);
    // The null flag comes from the column or else its domain; the collation is found by character
    // set and collation id, where the column's id wins over the domain's and 0 is used when both
    // are null.
    st.prepare(
        QStringLiteral("SELECT RF.RDB$FIELD_NAME, RF.RDB$FIELD_POSITION, F.RDB$FIELD_TYPE, F.RDB$FIELD_SUB_TYPE, "
                       "F.RDB$CHARACTER_LENGTH, F.RDB$FIELD_LENGTH, COALESCE(RF.RDB$NULL_FLAG, F.RDB$NULL_FLAG, 0), "
                       "CS.RDB$CHARACTER_SET_NAME, CO.RDB$COLLATION_NAME "
                       "FROM RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
                       "LEFT JOIN RDB$CHARACTER_SETS CS ON CS.RDB$CHARACTER_SET_ID = F.RDB$CHARACTER_SET_ID "
                       "LEFT JOIN RDB$COLLATIONS CO ON CO.RDB$CHARACTER_SET_ID = F.RDB$CHARACTER_SET_ID "
                       "  AND CO.RDB$COLLATION_ID = COALESCE(RF.RDB$COLLATION_ID, F.RDB$COLLATION_ID, 0) "
                       "WHERE RF.RDB$RELATION_NAME = ? ORDER BY RF.RDB$FIELD_POSITION"));
    st.setParam(0, table);
    st.execute();
    std::vector<ColumnInfo> out;
    while (st.fetch()) {
        ColumnInfo c;
        c.name = trimmed(st.value(0));
        c.position = st.value(1).toInt();
        c.type = typeName(st.value(2).toInt(), st.value(3).toInt(), st.value(4).toInt(), st.value(5).toInt());
        c.notNull = st.value(6).toInt() != 0;
        // Only text types keep a character set and collation, so other columns leave those fields
        // empty; VARCHAR needs its own check because it does not start with CHAR.
        const bool isText = c.type.startsWith(QLatin1String("VARCHAR")) || c.type.startsWith(QLatin1String("CHAR"));
        if (isText) {
            c.charSet = trimmed(st.value(7));
            c.collation = trimmed(st.value(8));
        }
        out.push_back(c);
    }
    tr.commit();
    return out;
}

// Gives one line per user index in the form name|table|unique flag|fields, for example
// USER_NAME_INDEX|PERSONEL|1|USERNAME; the rows come one per segment, ordered by index name and
// segment position.
QStringList userIndexes(fb::Database& db)
{
    fb::Transaction tr(db);
    fb::Statement st(db, tr);
    st.prepare(
        QStringLiteral("SELECT I.RDB$INDEX_NAME, I.RDB$RELATION_NAME, COALESCE(I.RDB$UNIQUE_FLAG, 0), S.RDB$FIELD_NAME "
                       "FROM RDB$INDICES I LEFT JOIN RDB$INDEX_SEGMENTS S ON S.RDB$INDEX_NAME = I.RDB$INDEX_NAME "
                       "WHERE COALESCE(I.RDB$SYSTEM_FLAG, 0) = 0 ORDER BY I.RDB$INDEX_NAME, S.RDB$FIELD_POSITION"));
    st.execute();
    QStringList out;
    QString current, line;
    while (st.fetch()) {
        const QString name = trimmed(st.value(0));
        // A new index name flushes the line built so far, while later segments of the same index
        // are appended after a comma.
        if (name != current) {
            if (!line.isEmpty())
                out << line;
            current = name;
            line = QStringLiteral("%1|%2|%3|").arg(name, trimmed(st.value(1))).arg(st.value(2).toInt());
        } else {
            line += QLatin1Char(',');
        }
        // An index with no segment row gets an empty field list through the left join, so its line
        // ends with the bar.
        line += trimmed(st.value(3));
    }
    if (!line.isEmpty())
        out << line;
    tr.commit();
    out.sort();
    return out;
}

QStringList userGenerators(fb::Database& db)
{
    fb::Transaction tr(db);
    fb::Statement st(db, tr);
    st.prepare(QStringLiteral("SELECT RDB$GENERATOR_NAME FROM RDB$GENERATORS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0"));
    st.execute();
    QStringList out;
    while (st.fetch())
        out << trimmed(st.value(0));
    tr.commit();
    out.sort();
    return out;
}

// GEN_ID with step 0 reads the current value without advancing it; -1 stands for no row.
qint64 generatorValue(fb::Database& db, const QString& name)
{
    fb::Transaction tr(db);
    fb::Statement st(db, tr);
    st.prepare(QStringLiteral("SELECT GEN_ID(%1, 0) FROM RDB$DATABASE").arg(name));
    st.execute();
    const qint64 v = st.fetch() ? st.value(0).toLongLong() : -1;
    tr.commit();
    return v;
}

QStringList schemaSnapshot(fb::Database& db)
{
    QStringList out;
    // A table missing from a database, such as KISI_FARKLI in the pre-upgrade layout, returns no
    // columns and so adds no lines.
    for (const QString& table : {QStringLiteral("AYAR"), QStringLiteral("EVLILIK"), QStringLiteral("KISI"),
                                 QStringLiteral("KISI_FARKLI"), QStringLiteral("PERSONEL")}) {
        for (const ColumnInfo& c : tableColumns(db, table))
            out << QStringLiteral("COLUMN %1 %2 %3 %4%5 %6 %7")
                       .arg(table)
                       .arg(c.position)
                       .arg(c.name, c.type, c.notNull ? QStringLiteral(" NOT NULL") : QString(), c.charSet,
                            c.collation);
    }
    for (const QString& index : userIndexes(db))
        out << QStringLiteral("INDEX ") + index;
    // Each generator is read in its own transaction by generatorValue.
    for (const QString& gen : userGenerators(db))
        out << QStringLiteral("GENERATOR %1 = %2").arg(gen).arg(generatorValue(db, gen));

    // The rows of the three tables are listed in one transaction, each table ordered by its first
    // column.
    fb::Transaction tr(db);
    for (const QString& table : {QStringLiteral("AYAR"), QStringLiteral("KISI"), QStringLiteral("EVLILIK")}) {
        fb::Statement st(db, tr);
        st.prepare(QStringLiteral("SELECT * FROM %1 ORDER BY 1").arg(table));
        st.execute();
        while (st.fetch()) {
            QStringList values;
            for (int i = 0; i < st.columnCount(); ++i)
                values << st.column(i).name + QLatin1Char('=') + valueText(st.value(i));
            out << QStringLiteral("ROW %1 ").arg(table) + values.join(QLatin1Char('|'));
        }
    }
    tr.commit();
    return out;
}

} // namespace fixtures
