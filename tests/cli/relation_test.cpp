// tavrion-cli relation run as a process on a real embedded database: the sentence and the chains
// as the screen shows them, the opposite term when the persons swap, and the refusals.
#include "cli_runner.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

// Mehmet (1) married Ayşe (2) through a marriage row only; Zeynep (3) is Mehmet's sister,
// daughter of Hüseyin (4); Kemal (5) has no link; 6 is a person with the key text "6" as EVLILIK
// keeps it, married to nobody that exists.
const QStringList kFamily = {
    "INSERT INTO KISI (BLKISIKODU, KISI_KOD, AD, SOYAD, CINSIYET) VALUES (4, 'K4', 'Hüseyin', 'Kaya', '0')",
    "INSERT INTO KISI (BLKISIKODU, KISI_KOD, AD, SOYAD, CINSIYET, BABA_KOD) VALUES (1, 'K1', 'Mehmet', 'Kaya', '0', 4)",
    "INSERT INTO KISI (BLKISIKODU, KISI_KOD, AD, SOYAD, CINSIYET) VALUES (2, 'K2', 'Ayşe', 'Yılmaz', '1')",
    "INSERT INTO KISI (BLKISIKODU, KISI_KOD, AD, SOYAD, CINSIYET, BABA_KOD) VALUES (3, 'K3', 'Zeynep', 'Kaya', '1', 4)",
    "INSERT INTO KISI (BLKISIKODU, KISI_KOD, AD, SOYAD, CINSIYET) VALUES (5, 'K5', 'Kemal', 'Öztürk', '0')",
    "INSERT INTO EVLILIK (BLEVKODU, BABA_KOD, ANNE_KOD) VALUES (1, '1', '2')",
    "INSERT INTO EVLILIK (BLEVKODU, BABA_KOD, ANNE_KOD) VALUES (2, '99', '5')",
};

class RelationCli : public ::testing::Test {
protected:
    void SetUp() override { database = CreateCliDatabase(home, kFamily); }
    TempHome home;
    QString database;
};

TEST_F(RelationCli, PrintsTheSentenceAndTheChains)
{
    const CliRun r = runCli({"relation", "--db", database, "--person", "2", "--person", "3"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.out.split('\n', Qt::SkipEmptyParts),
              (QStringList{"Zeynep Kaya, Ayşe Yılmaz'ın görümcesidir.",
                           "1. eşinin kız kardeşi (görümcesi): Ayşe Yılmaz → Mehmet Kaya → Zeynep Kaya"}));
    const CliRun back = runCli({"relation", "--db", database, "--person=3", "--person=2"});
    ASSERT_EQ(back.exitCode, 0) << back.err.toStdString();
    EXPECT_TRUE(back.out.startsWith("Ayşe Yılmaz, Zeynep Kaya'nın yengesidir.\n")) << back.out.toStdString();
    const CliRun padded = runCli({"relation", "--db", database, "--person", " 2", "--person", "3 "});
    EXPECT_EQ(padded.exitCode, 0) << padded.err.toStdString();
    EXPECT_EQ(padded.out, r.out);
    const CliRun none = runCli({"relation", "--db", database, "--person", "5", "--person", "1"});
    ASSERT_EQ(none.exitCode, 0) << none.err.toStdString();
    EXPECT_EQ(none.out, "Aralarında kayıtlı bir akrabalık bağı bulunamadı.\n");
}

TEST_F(RelationCli, RefusesWhatItCannotAnswer)
{
    const struct {
        QStringList args;
        int exitCode;
        const char* message;
    } cases[] = {
        {{"relation", "--db", "DB", "--person", "1"}, 2, "relation için iki kişi gerekli"},
        {{"relation", "--db", "DB", "--person", "1", "--person", "2", "--person", "3"}, 2, "iki kişi gerekli"},
        {{"relation", "--db", "DB", "--person", "1", "--person", "x"}, 2, "Geçersiz kişi anahtarı : x"},
        {{"relation", "--db", "DB", "--person", "1", "--person", "77"}, 1, "Kişi bulunamadı : 77"},
        // The answer is a sentence: a table format does not apply, as with every such option.
        {{"relation", "--db", "DB", "--person", "1", "--person", "2", "--format", "json"},
         2,
         "--format seçeneği relation komutuyla kullanılmaz"},
        {{"relation", "--db", "DB", "--person", "1", "--pairs", "x"}, 2, "ikisi birden değil"},
        {{"relation", "--db", "DB", "--pairs", "DB.yok"}, 1, "Kişi çiftleri dosyası okunamadı"},
    };
    for (const auto& c : cases) {
        QStringList args = c.args;
        args.replaceInStrings("DB", database);
        const CliRun r = runCli(args);
        EXPECT_EQ(r.exitCode, c.exitCode) << args.join(' ').toStdString();
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.message))) << r.err.toStdString();
    }
}

TEST_F(RelationCli, ManyPairsInOneCallOneAnswerALine)
{
    const QString pairs = home.path() + "ciftler.txt";
    QFile f(pairs);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("2 3\n\n3,2\n 5\t1 \n1 77\nbir iki\n");
    f.close();
    const CliRun r = runCli({"relation", "--db", database, "--pairs", pairs});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains(QString::fromUtf8("2 çift yanıtlanamadı"))) << r.err.toStdString();
    EXPECT_EQ(r.out.split('\n', Qt::SkipEmptyParts),
              (QStringList{"2\t3\tZeynep Kaya, Ayşe Yılmaz'ın görümcesidir.",
                           "3\t2\tAyşe Yılmaz, Zeynep Kaya'nın yengesidir.",
                           "5\t1\tAralarında kayıtlı bir akrabalık bağı bulunamadı.", "1\t77\tKişi bulunamadı : 77",
                           "bir\tiki\tGeçersiz satır (iki pozitif tam sayı anahtar olmalı) : bir iki"}));
    // The sentence is the first line of the single answer.
    const CliRun single = runCli({"relation", "--db", database, "--person", "5", "--person", "1"});
    EXPECT_TRUE(r.out.contains("\t" + single.out)) << single.out.toStdString();
}

} // namespace
