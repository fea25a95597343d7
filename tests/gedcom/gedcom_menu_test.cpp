// The main menu's GEDCOM entries on the program's connection: file choice, progress window with
// its cancel button, the closing summary, and the persons in the lists afterwards.
#include "GedcomGenerator.h"
#include "PersonDb.h"
#include "ModalDialogs.h"
#include "TestSupport.h"

#include "lists/PersonListScreen.h"
#include "shell/MainWindow.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QProgressDialog>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

QString fixture(const char* name) { return testenv::sourcePath(u("tests/fixtures/gedcom/") + u(name)); }

// Presses "İptal" on the progress window as soon as it shows.
void cancelProgressWhenShown(bool* seen)
{
    // The handler runs when a widget named GedcomProgress shows; ASSERT_TRUE inside the lambda
    // returns only from the lambda, so if that widget is not a QProgressDialog, seen stays false
    // and the caller's EXPECT_TRUE(seen) fails.
    testenv::whenShows(u("GedcomProgress"), [seen](QWidget* w) {
        auto* p = qobject_cast<QProgressDialog*>(w);
        ASSERT_TRUE(p);
        *seen = true;
        EXPECT_EQ(p->findChild<QPushButton*>()->text(), u("İptal"));
        // The window is cancelled the moment it first shows, so the import is stopped while it is
        // still under way.
        p->cancel();
    });
}

TEST(GedcomMenu, ImportFromTheMenuShowsTheSummaryAndExportWritesTheFile)
{
    PersonDb db;
    FakeDialogService dialogs;
    MainWindow w;
    ASSERT_NE(w.menuItem("GedcomAl1"), nullptr);
    EXPECT_EQ(w.menuItem("GedcomAl1")->text(), u("GEDCOM Dosyasından Al..."));
    EXPECT_EQ(w.menuItem("GedcomVer1")->text(), u("GEDCOM Dosyasına Ver..."));

    // The fixture is copied into the database's home as aile.ged, and the summary is then expected
    // to name a report file derived from that name, aile-rapor.txt.
    QFile::copy(fixture("family.ged"), db.home().path() + "aile.ged");
    // Each path pushed here is the answer to the next file dialog the menu entry opens.
    dialogs.files.push_back(db.home().path() + "aile.ged");
    w.menuItem("GedcomAl1")->trigger();
    // The import summary and the export summary pad the label differently (six spaces here, five
    // after export), so each expected string matches only its own summary.
    EXPECT_TRUE(dialogs.lastText().contains(u("Kişi      : 9"))) << dialogs.lastText().toStdString();
    EXPECT_TRUE(dialogs.lastText().contains(u("aile-rapor.txt"))) << dialogs.lastText().toStdString();
    EXPECT_EQ(db.committedValue("SELECT COUNT(*) FROM KISI").toInt(), 9);
    EXPECT_EQ(db.committedValue("SELECT KAYDEDEN FROM KISI WHERE AD = 'Fatma'").toString(), u("Yetkili"));

    dialogs.files.push_back(db.home().path() + "geri.ged");
    w.menuItem("GedcomVer1")->trigger();
    EXPECT_TRUE(dialogs.lastText().contains(u("Kişi     : 9"))) << dialogs.lastText().toStdString();
    EXPECT_TRUE(QFile::exists(db.home().path() + "geri.ged"));

    // The same file again: the question names how many are already there; No adds nothing.
    dialogs.files.push_back(db.home().path() + "aile.ged");
    // No is queued as the answer to the already-there question, so the second import of the same
    // nine persons must add nothing, and the count stays 9 rather than 18.
    dialogs.answers.push_back(MbNo);
    w.menuItem("GedcomAl1")->trigger();
    // The question is not the last message because the cancelled summary follows it, so every
    // message shown is searched.
    bool asked = false;
    for (const MessageRequest& m : dialogs.messages)
        asked |= m.text.contains(u("Dosyadaki 9 kişiden 9 kişi veritabanında zaten var"));
    EXPECT_TRUE(asked);
    EXPECT_TRUE(dialogs.lastText().contains(u("iptal edildi"))) << dialogs.lastText().toStdString();
    EXPECT_EQ(db.committedValue("SELECT COUNT(*) FROM KISI").toInt(), 9);

    // A broken file: its line, nothing written.
    dialogs.files.push_back(fixture("truncated.ged"));
    // A count still at 9 after the failure shows that no part of the broken file was committed.
    w.menuItem("GedcomAl1")->trigger();
    EXPECT_TRUE(dialogs.lastText().contains(u("Satır 8:"))) << dialogs.lastText().toStdString();
    EXPECT_EQ(db.committedValue("SELECT COUNT(*) FROM KISI").toInt(), 9);
}

