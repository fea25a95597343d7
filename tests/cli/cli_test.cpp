// tavrion-cli run as a process on real databases: the embedded engine and the local server.
#include "cli_runner.h"

#include "core/ProgramIdentity.h"
#include "data/Schema.h"
#include "family/search/KisiFilter.h"
#include "fb/Firebird.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QUuid>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Persons with what a text table must survive: Turkish letters, a comma, quotes, a tab and a
// line break inside values, nulls, dates and links.
const QStringList kPersons = {
    "INSERT INTO KISI (BLKISIKODU, KISI_KOD, AD, SOYAD, CINSIYET, DOG_TAR, KAY_TAR, DOG_YER) "
    "VALUES (1, 'KS00001', 'İsmail', 'Öztürk', '0', '1950-03-01', '2020-01-02', 'İzmir')",
    "INSERT INTO KISI (BLKISIKODU, KISI_KOD, AD, SOYAD, CINSIYET, DOG_TAR, KAY_TAR) "
    "VALUES (2, 'KS00002', 'Ayşe', 'Öztürk', '1', '1955-07-15', '2020-01-02')",
    "INSERT INTO KISI (BLKISIKODU, KISI_KOD, AD, SOYAD, CINSIYET, BABA_KOD, ANNE_KOD, DOG_TAR, ADRES) "
    "VALUES (3, 'KS00003', 'ismail', 'Öztürk', '0', 1, 2, '1980-11-30', 'Atatürk Cad. 5, \"Gül\" Apt.')",
    "INSERT INTO KISI (BLKISIKODU, KISI_KOD, AD, SOYAD, CINSIYET, BABA_KOD, ANNE_KOD, K_NOT) "
    "VALUES (4, 'KS00004', 'Irmak', 'Şahin', '1', 1, 2, 'satır bir' || ASCII_CHAR(10) || 'iki' || ASCII_CHAR(9) || "
    "'üç')",
    "INSERT INTO KISI (BLKISIKODU, KISI_KOD, AD, CINSIYET) VALUES (5, 'KS00005', 'Cem', '0')",
    "UPDATE KISI SET ES_KOD = 2 WHERE BLKISIKODU = 1",
    "INSERT INTO EVLILIK (BLEVKODU, BABA_KOD, ANNE_KOD) VALUES (1, '1', '2')",
    "INSERT INTO AYAR (BLAYARKODU, PROG_SURUM, SEMA_ES_GENISLIK) VALUES (1, 's1.02.08', 120)",
};

// Keys of the rows the list statement gives for the criteria, in order, through the program's
// own Firebird layer.
QStringList expectedKeys(const QString& database, const KisiFilterCriteria& c)
{
    // Opens the same embedded database directly, without the CLI, to compute the keys that the
    // program's own list statement returns.
    fb::Database db;
    db.setDatabaseName(database);
    db.setParams(fixtures::embeddedParams());
    db.open();
    QStringList keys;
    {
        fb::Transaction tr(db);
        tr.start();
        fb::Statement st(db, tr);
        // The statement comes from the same builder that the filter panel uses; JoinStatement
        // turns its parts into one SQL text.
        st.prepare(JoinStatement(BuildListStatement(c)));
        st.execute();
        // Column 0 holds the key. It is turned into decimal text so that it compares directly with
        // the CLI's TSV first column.
        while (st.fetch())
            keys << QString::number(st.value(0).toLongLong());
        tr.commit();
    }
    // The connection is closed before the CLI runs, since the embedded engine lets only one
    // process hold the file at a time.
    db.close();
    return keys;
}

// Each test gets a fresh TempHome and a database filled with kPersons in SetUp, so no test sees
// another's changes.
class CliTest : public ::testing::Test {
protected:
    // home is declared before database, so it exists by the time SetUp uses it.
    void SetUp() override { database = CreateCliDatabase(home, kPersons); }

    // The first column of every data line of a TSV output.
    static QStringList firstColumn(const QString& tsv)
    {
        QStringList keys;
        const QStringList lines = tsv.split('\n', Qt::SkipEmptyParts);
        for (int i = 1; i < lines.size(); ++i)
            keys << lines[i].section('\t', 0, 0);
        return keys;
    }

    TempHome home;
    QString database;
};

