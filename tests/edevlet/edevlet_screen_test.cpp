// The menu's "e-Devlet Soy Belgesinden Al..." on the program's connection: the file from the
// dialog service, the preview (unticking a row, changing a match), "Aktar" and "Vazgeç".
#include "PersonDb.h"
#include "ModalDialogs.h"
#include "TestSupport.h"

#include "persons/EdevletImport.h"
#include "shell/MainWindow.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

// Reads the literal as UTF-8, so expected Turkish texts compare equal to the widgets' texts.
QString u(const char* s) { return QString::fromUtf8(s); }

QString fixture(const char* name) { return testenv::sourcePath(u("tests/fixtures/edevlet/") + u(name)); }

// Preview rows carry their report id, such as r1, in the user data of the take column; nullptr
// means no row has that id, and callers assert on it.
QTreeWidgetItem* rowOf(QTreeWidget* rows, const QString& id)
{
    for (int i = 0; i < rows->topLevelItemCount(); ++i)
        if (rows->topLevelItem(i)->data(EdevletPreview::ColTake, Qt::UserRole).toString() == id)
            return rows->topLevelItem(i);
    return nullptr;
}

} // namespace

TEST(EdevletMenu, PreviewUntickAndChangeAMatchThenAktar)
{
    PersonDb db;
    FakeDialogService dialogs;
    MainWindow w;
    ASSERT_NE(w.menuItem("EdevletAl1"), nullptr);
    EXPECT_EQ(w.menuItem("EdevletAl1")->text(), u("e-Devlet Soy Belgesinden Al..."));
    // Kenan is in the database already, with his birth day.
    const qint64 kenan = db.addPerson(u("Kenan"), u("Işık"), u("0"));
    db.exec(u("UPDATE KISI SET DOG_TAR = '1975-06-14' WHERE BLKISIKODU = %1").arg(kenan));
    // The count is read from committed data, so it shows only what an import has committed.
    const int before = db.committedValue("SELECT COUNT(*) FROM KISI").toInt();

    bool shown = false;
    // The handler must be registered before the menu item is triggered; every check on the preview
    // runs inside it, and shown records that it ran.
    testenv::whenShows(u("EdevletOnizleme"), [&](QWidget* window) {
        shown = true;
        auto* rows = window->findChild<QTreeWidget*>(u("Satirlar"));
        auto* summary = window->findChild<QLabel*>(u("Ozet"));
        ASSERT_TRUE(rows && summary);
        EXPECT_EQ(rows->topLevelItemCount(), 18);
        QTreeWidgetItem* k = rowOf(rows, u("r1"));
        ASSERT_TRUE(k);
        EXPECT_EQ(k->text(EdevletPreview::ColReason), u("ad, soyad ve doğum tarihi aynı"));
        EXPECT_EQ(k->text(EdevletPreview::ColFather), u("Şükrü Işık"));
        // Kenan is matched, not added, so 17 persons are added where the import test adds 18.
        EXPECT_EQ(summary->text(), u("Aktarılınca: 17 kişi eklendi, 1 kişi eşleşti, 19 ebeveyn bağı kuruldu."));
        EXPECT_GT(window->findChild<QListWidget*>(u("Sorunlar"))->count(), 0);
        testenv::saveShot(window, "tavrion-edevlet-onizleme.png");
        // The great-great-grandmother left out: she and her link go.
        rowOf(rows, u("r10"))->setCheckState(EdevletPreview::ColTake, Qt::Unchecked);
        // The summary may be updated after the check state changes, so the test waits for the new
        // text.
        ASSERT_TRUE(testenv::waitUntil([&] {
            return summary->text() == u("Aktarılınca: 16 kişi eklendi, 1 kişi eşleşti, 18 ebeveyn bağı kuruldu.");
        })) << summary->text().toStdString();
        // Kenan as a new person after all (the list is rebuilt after the choice).
        auto* choice = window->findChild<QComboBox*>(u("Eslesme_r1"));
        ASSERT_TRUE(choice);
        // setCurrentIndex alone does not emit activated, which is only emitted on user
        // interaction, so the signal is sent by hand; index 0 makes Kenan a new person.
        choice->setCurrentIndex(0);
        emit choice->activated(0);
        ASSERT_TRUE(testenv::waitUntil([&] {
            return summary->text() == u("Aktarılınca: 17 kişi eklendi, 0 kişi eşleşti, 18 ebeveyn bağı kuruldu.");
        })) << summary->text().toStdString();
        // Aktar also closes the preview, and the trigger call below returns after it.
        window->findChild<QPushButton*>(u("Aktar"))->click();
    });
    // The fake dialog service hands out the queued file when the menu command asks for one.
    dialogs.files.push_back(fixture("soy-kenan.html"));
    w.menuItem("EdevletAl1")->trigger();
    EXPECT_TRUE(shown);
    EXPECT_EQ(dialogs.lastText(), u("17 kişi eklendi, 0 kişi eşleşti, 18 ebeveyn bağı kuruldu."));
    // After the import: 17 new persons, no Havva, and two Kenans, the stored one and the one added
    // by the import.
    EXPECT_EQ(db.committedValue("SELECT COUNT(*) FROM KISI").toInt(), before + 17);
    EXPECT_EQ(db.committedValue("SELECT COUNT(*) FROM KISI WHERE AD = 'Havva'").toInt(), 0);
    EXPECT_EQ(db.committedValue("SELECT COUNT(*) FROM KISI WHERE AD = 'Kenan'").toInt(), 2);
}

TEST(EdevletMenu, VazgecAndABadFileWriteNothing)
{
    PersonDb db;
    FakeDialogService dialogs;
    MainWindow w;
    const int before = db.committedValue("SELECT COUNT(*) FROM KISI").toInt();
    bool shown = false;
    testenv::whenShows(u("EdevletOnizleme"), [&](QWidget* window) {
        shown = true;
        // Vazgeç closes the preview without writing anything.
        window->findChild<QPushButton*>(u("Vazgec"))->click();
    });
    dialogs.files.push_back(fixture("soy-kenan.pdf"));
    w.menuItem("EdevletAl1")->trigger();
    EXPECT_TRUE(shown);
    EXPECT_EQ(db.committedValue("SELECT COUNT(*) FROM KISI").toInt(), before);

    // The locked PDF gets no preview; its message says why it was refused and that no change was
    // made.
    dialogs.files.push_back(fixture("kilitli.pdf"));
    w.menuItem("EdevletAl1")->trigger();
    EXPECT_TRUE(dialogs.lastText().contains(u("şifreli"))) << dialogs.lastText().toStdString();
    EXPECT_TRUE(dialogs.lastText().contains(u("değişiklik yapılmadı")));
    EXPECT_EQ(db.committedValue("SELECT COUNT(*) FROM KISI").toInt(), before);
}
