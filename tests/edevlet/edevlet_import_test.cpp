// The e-Devlet ancestry report from its three saved forms into a real embedded database: the
// same rows from each form, Turkish messages for files that are no such report, one transaction
// (cancel and a refused insert leave nothing), and a second report joining the first.
#include "RowValues.h"
#include "ScratchDb.h"
#include "TestSupport.h"

#include "edevlet/EdevletFile.h"
#include "familydb/edevlet/EdevletStore.h"

#include <QFile>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Reads the literal as UTF-8, so expected texts with Turkish letters such as ı, ş and İ compare
// equal to what the reader returns.
QString u(const char* s) { return QString::fromUtf8(s); }

// Fixtures are looked up under tests/fixtures/edevlet through testenv::sourcePath, so the same
// name serves every test in this file.
QString fixture(const char* name) { return testenv::sourcePath(u("tests/fixtures/edevlet/") + u(name)); }

QByteArray readAll(const QString& path)
{
    // An unreadable file gives an empty array rather than an error, so callers that need the bytes
    // assert that the result is non-empty.
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString writeFile(const QTemporaryDir& dir, const char* name, const QByteArray& bytes)
{
    // The path is returned even when the file could not be opened or written, so a failed write
    // shows up later as a missing or short file in the case that uses it.
    const QString path = dir.filePath(u(name));
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
    return path;
}

QStringList fieldsOf(const EdevletRow& r)
{
    // All fourteen fields, with the row number turned into text, go into one list so that a single
    // comparison covers a whole row and a mismatch prints both rows in full.
    return {QString::number(r.number),
            r.cinsiyet,
            r.yakinlik,
            r.ad,
            r.soyad,
            r.babaAdi,
            r.anaAdi,
            r.dogumYeri,
            r.dogumTarihi,
            r.kayitYeri,
            r.ciltHaneSira,
            r.medeniHal,
            r.durum,
            r.olumTarihi};
}

} // namespace

TEST(EdevletFiles, TheThreeFormsGiveTheSameRows)
{
    // The plain-text form is the reference: the HTML and PDF forms must give its 14 rows in the
    // same order.
    const EdevletReport text = ReadEdevletFile(fixture("soy-kenan.txt"));
    ASSERT_EQ(text.rows.size(), 14);
    for (const char* name : {"soy-kenan.html", "soy-kenan.pdf"}) {
        const EdevletReport other = ReadEdevletFile(fixture(name));
        // Asserting the count first keeps the index loop from reading past the end of a shorter
        // result.
        ASSERT_EQ(other.rows.size(), text.rows.size()) << name;
        for (int i = 0; i < text.rows.size(); ++i)
            EXPECT_EQ(fieldsOf(other.rows[i]), fieldsOf(text.rows[i])) << name << " row " << i;
        // The problem lines must match as well as the rows, so a form cannot hide a complaint that
        // the others report.
        EXPECT_EQ(other.problems, text.problems) << name;
    }
    // The printed PDF wraps cells and breaks over two pages with the header again.
    const EdevletRow& last = ReadEdevletFile(fixture("soy-kenan.pdf")).rows.last();
    // The last row is compared against known texts, including a two-word relation and a
    // registration place with slashes, to check that the pieces of a wrapped cell are joined back
    // in order.
    EXPECT_EQ(last.yakinlik, u("Kızının Oğlu"));
    EXPECT_EQ(last.kayitYeri, u("İstanbul/Kadıköy/MODA MAHALLESİ"));
    EXPECT_EQ(last.ciltHaneSira, u("50-20-4"));
}