// Runs as the ordinary user against a folder mode 0555 and a file mode 0444, so the CLI cannot
// open the file for writing and must fall back to reading a copy.
TEST_F(CliTest, ADatabaseOnAReadOnlyMediumIsReadFromACopy)
{
    // Root writes anywhere: the medium is played by an ordinary user's read-only folder and file.
    const QString user = "tavrionsinama";
    // Root can write to any file, so a read-only medium can only be imitated by an ordinary user.
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to run as an ordinary user";
    if (QProcess::execute("id", {"-u", user}) != 0
        && QProcess::execute("useradd", {"--no-create-home", "--shell", "/usr/sbin/nologin", user}) != 0)
        GTEST_SKIP() << "no ordinary user to check with";
    const QString medium = home.path() + "cd";
    QDir().mkpath(medium);
    ASSERT_TRUE(QFile::copy(database, medium + "/KUSAK.FDB"));
    ASSERT_EQ(QProcess::execute("chown", {"-R", user + ":", home.path()}), 0);
    ::chmod(QFile::encodeName(home.path()).constData(), 0755);
    ::chmod(QFile::encodeName(medium + "/KUSAK.FDB").constData(), 0444);
    ::chmod(QFile::encodeName(medium).constData(), 0555);

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The CLI process does not inherit the test environment's FIREBIRD_LOCK setting.
    env.remove("FIREBIRD_LOCK");
    env.insert("TAVRION_HOME", home.path());
    QProcess p;
    p.setProcessEnvironment(env);
    p.start("runuser", {"-u", user, "--", TAVRION_CLI_PATH, "list", "--db", medium + "/KUSAK.FDB"});
    ASSERT_TRUE(p.waitForFinished(-1));
    const QString err = QString::fromUtf8(p.readAllStandardError());
    EXPECT_EQ(p.exitCode(), 0) << err.toStdString();
    // The read-only fallback is reported on stderr while the run still exits 0.
    EXPECT_TRUE(err.contains(QString::fromUtf8("salt okunur"))) << err.toStdString();
    // The keys from the copy must match a normal list run on the writable original.
    EXPECT_EQ(firstColumn(QString::fromUtf8(p.readAllStandardOutput())),
              firstColumn(runCli({"list", "--db", database}).out));
    // The medium folder still holds only the database file, so the copy was made somewhere else.
    EXPECT_EQ(QDir(medium).entryList(QDir::Files), QStringList({"KUSAK.FDB"}));
    ::chmod(QFile::encodeName(medium).constData(), 0755);
}

TEST_F(CliTest, InfoDescribesTheDatabase)
{
    const CliRun r = runCli({"info", "--db", database});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QStringList lines = r.out.split('\n', Qt::SkipEmptyParts);
    // The TSV output is one header line and one data line.
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0], "DOSYA\tODS\tKISI_SAYISI\tEVLILIK_SAYISI\tPROG_SURUM");
    // The row gives the absolute path, ODS 12.0, the 5 persons and 1 marriage from kPersons, and
    // the version stored in the AYAR row.
    EXPECT_EQ(lines[1], QFileInfo(database).absoluteFilePath() + "\t12.0\t5\t1\ts1.02.08");

    const CliRun json = runCli({"info", "--db", database, "--format", "json"});
    ASSERT_EQ(json.exitCode, 0) << json.err.toStdString();
    // The JSON form is an array even for info's single row.
    const QJsonObject o = QJsonDocument::fromJson(json.out.toUtf8()).array().at(0).toObject();
    EXPECT_EQ(o["KISI_SAYISI"].toInt(), 5);
    EXPECT_EQ(o["ODS"].toString(), "12.0");
}

