// GEDCOM files into a real embedded database: persons, parents, couples, marriages, codes and
// photographs as the screens read them; one transaction; and the export that reads back the same.
#include "FamilyGenerator.h"
#include "RowValues.h"
#include "ScratchDb.h"
#include "TestSupport.h"

#include "family/search/FamilyLinks.h"
#include "family/gedcom/GedcomReader.h"
#include "familydb/gedcom/GedcomStore.h"
#include "render/PhotoFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

QString fixture(const char* name) { return testenv::sourcePath(u("tests/fixtures/gedcom/") + u(name)); }

GedcomImportOptions options(const QString& reportDir)
{
    GedcomImportOptions o;
    o.user = u("SYSDBA");
    o.photoLoader = [](const QString& file, QString* error) { return LoadPhotoAsBmp(file, error); };
    o.reportFile = reportDir + u("/rapor.txt");
    return o;
}

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class GedcomDb : public ::testing::Test {
protected:
    QTemporaryDir dir;
    std::unique_ptr<ScratchDb> db = std::make_unique<ScratchDb>(dir.filePath(u("a.fdb")));

    // One value of the person with this first name.
    QString of(const char* ad, const char* column)
    {
        const QStringList v = query(u("SELECT %1 FROM KISI WHERE AD = '%2'").arg(u(column), u(ad)));
        return v.size() == 1 ? v[0] : u("<%1 satır>").arg(v.size());
    }
    QString keyOf(const char* ad) { return of(ad, "BLKISIKODU"); }
    int count(const char* table) { return db->keys(u("SELECT COUNT(*) FROM ") + u(table)).value(0).toInt(); }
    QStringList query(const QString& sql) { return RowValuesAsText(db->db, *db->tr, sql, StoredText::AsStored); }
};