TEST(EdevletFiles, FilesThatAreNoReportGiveATurkishMessage)
{
    QTemporaryDir dir;
    const QByteArray pdf = readAll(fixture("soy-kenan.pdf"));
    // The real PDF is needed so that a copy cut to a third of its size can serve as a broken file.
    ASSERT_FALSE(pdf.isEmpty());
    QString notReport = dir.filePath(u("mektup.pdf"));
    {
        // A well-formed PDF that holds only a letter's sentence, so the reader must refuse it for
        // its content and not for its format; the enclosing block ends the painter and the writer
        // before the file is read.
        QPdfWriter w(notReport);
        w.setPageSize(QPageSize(QPageSize::A4));
        QPainter p(&w);
        p.drawText(QPointF(200, 400), u("Sevgili dostum, bu bir mektuptur."));
    }
    // Each case pairs a file with a fragment that its Turkish message must contain; olmayan.pdf is
    // never created, so that case is a missing file.
    const std::pair<QString, const char*> cases[] = {
        {writeFile(dir, "bozuk.pdf", "%PDF-1.7\nbu bir PDF değil\n"), "bozuk"},
        {writeFile(dir, "yarim.pdf", pdf.left(pdf.size() / 3)), ""},
        {fixture("kilitli.pdf"), "şifreli"},
        {notReport, "e-Devlet Alt-Üst Soy Bilgisi belgesi değil"},
        {writeFile(dir, "bos.txt", ""), "boş"},
        {writeFile(dir, "sayfa.html", "<html><body><table><tr><td>Menü</td></tr></table></body></html>"),
         "tablosu bulunamadı"},
        {dir.filePath(u("olmayan.pdf")), "bulunamadı"},
    };
    for (const auto& [path, part] : cases) {
        // Reading any of these files without an exception counts as a failure; an exception of
        // another type is not caught here and fails the test.
        try {
            ReadEdevletFile(path);
            ADD_FAILURE() << "read without complaint: " << path.toStdString();
        } catch (const EdevletReadError& e) {
            EXPECT_TRUE(e.text.contains(u(part))) << e.text.toStdString();
            // Every message must have text, including the case that names no fragment.
            EXPECT_FALSE(e.text.isEmpty());
        }
    }
    // A web page saved half-way: the rows there, and a line saying so.
    const QByteArray html = readAll(fixture("soy-kenan.html"));
    // The saved page is cut just before the row whose first cell is 8, so rows 1 to 7 remain; a
    // cut page is not an error, it gives those rows and a problem line.
    const EdevletReport half = ReadEdevletFile(writeFile(dir, "yarim.html", html.left(html.indexOf("<tr><td>8</td>"))));
    EXPECT_EQ(half.rows.size(), 7);
    ASSERT_FALSE(half.problems.isEmpty());
    EXPECT_TRUE(half.problems[0].contains(u("yarım kaydedilmiş"))) << half.problems[0].toStdString();
}

// Each test gets a fresh database file in its own temporary directory; dir is declared before db,
// so it is made first and removed only after the database is closed.
class EdevletDb : public ::testing::Test {
protected:
    QTemporaryDir dir;
    std::unique_ptr<ScratchDb> db = std::make_unique<ScratchDb>(dir.filePath(u("a.fdb")));

    // Results come back as text, one string per value, which is the form every check in these
    // tests compares.
    QStringList query(const QString& sql)
    {
        db->tr->commitRetaining(); // see what the import committed
        return RowValuesAsText(db->db, *db->tr, sql);
    }
    QString of(const char* ad, const char* column)
    {
        // of gives the single value, or "<n satır>" when the name matches zero or several persons,
        // so for example a duplicated Kenan shows up as "<2 satır>" in the failure message.
        const QStringList v = query(u("SELECT %1 FROM KISI WHERE AD = '%2'").arg(u(column), u(ad)));
        return v.size() == 1 ? v[0] : u("<%1 satır>").arg(v.size());
    }
    int persons() { return query(u("SELECT COUNT(*) FROM KISI")).value(0).toInt(); }
    // GEN_ID with a step of 0 reads the generator's current value without moving it.
    QString generator() { return query(u("SELECT GEN_ID(KISI_GEN, 0) FROM RDB$DATABASE")).value(0); }
    EdevletPlan plan(const char* file)
    {
        // The existing persons are loaded from the database when the plan is made, so a plan made
        // after a write sees the persons that write added.
        return PlanEdevletImport(ReadEdevletFile(fixture(file)), LoadEdevletExisting(db->db), {});
    }
    EdevletWriteResult write(const EdevletPlan& p, std::function<bool(int, int)> progress = {})
    {
        // SYSDBA is the user the write records, which the KAYDEDEN check expects; the progress
        // callback is left empty unless a test passes one.
        EdevletWriteOptions o;
        o.user = u("SYSDBA");
        o.progress = progress;
        return WriteEdevletPlan(db->db, p, o);
    }
};

