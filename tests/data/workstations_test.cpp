// Two workstations on one database through the local server, each with its own data module:
// what a post of a row writes when the other workstation saved the same row meanwhile.
#include "data/DataModule.h"
#include "data/Dataset.h"
#include "data/Schema.h"
#include "data/SettingsRecord.h"
#include "TestSupport.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QUuid>

#include <algorithm>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <memory>
#include <vector>

namespace {

QStringList adminParams() { return {"user_name=SYSDBA", "password=" + testenv::adminPassword(), "lc_ctype=WIN1254"}; }

// Fixture whose tests share one database created once per suite. Each test gets two independent
// connections, a and b, that stand for two workstations editing the same rows.
class Workstations : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (!testenv::serverAvailable() || testenv::adminPassword().isEmpty())
            return;
        const QString folder =
            testenv::serverScratchDir() + "/ws-" + QUuid::createUuid().toString(QUuid::Id128).left(8);
        QDir().mkpath(folder);
        ::chmod(QFile::encodeName(folder).constData(), 0777);
        database = "127.0.0.1:" + folder + "/KUSAK.FDB";
        createEmptyDatabase(database, adminParams());
    }

    void SetUp() override
    {
        // The database name is set only by a successful SetUpTestSuite, so an empty name means
        // there is nothing to connect to.
        if (database.isEmpty())
            GTEST_SKIP() << "no server on 127.0.0.1:3050";
        // AyarVarsayilan runs on a before b connects, so b's settings dataset is opened on the row
        // as a left it.
        a = connect();
        AyarVarsayilan(*a);
        b = connect();
    }

    void TearDown() override
    {
        // After a skipped SetUp both pointers are null, hence the check before closing.
        for (DataModule* m : {a.get(), b.get()})
            if (m)
                m->closeConnection();
    }

    // Each call builds its own DataModule with its own connection. The connection is opened before
    // the settings dataset, which reads through it.
    static std::unique_ptr<DataModule> connect()
    {
        auto m = std::make_unique<DataModule>();
        m->DB_KUSAK.setDatabaseName(database);
        m->DB_KUSAK.setParams(adminParams());
        m->DB_KUSAK.open();
        m->Ayar_Ds.open();
        return m;
    }

    // What a third workstation reads: committed data only.
    static QVariant committed(const QString& sql) { return testenv::queryValue(database, adminParams(), sql); }

    // Keys come from a static counter that is never reset, so every person inserted across the
    // suite's tests gets a new key. The insert is committed at once so both workstations can read
    // the row.
    qint64 addPerson()
    {
        const qint64 key = ++lastKey;
        fb::Transaction tr(a->DB_KUSAK);
        a->DB_KUSAK.executeImmediate(
            tr, QStringLiteral("INSERT INTO KISI (BLKISIKODU, KISI_KOD, AD, SOYAD, CINSIYET, DUZENLEYEN) "
                               "VALUES (%1, 'K%1', 'Ali', 'Demir', '0', 'Yetkili')")
                    .arg(key));
        tr.commit();
        return key;
    }

    // The person card's dataset, opened on one person.
    static std::unique_ptr<Dataset> personOf(DataModule& m, qint64 key)
    {
        // The dataset uses the module's own connection and transaction. setEditable names the
        // table and key column that posts write to. DUZENLEYEN is exempt from the conflict check:
        // in the "who edited last" case both workstations change it and no conflict is expected.
        auto ds = std::make_unique<Dataset>(m.DB_KUSAK, m.TR_KUSAK);
        ds->setSelectSql(QStringLiteral("SELECT * FROM KISI WHERE BLKISIKODU = %1").arg(key));
        ds->setEditable(QStringLiteral("KISI"), QStringLiteral("BLKISIKODU"));
        ds->setLastWriteWinsFields({QStringLiteral("DUZENLEYEN")});
        ds->open();
        return ds;
    }

    static inline QString database;
    static inline qint64 lastKey = 0;
    FakeDialogService fake;
    std::unique_ptr<DataModule> a, b;
};