TEST_F(GedcomDb, FamilyFileGivesPersonsParentsCouplesAndMarriages)
{
    const GedcomImportResult r = ImportGedcomFile(db->db, fixture("family.ged"), options(dir.path()));
    db->tr->commitRetaining(); // see what the import committed
    EXPECT_EQ(r.persons, 9);
    EXPECT_EQ(r.couples, 4);
    EXPECT_EQ(r.photos, 1);
    EXPECT_EQ(count("KISI"), 9);
    EXPECT_EQ(count("EVLILIK"), 4);

    // Names, codes, dates, places; a date that is not one day goes to the remark.
    EXPECT_EQ(of("Ahmet", "KISI_KOD"), u("A-001"));
    EXPECT_EQ(of("Ahmet", "LAKAP"), u("Deli"));
    EXPECT_EQ(of("Ahmet", "CINSIYET"), u("0"));
    EXPECT_EQ(of("Ahmet", "DOG_TAR"), u("1900-03-12"));
    EXPECT_EQ(of("Ahmet", "DOG_YER"), u("Trabzon"));
    EXPECT_EQ(of("Ahmet", "OL_TAR"), u(""));
    EXPECT_EQ(of("Ahmet", "TIC_UNV"), u("Kunduracı"));
    const QString remark = of("Ahmet", "K_NOT");
    EXPECT_TRUE(remark.contains(u("Ölüm tarihi: ABT 1970"))) << remark.toStdString();
    EXPECT_TRUE(remark.contains(u("Ölüm yeri: Rize"))) << remark.toStdString();
    EXPECT_EQ(of("Fatma", "DOG_TAR"), u(""));
    EXPECT_TRUE(of("Fatma", "K_NOT").contains(u("Doğum tarihi: 1905")));
    // Codes from the counter for the persons without REFN, in file order.
    EXPECT_EQ(of("Fatma", "KISI_KOD"), u("KS00001"));
    EXPECT_EQ(of("Emine", "KISI_KOD"), u("KS00008"));
    EXPECT_EQ(db->keys(u("SELECT GEN_ID(KISI_ID, 0) FROM RDB$DATABASE")), QStringList{u("9")});
    // Address, phone and education of the card.
    EXPECT_EQ(of("Mehmet", "ADRES"), u("Cumhuriyet Cad. No 5"));
    EXPECT_EQ(of("Mehmet", "IL"), u("Trabzon"));
    EXPECT_EQ(of("Mehmet", "ILCE"), u("Ortahisar"));
    EXPECT_EQ(of("Mehmet", "TEL1"), u("4621234"));
    EXPECT_EQ(of("Mehmet", "MEZUNIYET"), u("Lise"));
    EXPECT_EQ(of("Mehmet", "OKUL_AD"), u("Trabzon Lisesi"));
    // The photograph beside the file, stored as the card stores it.
    EXPECT_EQ(of("Ahmet", "RESIM"), u("BM"));

    // Parents from the birth family: half siblings through the remarried father.
    const QString ahmet = keyOf("Ahmet"), fatma = keyOf("Fatma"), ayse = keyOf("Ayşe");
    EXPECT_EQ(of("Mehmet", "BABA_KOD"), ahmet);
    EXPECT_EQ(of("Mehmet", "ANNE_KOD"), fatma);
    EXPECT_EQ(of("Zeynep", "BABA_KOD"), ahmet);
    EXPECT_EQ(of("Zeynep", "ANNE_KOD"), ayse);
    // Ali was adopted by his brother's family: his parents stay those of his birth.
    EXPECT_EQ(of("Ali", "BABA_KOD"), ahmet);
    EXPECT_TRUE(of("Ali", "K_NOT").contains(u("Evlat edinen aile: Mehmet Yılmaz"))) << of("Ali", "K_NOT").toStdString();
    // Couples without a common child are linked from the wife's row.
    EXPECT_EQ(of("Elif", "ES_KOD"), keyOf("Mehmet"));
    EXPECT_EQ(of("Emine", "ES_KOD"), keyOf("Hasan"));
    EXPECT_EQ(of("Fatma", "ES_KOD"), u(""));
    // Marriages by quoted text keys, the husband as BABA_KOD.
    EXPECT_EQ(
        query(
            u("SELECT EV_TAR, AYR_TAR, YER FROM EVLILIK WHERE BABA_KOD = '%1' AND ANNE_KOD = '%2'").arg(ahmet, fatma)),
        (QStringList{u("1922-05-05"), u("1928-06-01"), u("Trabzon")}));
    // Another program's marriage TYPE is no marriage contract: it goes to the couple's remark.
    EXPECT_EQ(query(u("SELECT EK_1 FROM EVLILIK WHERE ANNE_KOD = '%1'").arg(keyOf("Elif"))), QStringList{QString()});
    EXPECT_TRUE(query(u("SELECT EV_NOT FROM EVLILIK WHERE ANNE_KOD = '%1'").arg(keyOf("Elif")))
                    .value(0)
                    .contains(u("Evlilik türü: Resmi")));
    EXPECT_TRUE(query(u("SELECT EV_NOT FROM EVLILIK WHERE ANNE_KOD = '%1'").arg(ayse)).value(0).contains(u("1929")));

    // The card's spouse lists find them: Ahmet's two wives through their children, Mehmet's
    // childless wife through her link.
    const QStringList spouses = query(SpouseListSql(ahmet, u("0"), QString()));
    EXPECT_TRUE(spouses.contains(u("Fatma")) && spouses.contains(u("Ayşe"))) << spouses.join(u(",")).toStdString();
    EXPECT_TRUE(query(SpouseListSql(keyOf("Mehmet"), u("0"), QString())).contains(u("Elif")));

    // The report names the lines it could not keep.
    const QString report = QString::fromUtf8(readAll(r.reportFile));
    EXPECT_TRUE(report.contains(u("Satır 20: Ölüm yeri"))) << report.toStdString();
    EXPECT_TRUE(report.contains(u("Satır 34: Doğum tarihi \"1905\""))) << report.toStdString();
}

