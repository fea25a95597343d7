// Merging and marking pairs as an ordinary user of the real server (TCP to 127.0.0.1): the
// server's grants decide, and a refused merge leaves every row as it was. Skipped without a
// server or the administrator's password (TAVRION_FB_ADMIN_PASSWORD).
#include "DuplicatesTestDb.h"

#include "familydb/duplicates/DuplicatesDb.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUuid>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

QString adminPassword() { return qEnvironmentVariable("TAVRION_FB_ADMIN_PASSWORD"); }

QStringList params(const QString& user, const QString& password)
{
    return {u("user_name=") + user, u("password=") + password, u("lc_ctype=WIN1254")};
}

class MergeRights : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (adminPassword().isEmpty())
            GTEST_SKIP() << "no administrator password of the server (TAVRION_FB_ADMIN_PASSWORD)";
        // The server's own user creates the file, so the folder is open to it.
        ::chmod(QFile::encodeName(dir.path()).constData(), 0777);
        path = u("127.0.0.1:") + dir.filePath(u("hak.fdb"));
        try {
            admin = std::make_unique<TestDb>(path, params(u("SYSDBA"), adminPassword()));
        } catch (const fb::Error& e) {
            GTEST_SKIP() << "no server on 127.0.0.1:3050: " << e.text().toStdString();
        }
        user = u("TVM_") + QUuid::createUuid().toString(QUuid::Id128).left(8).toUpper();
        admin->exec(u("CREATE USER %1 PASSWORD 'parola_1'").arg(user));
        created = true;
    }
    void TearDown() override
    {
        if (created)
            admin->exec(u("DROP USER %1").arg(user));
        admin.reset();
    }
    // The committed values, as the administrator's connection reads them.
    QStringList rows(const QString& sql)
    {
        admin->tr->commitRetaining();
        fb::Statement st(admin->db, *admin->tr);
        st.prepare(sql);
        st.execute();
        QStringList out;
        while (st.fetch())
            for (int i = 0; i < st.columnCount(); ++i)
                out << (st.isNull(i)                                ? QString()
                        : st.value(i).typeId() == QMetaType::Double ? QString::number(qint64(st.value(i).toDouble()))
                                                                    : st.value(i).toString());
        return out;
    }
    std::unique_ptr<fb::Database> login()
    {
        auto db = std::make_unique<fb::Database>();
        db->setDatabaseName(path);
        db->setParams(params(user, u("parola_1")));
        db->open();
        return db;
    }

    QTemporaryDir dir;
    QString path, user;
    std::unique_ptr<TestDb> admin;
    bool created = false;
};

TEST_F(MergeRights, AUserWithoutTheDeleteRightIsRefusedByTheServer)
{
    admin->exec(
        u("INSERT INTO KISI (BLKISIKODU, KISI_KOD, AD, SOYAD, CINSIYET) VALUES (1, 'D1', 'Işık', 'Kaya', '0')"));
    admin->exec(u("INSERT INTO KISI (BLKISIKODU, KISI_KOD, AD, SOYAD, CINSIYET, DOG_YER) VALUES "
                  "(2, 'D2', 'ISIK', 'KAYA', '0', 'Rize')"));
    admin->exec(u("INSERT INTO KISI (BLKISIKODU, KISI_KOD, AD, BABA_KOD) VALUES (3, 'D3', 'Can', 2)"));
    // The rights the users screen gives a user who may add and change but not delete.
    for (const char* table : {"KISI", "EVLILIK", "KISI_FARKLI"})
        admin->exec(u("GRANT SELECT, INSERT, UPDATE ON %1 TO %2").arg(u(table), user));
    const QString rowsSql = u("SELECT BLKISIKODU, DOG_YER, BABA_KOD FROM KISI ORDER BY 1");
    const QStringList before = rows(rowsSql);
    ASSERT_EQ(before, QStringList({"1", "", "", "2", "Rize", "", "3", "", "2"}));

    auto client = login();
    MergePlan plan;
    {
        fb::Transaction tr(*client);
        tr.start();
        plan = PlanMerge(*client, tr, 1, 2);
        tr.commit();
    }
    ASSERT_TRUE(plan.refusal.isEmpty());
    try {
        ApplyMerge(*client, plan);
        ADD_FAILURE() << "a user without the delete right merged two persons";
    } catch (const fb::Error& e) {
        EXPECT_TRUE(e.text().contains(u("no permission for DELETE access to TABLE KISI"))) << e.text().toStdString();
    }
    // The updates before the refused delete went with it.
    EXPECT_EQ(rows(rowsSql), before);
    // Marking a pair is an insert, which this user may do.
    SaveNotSamePair(*client, 3, 1, user);
    EXPECT_EQ(rows(u("SELECT KISI1, KISI2, KAYDEDEN FROM KISI_FARKLI")), QStringList({"1", "3", user}));
    client->close();

    admin->exec(u("GRANT DELETE ON KISI TO %1").arg(user));
    admin->exec(u("GRANT DELETE ON EVLILIK TO %1").arg(user));
    admin->exec(u("GRANT DELETE ON KISI_FARKLI TO %1").arg(user));
    client = login(); // rights are read when the user connects
    ApplyMerge(*client, plan);
    client->close();
    EXPECT_EQ(rows(rowsSql), QStringList({"1", "Rize", "", "3", "", "1"}));
}

TEST_F(MergeRights, AUserWhoMayOnlyReadCannotMarkAPair)
{
    admin->exec(u("GRANT SELECT ON KISI_FARKLI TO %1").arg(user));
    auto client = login();
    EXPECT_THROW(SaveNotSamePair(*client, 1, 2, user), fb::Error);
    client->close();
    EXPECT_TRUE(rows(u("SELECT KISI1 FROM KISI_FARKLI")).isEmpty());
}

} // namespace