// One column assignment: the column name and the value to set.
struct Change {
    const char* column;
    QVariant value;
};

// Puts the dataset into edit and sets each value in the given order. It does not post.
void apply(Dataset& ds, const std::vector<Change>& changes)
{
    ds.edit();
    for (const Change& c : changes)
        ds.setValue(QString::fromLatin1(c.column), c.value);
}

// Compares by the expected value's type. Strings compare as text and dates as dates. Anything
// else, such as the photograph's bytes, compares as raw bytes. A null stored cell reads as an
// empty string, so it never matches a non-empty expected text.
bool sameCell(const QVariant& stored, const QVariant& expected)
{
    if (expected.typeId() == QMetaType::QString)
        return stored.toString() == expected.toString();
    if (expected.typeId() == QMetaType::QDate)
        return stored.toDate() == expected.toDate();
    return stored.toByteArray() == expected.toByteArray();
}

TEST_F(Workstations, APostWritesOnlyWhatChangedAndRefusesAFieldTheOtherChangedToo)
{
    const QByteArray photoA(5000, 'a'), photoB(5000, 'b');
    // conflicts lists the fields the second post must report, in the order the exception gives
    // them. In the "two fields of the same" case that order is SOYAD, IL, not the order the second
    // workstation set them.
    const struct Case {
        const char* what;
        std::vector<Change> first, second; // the first workstation saves before the second
        QStringList conflicts;
    } cases[] = {
        {"different fields", {{"SOYAD", QStringLiteral("Kaya")}}, {{"TEL1", QStringLiteral("5551234")}}, {}},
        {"a date and a text",
         {{"DOG_TAR", QDate(1950, 3, 1)}},
         {{"AD", QStringLiteral("Veli")}, {"IL", QStringLiteral("Bursa")}},
         {}},
        {"the same field",
         {{"SOYAD", QStringLiteral("Kaya")}},
         {{"SOYAD", QStringLiteral("Tan")}, {"TEL1", QStringLiteral("5551234")}},
         {"SOYAD"}},
        {"the same change on both",
         {{"SOYAD", QStringLiteral("Kaya")}},
         {{"SOYAD", QStringLiteral("Kaya")}, {"IL", QStringLiteral("Bursa")}},
         {}},
        {"two fields of the same",
         {{"SOYAD", QStringLiteral("Kaya")}, {"IL", QStringLiteral("İzmir")}},
         {{"IL", QStringLiteral("Bursa")}, {"SOYAD", QStringLiteral("Tan")}},
         {"SOYAD", "IL"}},
        {"a photograph", {{"RESIM", photoA}}, {{"RESIM", photoB}}, {"RESIM"}},
        {"who edited last",
         {{"DUZENLEYEN", QStringLiteral("AYSE")}, {"SOYAD", QStringLiteral("Kaya")}},
         {{"DUZENLEYEN", QStringLiteral("MEHMET")}, {"TEL1", QStringLiteral("5551234")}},
         {}},
    };
    // Each case gets a fresh person, so no case sees another case's changes.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const qint64 key = addPerson();
        auto first = personOf(*a, key);
        auto second = personOf(*b, key); // read before the first one saves
        apply(*first, c.first);
        apply(*second, c.second);
        // The commit makes the first workstation's change visible to the other connection and to
        // the committed reads below.
        first->post();
        a->commitRetaining();

        // Reads the committed value through a separate query, not through either workstation's row
        // buffer.
        auto stored = [&](const char* column) {
            return committed(
                QStringLiteral("SELECT %1 FROM KISI WHERE BLKISIKODU = %2").arg(QString::fromLatin1(column)).arg(key));
        };
        // No conflict expected: the second post must succeed and merge with the first.
        if (c.conflicts.isEmpty()) {
            second->post();
            b->commitRetaining();
            // Everything the second one changed is stored; what only the first one changed stays.
            for (const Change& ch : c.second)
                EXPECT_TRUE(sameCell(stored(ch.column), ch.value)) << ch.column;
            // A column that only the first workstation changed must survive, both in the database
            // and in the second's row after its post. In "different fields", SOYAD stays Kaya and
            // the second's buffer shows Kaya. In "the same change on both", SOYAD counts as
            // overwritten and is skipped; it needs no check because both values are equal.
            for (const Change& ch : c.first) {
                const bool overwritten = std::any_of(c.second.begin(), c.second.end(), [&](const Change& s) {
                    return qstrcmp(s.column, ch.column) == 0;
                });
                if (!overwritten) {
                    EXPECT_TRUE(sameCell(stored(ch.column), ch.value)) << ch.column;
                    EXPECT_TRUE(sameCell(second->value(QString::fromLatin1(ch.column)), ch.value)) << ch.column;
                }
            }
            continue;
        }

        // Conflict expected: the exception names the conflicting fields joined by ", " inside the
        // fixed message.
        try {
            second->post();
            ADD_FAILURE() << "the post went through";
        } catch (const ConcurrentChange& e) {
            EXPECT_EQ(e.fields(), c.conflicts);
            EXPECT_EQ(e.text(),
                      QStringLiteral("Bu kayıt siz düzenlerken başka bir kullanıcı tarafından değiştirildi: %1.\r\n"
                                     "Kaydınız yapılmadı; değişikliklerinizi kontrol edip yeniden kaydedin.")
                          .arg(c.conflicts.join(", ")));
        }
        // Nothing of the second one is written, nothing it typed is lost.
        EXPECT_EQ(second->state(), Dataset::State::Edit);
        for (const Change& ch : c.second)
            EXPECT_TRUE(sameCell(second->value(QString::fromLatin1(ch.column)), ch.value)) << ch.column;
        for (const Change& ch : c.first)
            EXPECT_TRUE(sameCell(stored(ch.column), ch.value)) << ch.column;
        // TEL1 is never set by addPerson. Only the "the same field" case types it, and there it
        // must not have been written alongside the refused field.
        EXPECT_TRUE(stored("TEL1").isNull());

        // Told once, the user saves again on purpose: now it is written.
        second->post();
        b->commitRetaining();
        EXPECT_EQ(second->state(), Dataset::State::Browse);
        for (const Change& ch : c.second)
            EXPECT_TRUE(sameCell(stored(ch.column), ch.value)) << ch.column;
    }
    // Conflicts reach the caller only as exceptions; no dialog message is produced.
    EXPECT_TRUE(fake.messages.empty());
}