TEST_F(GedcomDb, CancelledOrFailedImportLeavesTheDatabaseAsItWas)
{
    db->exec(u("INSERT INTO KISI (BLKISIKODU, KISI_KOD, AD) VALUES (GEN_ID(KISI_GEN, 1), 'X1', 'Önceki')"));
    const QStringList generators =
        db->keys(u("SELECT GEN_ID(KISI_GEN, 0), GEN_ID(KISI_ID, 0), GEN_ID(EVLILIK_ID, 0) FROM RDB$DATABASE"));

    GedcomImportOptions o = options(dir.path());
    o.progress = [](int percent, const QString&) { return percent < 60; };
    const GedcomImportResult cancelled = ImportGedcomFile(db->db, fixture("family.ged"), o);
    EXPECT_TRUE(cancelled.cancelled);

    // The database refuses the last person: everything before it goes too.
    db->exec(u("ALTER TABLE KISI ADD CONSTRAINT NO_EMINE CHECK (AD IS DISTINCT FROM 'Emine')"));
    EXPECT_THROW(ImportGedcomFile(db->db, fixture("family.ged"), options(dir.path())), fb::Error);

    for (const char* broken : {"truncated.ged", "bad_level.ged", "no-such-file.ged"})
        EXPECT_THROW(ImportGedcomFile(db->db, fixture(broken), options(dir.path())), GedcomError) << broken;

    db->tr->commitRetaining();
    EXPECT_EQ(query(u("SELECT AD FROM KISI")), QStringList{u("Önceki")});
    EXPECT_EQ(count("EVLILIK"), 0);
    EXPECT_EQ(db->keys(u("SELECT GEN_ID(KISI_GEN, 0), GEN_ID(KISI_ID, 0), GEN_ID(EVLILIK_ID, 0) FROM RDB$DATABASE")),
              generators);
}

// The server's grants decide: a user who may read but not insert gets the server's refusal and
// the database stays as it was; once allowed to insert, the same user imports the file.
TEST_F(GedcomDb, OnlyAUserAllowedToInsertMayImport)
{
    for (const char* grant :
         {"GRANT SELECT ON KISI TO OKUYUCU", "GRANT SELECT ON EVLILIK TO OKUYUCU",
          "GRANT SELECT, UPDATE ON AYAR TO OKUYUCU", "GRANT USAGE ON SEQUENCE KISI_GEN TO OKUYUCU",
          "GRANT USAGE ON SEQUENCE KISI_ID TO OKUYUCU", "GRANT USAGE ON SEQUENCE EVLILIK_ID TO OKUYUCU"})
        db->exec(u(grant));
    fb::Database reader;
    reader.setDatabaseName(dir.filePath(u("a.fdb")));
    reader.setParams({u("user_name=OKUYUCU"), u("password=x"), u("lc_ctype=WIN1254")});
    reader.open();
    try {
        ImportGedcomFile(reader, fixture("family.ged"), options(dir.path()));
        ADD_FAILURE() << "a user without the right to insert imported the file";
    } catch (const fb::Error& e) {
        EXPECT_TRUE(e.text().contains(u("no permission for INSERT access to TABLE KISI"))) << e.text().toStdString();
    }
    db->tr->commitRetaining();
    EXPECT_EQ(count("KISI"), 0);

    db->exec(u("GRANT INSERT ON KISI TO OKUYUCU"));
    db->exec(u("GRANT INSERT ON EVLILIK TO OKUYUCU"));
    reader.close(); // rights are read when the user connects
    reader.open();
    const GedcomImportResult r = ImportGedcomFile(reader, fixture("family.ged"), options(dir.path()));
    EXPECT_EQ(r.persons, 9);
    reader.close();
    db->tr->commitRetaining();
    EXPECT_EQ(count("KISI"), 9);
}