TEST(GedcomMenu, CancelLeavesTheDatabaseAsItWas)
{
    PersonDb db;
    FakeDialogService dialogs;
    MainWindow w;
    const QString file = db.home().path() + "buyuk.ged";
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // A generated file of this size keeps the import running long enough for the progress
        // window to show before it ends.
        f.write(GenerateGedcom(20000, 3));
    }
    bool seen = false;
    cancelProgressWhenShown(&seen);
    dialogs.files.push_back(file);
    w.menuItem("GedcomAl1")->trigger();
    EXPECT_TRUE(seen);
    EXPECT_TRUE(dialogs.lastText().contains(u("iptal edildi"))) << dialogs.lastText().toStdString();
    // Both tables stay empty, so cancelling rolls back the marriages as well as the persons.
    EXPECT_EQ(db.committedValue("SELECT COUNT(*) FROM KISI").toInt(), 0);
    EXPECT_EQ(db.committedValue("SELECT COUNT(*) FROM EVLILIK").toInt(), 0);
}

// An import the server refuses half-way leaves the pages it filled allocated: after the server's
// message the administrator is told that maintenance reclaims them, and asked (No by default).
TEST(GedcomMenu, AFailedImportThatGrewTheFileOffersMaintenance)
{
    PersonDb db;
    FakeDialogService dialogs;
    MainWindow w;
    const QString file = db.home().path() + "buyuk.ged";
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(GenerateGedcom(20000, 5));
    }
    // With this check the server refuses any person key above 15000, so the 20000-person file
    // fails only after earlier rows were written.
    db.exec(u("ALTER TABLE KISI ADD CONSTRAINT EN_COK_15000 CHECK (BLKISIKODU <= 15000)"));
    dialogs.files.push_back(file);
    w.menuItem("GedcomAl1")->trigger();
    // The server's refusal comes first and the maintenance offer last, so at least two messages
    // must have been shown.
    ASSERT_GE(dialogs.messages.size(), 2u);
    const MessageRequest& offer = dialogs.messages.back();
    EXPECT_TRUE(offer.text.contains(u("Veritabanı Bakımı şimdi yapılsın mı?"))) << offer.text.toStdString();
    EXPECT_TRUE(offer.text.contains(u("MB büyüttü"))) << offer.text.toStdString();
    EXPECT_EQ(offer.defaultButton, MbNo);
    EXPECT_FALSE(dialogs.messages.front().text.contains(u("Veritabanı Bakımı")));
    EXPECT_EQ(db.committedValue("SELECT COUNT(*) FROM KISI").toInt(), 0);

    // A file refused before anything was written grows nothing: no offer.
    dialogs.messages.clear();
    dialogs.files.push_back(fixture("bad_level.ged"));
    w.menuItem("GedcomAl1")->trigger();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_FALSE(dialogs.messages[0].text.contains(u("Veritabanı Bakımı")));
}

TEST(GedcomMenu, TheListExportsItsPersons)
{
    PersonDb db;
    FakeDialogService dialogs;
    db.addPerson(u("Ali"), u("Kaya"), u("0"));
    db.addPerson(u("Ayşe"), u("Kaya"), u("1"));
    db.addPerson(u("Can"), u("Demir"), u("0"));
    PersonListScreen list;
    list.show();
    // Triggered before any Filter call and with no file queued, the export only reports that the
    // list is empty.
    list.ToolGedcom->trigger();
    EXPECT_EQ(dialogs.lastText(), u("Listede kişi yok."));
    list.NameEdit->setText(u("a")); // Ali, Ayşe, Can
    list.Filter();
    ASSERT_EQ(list.QLIST.recordCount(), 3);
    // Ay narrows the list to one person out of three, so the export must take the list's rows and
    // not the whole table.
    list.NameEdit->setText(u("Ay"));
    list.Filter();
    ASSERT_EQ(list.QLIST.recordCount(), 1);
    const QString file = db.home().path() + u("liste.ged");
    dialogs.files.push_back(file);
    list.ToolGedcom->trigger();
    EXPECT_TRUE(dialogs.lastText().contains(u("Kişi     : 1"))) << dialogs.lastText().toStdString();
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(text.contains(u("1 NAME Ayşe /Kaya/")));
    // Counting the INDI record lines shows that exactly one person was written, not all three in
    // the table.
    EXPECT_EQ(text.count(u(" INDI\n")), 1);
}

} // namespace