TEST_F(Workstations, ARowTheOtherDeletedIsNotSavedAndAnUnchangedRowWritesNothing)
{
    const qint64 key = addPerson();
    auto first = personOf(*a, key);
    auto second = personOf(*b, key);

    // An edit that changes nothing writes nothing: the other's change stays.
    first->edit();
    first->setValue("SOYAD", "Kaya");
    first->post();
    a->commitRetaining();
    second->edit();
    // Setting the value that was read leaves the field unchanged, so the post must not write it
    // back over Kaya. Afterwards the second's buffer shows the committed Kaya.
    second->setValue("SOYAD", "Demir"); // typed over and back
    second->post();
    b->commitRetaining();
    EXPECT_EQ(committed(QStringLiteral("SELECT SOYAD FROM KISI WHERE BLKISIKODU = %1").arg(key)).toString(), "Kaya");
    EXPECT_EQ(second->value("SOYAD").toString(), "Kaya");

    // The row is deleted and committed on a, while b still holds it open in its dataset.
    fb::Transaction tr(a->DB_KUSAK);
    a->DB_KUSAK.executeImmediate(tr, QStringLiteral("DELETE FROM KISI WHERE BLKISIKODU = %1").arg(key));
    tr.commit();
    second->edit();
    second->setValue("IL", "Bursa");
    // Posting to a deleted row raises a database error whose text contains "silinmiş". The dataset
    // stays in edit with the typed value kept.
    try {
        second->post();
        ADD_FAILURE() << "the post went through";
    } catch (const fb::Error& e) {
        EXPECT_TRUE(e.text().contains("silinmiş")) << e.text().toStdString();
    }
    EXPECT_EQ(second->state(), Dataset::State::Edit);
    EXPECT_EQ(second->value("IL").toString(), "Bursa");
}