TEST_F(GedcomDb, CodesFollowTheSettingsRowAndItsCounter)
{
    db->exec(u("INSERT INTO AYAR (BLAYARKODU, CROTONO, CRNO, CRBASSAYI, CRBASEK, CRSONEK, SEMA_ES_GENISLIK) "
               "VALUES (1, '1', 7, '4 Basamağa tamamla', 'T', '-A', 120)"));
    db->exec(u("SET GENERATOR KISI_ID TO 7"));
    ImportGedcomFile(db->db, fixture("family.ged"), options(dir.path()));
    db->tr->commitRetaining();
    EXPECT_EQ(of("Fatma", "KISI_KOD"), u("T0007-A"));
    EXPECT_EQ(of("Emine", "KISI_KOD"), u("T0014-A"));
    EXPECT_EQ(db->keys(u("SELECT CRNO FROM AYAR")), QStringList{u("15")});
}

// A generated database written out, read into an empty one and written again gives the same
// file, photographs and all.
TEST_F(GedcomDb, ExportImportExportGivesTheSameFile)
{
    ASSERT_EQ(GenerateFamily(db->db, *db->tr, 600, 5), 600);
    db->exec(u(
        "UPDATE KISI SET K_NOT = 'Satır bir' || ASCII_CHAR(13) || ASCII_CHAR(10) || '@ile başlayan ikinci', "
        "ASKERLIK = 'Yaptı', OZEL_KOD1 = 'Ö1', CEP_TEL1 = '5551234', SAGLIK = 'Yok', IS_FAX = '123', "
        "O_IL = 'Rize', E_NOT = 'e', T_NOT = 't', IS_ADRES = 'İş', M_HAL = 'Evli', GURUP = 'G' WHERE BLKISIKODU = 7"));
    db->exec(u("UPDATE KISI SET AD = 'Uzun', OKUL_AD = '%1' WHERE BLKISIKODU = 8").arg(QString(150, QLatin1Char('o'))));
    QDir(dir.path()).mkpath(u("a"));
    QDir(dir.path()).mkpath(u("b"));
    const QString first = dir.filePath(u("a/aile.ged")), second = dir.filePath(u("b/aile.ged"));
    GedcomExportOptions eo;
    eo.user = u("SYSDBA");
    const mode_t umaskBefore = ::umask(022);
    const GedcomExportResult e1 = ExportGedcomFile(db->db, first, eo);
    ::umask(umaskBefore);
    EXPECT_EQ(e1.persons, 600);
    EXPECT_GT(e1.photos, 0);
    // Under the usual umask the export is still the owner's alone: 600 files, a 700 folder.
    const auto ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    EXPECT_EQ(QFileInfo(first).permissions() & ~(QFileDevice::ReadUser | QFileDevice::WriteUser), ownerOnly);
    EXPECT_EQ(QFileInfo(dir.filePath(u("a/aile_resimler"))).permissions()
                  & ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser),
              ownerOnly | QFileDevice::ExeOwner);
    for (const QFileInfo& photo : QDir(dir.filePath(u("a/aile_resimler"))).entryInfoList(QDir::Files))
        EXPECT_EQ(photo.permissions() & ~(QFileDevice::ReadUser | QFileDevice::WriteUser), ownerOnly)
            << photo.fileName().toStdString();

    ScratchDb empty(dir.filePath(u("b.fdb")));
    const GedcomImportResult r = ImportGedcomFile(empty.db, first, options(dir.path()));
    EXPECT_EQ(r.persons, 600);
    EXPECT_EQ(r.photos, e1.photos);
    EXPECT_EQ(r.warnings, 0) << readAll(r.reportFile).toStdString();
    empty.tr->commitRetaining();
    const GedcomExportResult e2 = ExportGedcomFile(empty.db, second, eo);
    EXPECT_EQ(e2.families, e1.families);
    const QByteArray a = readAll(first), b = readAll(second);
    ASSERT_FALSE(a.isEmpty());
    // Who entered a person and when stand under CHAN, where other readers keep them quietly.
    EXPECT_FALSE(a.contains("\n1 _KAY_TAR ") || a.contains("\n1 _ESKOD WIFE"));
    EXPECT_TRUE(a.contains("\n1 CHAN\n2 DATE ")) << a.left(2000).toStdString();
    EXPECT_TRUE(a.contains("\n2 _KAYDEDEN ")) << a.left(2000).toStdString();
    qsizetype at = 0;
    while (at < a.size() && at < b.size() && a[at] == b[at])
        ++at;
    EXPECT_TRUE(a == b) << "first difference at byte " << at << ":\n"
                        << a.mid(std::max<qsizetype>(0, at - 200), 400).toStdString() << "\n----\n"
                        << b.mid(std::max<qsizetype>(0, at - 200), 400).toStdString();
    // Same pictures, byte for byte.
    for (const QString& name : QDir(dir.filePath(u("a/aile_resimler"))).entryList(QDir::Files))
        EXPECT_EQ(readAll(dir.filePath(u("a/aile_resimler/") + name)),
                  readAll(dir.filePath(u("b/aile_resimler/") + name)))
            << name.toStdString();
    // The couples of the source database, as the screens find them, are all there.
    EXPECT_EQ(empty.keys(u("SELECT COUNT(*) FROM EVLILIK")), db->keys(u("SELECT COUNT(*) FROM EVLILIK")));
    EXPECT_EQ(empty.keys(u("SELECT COUNT(*) FROM KISI WHERE ES_KOD > 0")),
              db->keys(u("SELECT COUNT(*) FROM KISI WHERE ES_KOD > 0")));
}