TEST_F(CliTest, ListGivesExactlyTheRowsOfTheFilterPanelsStatement)
{
    struct Case {
        const char* label;
        QStringList options;
        KisiFilterCriteria criteria;
    };
    // Each case pairs CLI options with the criteria that mean the same thing, so the output is
    // checked against the builder's own statement and not against hand-written keys.
    std::vector<Case> cases;
    cases.push_back({"everyone", {}, {}});
    {
        KisiFilterCriteria c;
        c.ad = "i"; // Turkish case rules: finds İsmail and ismail, not Irmak
        cases.push_back({"name", {"--ad", "i"}, c});
    }
    {
        KisiFilterCriteria c;
        // gender 1 is what "bayan" must map to, and sortIndex 2 is what "ad" must map to.
        c.gender = 1;
        c.sortIndex = 2;
        c.sortDescending = true;
        cases.push_back({"women by name descending", {"--cinsiyet", "bayan", "--sirala", "ad", "--azalan"}, c});
    }
    {
        KisiFilterCriteria c;
        // The CLI accepts both the ISO and the dotted date form, while the criteria always carry
        // the dotted form.
        c.dogTarFrom = "01.01.1951";
        c.dogTarTo = "31.12.1990";
        cases.push_back({"birth dates in both forms", {"--dogum-bas", "1951-01-01", "--dogum-son", "31.12.1990"}, c});
    }
    {
        KisiFilterCriteria c;
        c.soyad = "öz";
        c.blKisiKoduFrom = "2";
        c.kisiKod = "ks00003";
        cases.push_back({"surname, key and code", {"--soyad=öz", "--anahtar-bas", "2", "--kod", "ks00003"}, c});
    }
    {
        KisiFilterCriteria c;
        c.ad = "x' OR '1'='1"; // quoted like every typed value: no rows, no error
        cases.push_back({"quote in a criterion", {"--ad", "x' OR '1'='1"}, c});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The expected keys come from the same database and statement builder each time, so only
        // the option parsing is under test.
        const QStringList expected = expectedKeys(database, c.criteria);
        const CliRun r = runCli(QStringList{"list", "--db", database} + c.options);
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        EXPECT_EQ(firstColumn(r.out), expected);
    }
    // Pins the name case to keys 1 and 3, so the comparison above cannot pass with two empty
    // lists.
    EXPECT_EQ(expectedKeys(database, cases[1].criteria), (QStringList{"1", "3"}));
}

TEST_F(CliTest, ListFormatsKeepEveryValue)
{
    const CliRun tsv = runCli({"list", "--db", database, "--kod", "KS00004"});
    ASSERT_EQ(tsv.exitCode, 0) << tsv.err.toStdString();
    const QStringList lines = tsv.out.split('\n', Qt::SkipEmptyParts);
    // K_NOT holds both a line break and a tab, which TSV output must not pass through.
    ASSERT_EQ(lines.size(), 2); // the line break inside K_NOT does not start a row
    const QStringList header = lines[0].split('\t');
    EXPECT_EQ(header.mid(0, 3), (QStringList{"BLKISIKODU", "KISI_KOD", "AILE_AD"}));
    EXPECT_TRUE(header.contains("ANNE_AD") && header.contains("BABA_AD"));
    EXPECT_FALSE(header.contains("RESIM")); // the photograph is binary
    const QStringList cells = lines[1].split('\t');
    // An equal cell count shows that the tab inside K_NOT did not create an extra cell.
    ASSERT_EQ(cells.size(), header.size());
    EXPECT_EQ(cells[header.indexOf("BABA_KOD")], "1"); // keys as whole numbers
    // The line break and the tab each become a space: "satır bir\niki\tüç" becomes "satır bir iki
    // üç".
    EXPECT_EQ(cells[header.indexOf("K_NOT")], "satır bir iki üç");
    EXPECT_EQ(cells[header.indexOf("ANNE_AD")], "Ayşe Öztürk");

    const CliRun csv = runCli({"list", "--db", database, "--format", "csv", "--kod", "KS00003"});
    ASSERT_EQ(csv.exitCode, 0) << csv.err.toStdString();
    // The address holds a comma and quotes, so the field is wrapped in quotes and each inner quote
    // is doubled.
    EXPECT_TRUE(csv.out.contains(",\"Atatürk Cad. 5, \"\"Gül\"\" Apt.\",")) << csv.out.toStdString();

    const CliRun json = runCli({"list", "--db", database, "--format", "json"});
    ASSERT_EQ(json.exitCode, 0) << json.err.toStdString();
    QJsonParseError error;
    const QJsonArray rows = QJsonDocument::fromJson(json.out.toUtf8(), &error).array();
    ASSERT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
    // With no criteria, all 5 persons come out; rows[0] is key 1 and rows[3] is key 4.
    ASSERT_EQ(rows.size(), 5);
    const QJsonObject ismail = rows[0].toObject();
    // Keys are JSON numbers, not strings.
    EXPECT_TRUE(ismail["BLKISIKODU"].isDouble());
    EXPECT_EQ(ismail["BLKISIKODU"].toInt(), 1);
    EXPECT_EQ(ismail["ES_KOD"].toInt(), 2);
    // A column that is NULL in the database comes out as JSON null.
    EXPECT_TRUE(ismail["BABA_KOD"].isNull());
    EXPECT_EQ(ismail["AD"].toString(), "İsmail");
    EXPECT_EQ(ismail["DOG_TAR"].toString(), "1950-03-01");
    // JSON keeps the raw line break and tab that TSV had to replace.
    EXPECT_EQ(rows[3].toObject()["K_NOT"].toString(), "satır bir\niki\tüç");

    // No match is still a success: exit 0 and an empty array, not empty output.
    const CliRun empty = runCli({"list", "--db", database, "--format", "json", "--ad", "yokyok"});
    ASSERT_EQ(empty.exitCode, 0);
    EXPECT_TRUE(QJsonDocument::fromJson(empty.out.toUtf8()).array().isEmpty()) << empty.out.toStdString();
}