TEST_F(Workstations, TheSettingsRowKeepsWhatTheOtherWorkstationSaved)
{
    Dataset& ayarA = a->Ayar_Ds;
    Dataset& ayarB = b->Ayar_Ds; // read before A changes anything
    // Reads the single settings row's committed column through a separate query.
    auto ayar = [](const char* column) {
        return committed(QStringLiteral("SELECT %1 FROM AYAR").arg(QString::fromLatin1(column)));
    };

    ayarA.edit();
    ayarA.setValue("CRBASEK", "AB");
    // Unlike the person card, no commitRetaining follows. The committed reads below expect the
    // settings post alone to make the change visible.
    ayarA.post();
    ayarB.edit();
    ayarB.setValue("G1", "True");
    ayarB.setValue("SEMA_ES_GENISLIK", 200);
    ayarB.post();
    EXPECT_EQ(ayar("CRBASEK").toString(), "AB");
    EXPECT_EQ(ayar("G1").toString(), "True");
    EXPECT_EQ(ayar("SEMA_ES_GENISLIK").toInt(), 200);
    // B's row after its own post shows A's CRBASEK, even though B read the row before A changed
    // it.
    EXPECT_EQ(ayarB.value("CRBASEK").toString(), "AB");

    // A person code drawn on B while B's row is stale carries A's new prefix, and B's stale
    // counter does not go back into the row when B saves something else.
    ayarA.edit();
    ayarA.setValue("CRBASEK", "CD");
    ayarA.post();
    // GEN_ID with step 0 reads the generator's current value without advancing it.
    const qint64 n = committed("SELECT GEN_ID(KISI_ID, 0) FROM RDB$DATABASE").toLongLong();
    // B's row is stale, yet the code it draws must use A's new CD prefix, the generator value n
    // zero-filled to the CRBASSAYI width, and leave CRNO at n + 1. A's next draw then moves CRNO
    // to n + 2.
    EXPECT_EQ(NextPersonCode(*b), QStringLiteral("CD%1").arg(ZeroFill(QString::number(n), ayarB.text("CRBASSAYI"))));
    EXPECT_EQ(ayar("CRNO").toLongLong(), n + 1);
    EXPECT_EQ(NextPersonCode(*a).left(2), "CD");
    EXPECT_EQ(ayar("CRNO").toLongLong(), n + 2);
    ayarB.edit();
    ayarB.setValue("G2", "False");
    ayarB.post();
    // B still holds an older CRNO, but saving G2 must not write it back; CRNO stays n + 2.
    EXPECT_EQ(ayar("CRNO").toLongLong(), n + 2);
    EXPECT_EQ(ayar("G2").toString(), "False");
    EXPECT_EQ(ayar("CRBASEK").toString(), "CD");

    // Both changing the same setting: the second one is told, its row stays as typed.
    ayarA.edit();
    ayarA.setValue("CRSONEK", "-A");
    ayarB.edit();
    ayarB.setValue("CRSONEK", "-B");
    // A posts first, so B's post of the same column is refused. B's row keeps -B while the
    // database holds -A. cancel then drops B's edit.
    ayarA.post();
    EXPECT_THROW(ayarB.post(), ConcurrentChange);
    EXPECT_EQ(ayarB.state(), Dataset::State::Edit);
    EXPECT_EQ(ayarB.value("CRSONEK").toString(), "-B");
    EXPECT_EQ(ayar("CRSONEK").toString(), "-A");
    ayarB.cancel();
    EXPECT_TRUE(fake.messages.empty());
}

} // namespace