// Codes of the counter's form move the counter past the highest one; a code the database
// already holds is kept, as the card keeps it, and counted in the report and the summary.
TEST_F(GedcomDb, TheCodeCounterMovesPastTheHighestImportedCode)
{
    const QString file = dir.filePath(u("kodlu.ged"));
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("0 HEAD\n1 CHAR UTF-8\n"
                "0 @I1@ INDI\n1 NAME Ali /Kaya/\n1 SEX M\n1 REFN KS00012\n"
                "0 @I2@ INDI\n1 NAME Can /Kaya/\n1 SEX M\n1 REFN KS00005\n"
                "0 @I3@ INDI\n1 NAME Ece /Kaya/\n1 SEX F\n1 REFN A-7\n"
                "0 @I4@ INDI\n1 NAME Nur /Kaya/\n1 SEX F\n"
                "0 TRLR\n");
    }
    const GedcomImportResult first = ImportGedcomFile(db->db, file, options(dir.path()));
    db->tr->commitRetaining();
    EXPECT_EQ(first.existingCodes, 0);
    // Nur, without a code, takes the first free number; the next person card takes the one after.
    EXPECT_EQ(of("Nur", "KISI_KOD"), u("KS00013"));
    EXPECT_EQ(db->keys(u("SELECT GEN_ID(KISI_ID, 0) FROM RDB$DATABASE")), QStringList{u("14")});

    const GedcomImportResult again = ImportGedcomFile(db->db, file, options(dir.path()));
    db->tr->commitRetaining();
    EXPECT_EQ(again.existingCodes, 3);
    EXPECT_TRUE(GedcomImportSummary(again).contains(u("3 kişinin kodu veritabanında zaten vardı")));
    const QString report = QString::fromUtf8(readAll(again.reportFile));
    EXPECT_TRUE(report.contains(u("Satır 3: kişi kodu \"KS00012\" veritabanında zaten var"))) << report.toStdString();
    EXPECT_EQ(query(u("SELECT COUNT(*) FROM KISI WHERE KISI_KOD = 'KS00012'")), QStringList{u("2")});
    EXPECT_EQ(query(u("SELECT KISI_KOD FROM KISI WHERE AD = 'Nur' ORDER BY BLKISIKODU")),
              (QStringList{u("KS00013"), u("KS00014")}));
}