TEST_F(EdevletDb, ReportBecomesPersonsAndLinksAndASecondReportJoinsIt)
{
    const EdevletWriteResult first = write(plan("soy-kenan.pdf"));
    // The report has 14 rows but the write adds 18 persons and 19 parent links, as the counts here
    // and in persons() require.
    EXPECT_EQ(first.summary(), u("18 kişi eklendi, 0 kişi eşleşti, 19 ebeveyn bağı kuruldu"));
    EXPECT_EQ(persons(), 18);
    // A parent link holds the parent's BLKISIKODU in the child's BABA_KOD or ANNE_KOD, so each
    // check compares those two values.
    EXPECT_EQ(of("Kenan", "BABA_KOD"), of("Şükrü", "BLKISIKODU"));
    EXPECT_EQ(of("Kenan", "ANNE_KOD"), of("Gülsüm", "BLKISIKODU"));
    EXPECT_EQ(of("Emre", "ANNE_KOD"), of("Sevgi", "BLKISIKODU"));
    EXPECT_EQ(of("Zeynep", "ANNE_KOD"), of("Sevgi", "BLKISIKODU"));
    EXPECT_EQ(of("Recep", "BABA_KOD"), of("Hasan", "BLKISIKODU"));
    EXPECT_EQ(of("Hasan", "BABA_KOD"), of("Süleyman", "BLKISIKODU"));
    EXPECT_EQ(of("Ali", "ANNE_KOD"), of("Havva", "BLKISIKODU"));
    EXPECT_EQ(of("Kenan", "DOG_TAR"), u("1975-06-14"));
    EXPECT_EQ(of("Şükrü", "OL_TAR"), u("2010-09-11"));
    EXPECT_EQ(of("Gülsüm", "CINSIYET"), u("1"));
    EXPECT_EQ(of("Gülsüm", "M_HAL"), u("Dul"));
    EXPECT_EQ(of("Gülsüm", "DOG_YER"), u("Sürmene"));
    // Mustafa's surname reads back as empty text.
    EXPECT_EQ(of("Mustafa", "SOYAD"), u(""));
    EXPECT_EQ(of("Kenan", "OZEL_KOD1"), u("12-45-3"));
    // The registration place and the cilt-hane-sıra value open the person's note, and the same
    // value is also stored in OZEL_KOD1.
    EXPECT_TRUE(of("Kenan", "K_NOT").startsWith(u("Nüfus kaydı: Trabzon/Of/ÇAYIRBAĞI KÖYÜ, cilt-hane-sıra 12-45-3")));
    EXPECT_TRUE(of("Hasan", "K_NOT").contains(u("soy belgesinde yok")));
    EXPECT_EQ(of("Kenan", "KAYDEDEN"), u("SYSDBA"));
    EXPECT_FALSE(of("Kenan", "KISI_KOD").isEmpty());

    // The wife's report: her children and grandchild are there already, her husband too.
    const EdevletPlan second = plan("soy-sevgi.txt");
    const EdevletWriteResult r = write(second);
    EXPECT_EQ(r.summary(), u("2 kişi eklendi, 6 kişi eşleşti, 2 ebeveyn bağı kuruldu"));
    EXPECT_EQ(persons(), 20);
    // Each shared name is counted once, so matching made no duplicates.
    for (const char* ad : {"Sevgi", "Emre", "Zeynep", "Defne", "Kenan", "Burak"})
        EXPECT_EQ(query(u("SELECT COUNT(*) FROM KISI WHERE AD = '%1'").arg(u(ad))), QStringList{u("1")}) << ad;
    EXPECT_EQ(of("Sevgi", "BABA_KOD"), of("Nuri", "BLKISIKODU"));
    EXPECT_EQ(of("Sevgi", "ANNE_KOD"), of("Sabahat", "BLKISIKODU"));

    // The first report again: everyone is found, nothing is added.
    EXPECT_EQ(write(plan("soy-kenan.html")).summary(), u("0 kişi eklendi, 18 kişi eşleşti, 0 ebeveyn bağı kuruldu"));
    EXPECT_EQ(persons(), 20);
}

TEST_F(EdevletDb, CancelAndARefusedInsertLeaveTheDatabaseAsItWas)
{
    const EdevletPlan p = plan("soy-kenan.txt");
    const QString before = generator();
    // The callback lets the write go on while written is below total and refuses only at the final
    // report, so the cancel comes after every insert has been made.
    const EdevletWriteResult cancelled = write(p, [](int written, int total) { return written < total; });
    EXPECT_TRUE(cancelled.cancelled);
    // Nothing survives the cancel, and the generator is where it was before the write.
    EXPECT_EQ(persons(), 0);
    EXPECT_EQ(generator(), before);

    db->exec(u("CREATE EXCEPTION E_REDDET 'reddedildi'"));
    // The trigger refuses the insert of Defne, one of the persons in this report, so the write
    // fails partway and must raise fb::Error.
    db->exec(u("CREATE TRIGGER T_REDDET FOR KISI BEFORE INSERT AS BEGIN IF (NEW.AD = 'Defne') THEN EXCEPTION "
               "E_REDDET; END"));
    EXPECT_THROW(write(p), fb::Error);
    // The refused insert leaves no person and no generator step behind.
    EXPECT_EQ(persons(), 0);
    EXPECT_EQ(generator(), before);
}
