// "Mükerrer Kayıtları Bul" on a real database with scripted dialogs: the pairs best first with
// the two persons side by side, "Farklı Kişiler" remembered in the database, and the merge
// window with its choices, what moves, the confirmation and the merge itself.
#include "ModalDialogs.h"
#include "PersonDb.h"
#include "TestSupport.h"

#include "data/DataModule.h"
#include "persons/DuplicatesWindow.h"

#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

#include <gtest/gtest.h>

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

QString cell(QTableWidget* t, int row, int column)
{
    QTableWidgetItem* i = t->item(row, column);
    return i ? i->text() : QString();
}

TEST(DuplicatesWindowTest, ListsPairsRemembersDifferentPersonsAndMerges)
{
    FakeDialogService dialogs;
    PersonDb db;
    const qint64 sukru = db.addPerson(u("Şükrü"), u("Işık"), u("0"));
    const qint64 copy = db.addPerson(u("SUKRU"), u("ISIK"), u("0"));
    const qint64 child = db.addPerson(u("Can"), u("Işık"), u("0"), copy);
    const qint64 ayse = db.addPerson(u("Ayşe"), u("Kaya"), u("1"));
    const qint64 ayse2 = db.addPerson(u("AYSE"), u("KAYA"), u("1"));
    db.exec(u("UPDATE KISI SET DOG_TAR = '1930-01-01' WHERE BLKISIKODU IN (%1, %2)").arg(sukru).arg(copy));
    db.exec(u("UPDATE KISI SET DOG_TAR = '1960-05-05', DOG_YER = 'Rize' WHERE BLKISIKODU IN (%1, %2)")
                .arg(ayse)
                .arg(ayse2));
    db.exec(u("UPDATE KISI SET DOG_YER = 'Trabzon' WHERE BLKISIKODU = %1").arg(copy));

    DuplicatesWindow w(db.module().DB_KUSAK);
    ASSERT_EQ(w.pairsTable->rowCount(), 2);
    w.show();
    testenv::saveShot(&w, "tavrion-mukerrer.png");
    // Best first: the Ayşe pair agrees on the place of birth too.
    EXPECT_EQ(cell(w.pairsTable, 0, 0), u("78"));
    EXPECT_EQ(cell(w.pairsTable, 0, 3), u("ad ve soyad aynı, doğum tarihi aynı, doğum yeri aynı"));
    EXPECT_EQ(cell(w.pairsTable, 1, 0), u("75"));
    EXPECT_EQ(cell(w.compareTable, 1, 1), u("Ayşe"));
    EXPECT_EQ(cell(w.compareTable, 1, 2), u("AYSE"));

    // The Ayşe pair is two persons: not offered again, here or on another connection.
    w.notSameButton->click();
    ASSERT_EQ(w.pairsTable->rowCount(), 1);
    EXPECT_EQ(db.committedValue(u("SELECT CAST(KISI1 AS BIGINT) || '-' || CAST(KISI2 AS BIGINT) FROM KISI_FARKLI"))
                  .toString(),
              u("%1-%2").arg(ayse).arg(ayse2));
    EXPECT_EQ(cell(w.compareTable, 1, 2), u("SUKRU"));

    // Merge: the window shows what moves; the place of birth is taken from the copy, the
    // spelling of the name stays the kept one's.
    QString effects;
    testenv::onNextModal<MergeDialog>([&effects](MergeDialog* d) {
        effects = d->effectsLabel->text();
        testenv::saveShot(d, "tavrion-birlestir.png");
        EXPECT_EQ(d->plan().field(u("DOG_YER"))->side, MergeSide::Removed);
        EXPECT_EQ(d->plan().field(u("AD"))->side, MergeSide::Kept);
        d->choose(u("SOYAD"), MergeSide::Removed);
        d->mergeButton->click();
    });
    dialogs.answers.push_back(MbYes);
    w.mergeButton->click();
    EXPECT_TRUE(effects.contains(u("1 çocuğun anne/baba bağı tutulan kişiye geçer."))) << effects.toStdString();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_TRUE(dialogs.messages[0].text.contains(u("Birleştirilsin mi?")));
    EXPECT_EQ(w.pairsTable->rowCount(), 0);
    EXPECT_EQ(db.committedValue(u("SELECT COUNT(*) FROM KISI WHERE BLKISIKODU = %1").arg(copy)).toInt(), 0);
    EXPECT_EQ(
        db.committedValue(u("SELECT SOYAD || '/' || DOG_YER FROM KISI WHERE BLKISIKODU = %1").arg(sukru)).toString(),
        u("ISIK/Trabzon"));
    EXPECT_EQ(db.committedValue(u("SELECT BABA_KOD FROM KISI WHERE BLKISIKODU = %1").arg(child)).toLongLong(), sukru);
}

// Answering "Hayır" to the confirmation leaves both persons.
TEST(DuplicatesWindowTest, AMergeNotConfirmedChangesNothing)
{
    FakeDialogService dialogs;
    PersonDb db;
    db.addPerson(u("Ali"), u("Kurt"), u("0"));
    db.addPerson(u("ALİ"), u("KURT"), u("0"));
    db.exec(u("UPDATE KISI SET DOG_TAR = '1950-02-02'"));
    DuplicatesWindow w(db.module().DB_KUSAK);
    ASSERT_EQ(w.pairsTable->rowCount(), 1);
    testenv::onNextModal<MergeDialog>([](MergeDialog* d) {
        d->mergeButton->click(); // answered "Hayır": the window stays
        EXPECT_TRUE(d->isVisible());
        d->cancelButton->click();
    });
    dialogs.answers.push_back(MbNo);
    w.mergeButton->click();
    EXPECT_EQ(db.committedValue(u("SELECT COUNT(*) FROM KISI")).toInt(), 2);
    EXPECT_EQ(w.pairsTable->rowCount(), 1);
}

} // namespace