// A couple of two men and one of two women: one family each in the file, with the partners in
// the roles of their marriage row, and the same rows after reading the file back.
TEST_F(GedcomDb, SameGenderCouplesAreOneFamilyWithTheRolesOfTheirRow)
{
    db->exec(u("INSERT INTO KISI (BLKISIKODU, KISI_KOD, AD, CINSIYET, ES_KOD) VALUES (1, 'K1', 'Ali', '0', NULL)"));
    db->exec(u("INSERT INTO KISI (BLKISIKODU, KISI_KOD, AD, CINSIYET, ES_KOD) VALUES (2, 'K2', 'Can', '0', 1)"));
    db->exec(u("INSERT INTO KISI (BLKISIKODU, KISI_KOD, AD, CINSIYET, ES_KOD) VALUES (3, 'K3', 'Ece', '1', 4)"));
    db->exec(u("INSERT INTO KISI (BLKISIKODU, KISI_KOD, AD, CINSIYET, ES_KOD) VALUES (4, 'K4', 'Nur', '1', NULL)"));
    db->exec(u("INSERT INTO EVLILIK (BLEVKODU, BABA_KOD, ANNE_KOD, EV_TAR) VALUES (1, '1', '2', '2020-05-01')"));
    db->exec(u("INSERT INTO EVLILIK (BLEVKODU, BABA_KOD, ANNE_KOD, EV_TAR) VALUES (2, '4', '3', '2021-06-01')"));
    db->tr->commitRetaining();
    const QString file = dir.filePath(u("cift.ged"));
    const GedcomExportResult e = ExportGedcomFile(db->db, file, GedcomExportOptions());
    EXPECT_EQ(e.families, 2);
    const QString text = QString::fromUtf8(readAll(file));
    EXPECT_FALSE(text.contains(u("_EVKAYIT"))) << text.toStdString();
    EXPECT_TRUE(text.contains(u("0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n1 MARR\n2 DATE 1 MAY 2020\n")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(u("1 HUSB @I4@\n1 WIFE @I3@\n1 MARR\n2 DATE 1 JUN 2021\n"))) << text.toStdString();

    ScratchDb back(dir.filePath(u("b.fdb")));
    const GedcomImportResult r = ImportGedcomFile(back.db, file, options(dir.path()));
    back.tr->commitRetaining();
    EXPECT_EQ(r.couples, 2);
    EXPECT_EQ(r.warnings, 0) << readAll(r.reportFile).toStdString();
    const QStringList rows = RowValuesAsText(
        back.db, *back.tr,
        u("SELECT B.AD, A.AD, E.EV_TAR FROM EVLILIK E JOIN KISI B ON B.BLKISIKODU = CAST(E.BABA_KOD AS "
          "DOUBLE PRECISION) JOIN KISI A ON A.BLKISIKODU = CAST(E.ANNE_KOD AS DOUBLE PRECISION) ORDER BY "
          "E.EV_TAR"));
    EXPECT_EQ(rows, (QStringList{u("Ali"), u("Can"), u("2020-05-01"), u("Nur"), u("Ece"), u("2021-06-01")}));
}

TEST_F(GedcomDb, ExportOfChosenPersonsKeepsOnlyTheirLinks)
{
    ImportGedcomFile(db->db, fixture("family.ged"), options(dir.path()));
    db->tr->commitRetaining();
    GedcomExportOptions eo;
    eo.keys = {keyOf("Ahmet").toDouble(), keyOf("Mehmet").toDouble()};
    const QString file = dir.filePath(u("iki.ged"));
    const GedcomExportResult e = ExportGedcomFile(db->db, file, eo);
    EXPECT_EQ(e.persons, 2);
    const QString text = QString::fromUtf8(readAll(file));
    EXPECT_EQ(text.count(u(" INDI\n")), 2);
    EXPECT_TRUE(text.contains(u("0 @F1@ FAM\n1 HUSB @I1@\n1 CHIL @I2@\n"))) << text.toStdString();
    EXPECT_FALSE(text.contains(u("@I3@")));
}

} // namespace