TEST_F(CliTest, RefusalsAreTurkishWithTheirExitCodes)
{
    // A valid Firebird database created without the program's schema, to be told apart from a
    // damaged file.
    const QString notTavrion = home.path() + "BOS.FDB";
    {
        fb::Database db;
        db.setDatabaseName(notTavrion);
        db.setParams(fixtures::embeddedParams());
        db.create();
        db.close();
    }
    // 4096 'x' bytes make a file that no engine can open as a database.
    const QString garbage = home.path() + "COP.FDB";
    {
        QFile f(garbage);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(4096, 'x'));
    }
    const QString textFile = home.path() + "notlar.txt";
    {
        QFile f(textFile);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("Bu bir metin dosyası.\n");
    }
    // Exit code 2 means unusable arguments. Cases with "--db x" exit 2 even though x does not
    // exist, so options are checked before any database is opened.
    const struct {
        QStringList args;
        int exitCode;
        const char* message;
    } cases[] = {
        {{}, 2, "Komut eksik"},
        {{"liste", "--db", "x"}, 2, "Bilinmeyen komut : liste"},
        {{"list"}, 2, "--db VERİTABANI gerekli"},
        {{"list", "--db"}, 2, "--db seçeneğinin değeri eksik"},
        {{"list", "--db", "x", "--format", "xml"}, 2, "Geçersiz çıktı biçimi : xml"},
        {{"list", "--db", "x", "--dogum-bas", "31.02.2000"}, 2, "Geçersiz tarih : 31.02.2000"},
        {{"list", "--db", "x", "--cinsiyet", "erkek"}, 2, "Geçersiz cinsiyet"},
        {{"list", "--db", "x", "--sirala", "boy"}, 2, "Geçersiz sıralama : boy"},
        {{"list", "--db", "x", "--renk", "mavi"}, 2, "Bilinmeyen seçenek : --renk"},
        {{"info", "--db", "/yok/KUSAK.FDB"}, 1, "Veritabanı dosyası bulunamadı : /yok/KUSAK.FDB"},
        {{"info", "--db", notTavrion}, 1, "Bu veritabanı bir Tavrion veritabanı değil"},
        {{"info", "--db", garbage}, 1, "Veritabanı açılamadı"},
        // Every command that reads the family, not only info, says what is wrong in words.
        {{"list", "--db", notTavrion}, 1, "Bu veritabanı bir Tavrion veritabanı değil"},
        {{"kin1", "--db", notTavrion, "--person", "1"}, 1, "Bu veritabanı bir Tavrion veritabanı değil"},
        {{"relation", "--db", notTavrion, "--person", "1", "--person", "2"}, 1, "Bu veritabanı bir Tavrion"},
        {{"generations", "--db", notTavrion, "--person", "1"}, 1, "Bu veritabanı bir Tavrion veritabanı değil"},
        {{"list", "--db", textFile}, 1, "Dosya bir Firebird veritabanı değil ya da bozuk"},
        {{"list", "--db", garbage}, 1, "Dosya bir Firebird veritabanı değil ya da bozuk"},
        {{"list", "--db", "x", "--anahtar-bas", "abc"}, 2, "Geçersiz anahtar : abc"},
        {{"list", "--db", "x", "--anahtar-son", "1.5"}, 2, "Geçersiz anahtar : 1.5"},
        {{"list", "--db", "127.0.0.1/1:/yok.fdb"}, 1, "Sunucuya bağlanılamadı"},
    };
    // Each refusal must also leave stdout empty, so nothing partial reaches a caller that reads
    // stdout.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const CliRun r = runCli(c.args);
        EXPECT_EQ(r.exitCode, c.exitCode);
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.message))) << r.err.toStdString();
        EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
    }
    {
        // The embedded engine lets one process at a time have the file: the program has it open.
        fb::Database held;
        // This test holds the database open in its own process while the CLI tries to open it.
        held.setDatabaseName(database);
        held.setParams(fixtures::embeddedParams());
        held.open();
        const CliRun r = runCli({"info", "--db", database});
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_TRUE(r.err.contains("başka bir program tarafından kullanılıyor")) << r.err.toStdString();
        // The file is released before the help check and before TempHome cleans up.
        held.close();
    }
    const CliRun help = runCli({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    // The usage text goes to stdout with exit 0, unlike the refusals above.
    EXPECT_TRUE(help.out.startsWith("Kullanım: tavrion-cli KOMUT --db VERİTABANI")) << help.out.toStdString();
}

TEST(CliDatabaseName, ServerFormsAndFiles)
{
    // Decided by the program itself: a server name is at least two characters before the colon.
    const struct {
        const char* name;
        bool server;
    } cases[] = {
        {"Data/KUSAK.FDB", false},
        {"/veri/KUSAK.FDB", false},
        {"C:\\Tavrion\\Data\\KUSAK.FDB", false},
        {"127.0.0.1:/veri/KUSAK.FDB", true},
        {"sunucu/3051:/veri/KUSAK.FDB", true},
        {"localhost:KUSAK", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The user and password are wrong on purpose, so every form fails, whether at the file
        // check or at the server. Only the wording of the error tells the two apart.
        const CliRun r = runCli({"info", "--db", QString::fromUtf8(c.name), "--user", "YOK", "--password", "yok"});
        EXPECT_NE(r.exitCode, 0);
        // A file that is not there is named as such; a server form goes to the server.
        EXPECT_EQ(r.err.contains("Veritabanı dosyası bulunamadı"), !c.server) << r.err.toStdString();
    }
}

TEST(CliServerTest, ThroughTheLocalServerWithCredentialsFromTheEnvironment)
{
    // Skipped unless the server is reachable and an admin password is known.
    if (!testenv::serverAvailable() || testenv::adminPassword().isEmpty())
        GTEST_SKIP() << "no server on 127.0.0.1:3050";
    // Eight characters of a fresh UUID keep parallel or repeated runs in separate folders.
    const QString folder = testenv::serverScratchDir() + "/cli-" + QUuid::createUuid().toString(QUuid::Id128).left(8);
    QDir().mkpath(folder);
    ::chmod(QFile::encodeName(folder).constData(), 0777);
    const QString database = "127.0.0.1:" + folder + "/KUSAK.FDB";
    const QStringList admin = {"user_name=SYSDBA", "password=" + testenv::adminPassword(), "lc_ctype=WIN1254"};
    createEmptyDatabase(database, admin);
    testenv::executeStatements(database, admin, kPersons);

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Credentials come only from ISC_USER and ISC_PASSWORD; these commands pass no --user or
    // --password.
    env.insert("ISC_USER", "SYSDBA");
    env.insert("ISC_PASSWORD", testenv::adminPassword());
    const CliRun info = runCli({"info", "--db", database}, env);
    ASSERT_EQ(info.exitCode, 0) << info.err.toStdString();
    // The same figures as the embedded info row, without the path column.
    EXPECT_TRUE(info.out.contains("\t12.0\t5\t1\ts1.02.08")) << info.out.toStdString();
    const CliRun list = runCli({"list", "--db", database, "--format", "csv", "--ad", "ayşe"}, env);
    ASSERT_EQ(list.exitCode, 0) << list.err.toStdString();
    // Two newlines: the header and the one person matching "ayşe".
    EXPECT_EQ(list.out.count('\n'), 2);
    EXPECT_TRUE(list.out.contains(",Ayşe,Öztürk,")) << list.out.toStdString();

    // --password outranks the environment.
    const CliRun wrong = runCli({"info", "--db", database, "--password", "yanlis"}, env);
    // The explicit wrong password is used even though the environment holds the right one, so the
    // run fails with exit code 1.
    EXPECT_EQ(wrong.exitCode, 1);
    EXPECT_TRUE(wrong.err.contains("Kullanıcı adı ya da parola hatalı.")) << wrong.err.toStdString();
}

} // namespace
