// The tools menu: entries from the record files into the menu, the editing dialogs, saving, and
// starting an entry's program, desktop entry or document.
#include "accessories/ToolLauncher.h"
#include "accessories/ToolsMenu.h"

#include "AccessoriesTestUtil.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QKeySequenceEdit>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

// Drives ToolsMenu through a fixture that gives it two record-file paths in a temporary home, a
// menu with one editing action, three images and three fixed entries (Sabitler). AraclarYukle
// fills the menu from the fixed entries and from the user entries (Tanimlar) read from the files.
// MenuDuzenle opens ToolsMenuDialog, whose Ekle button opens ToolEntryDialog, and saves both files
// when it closes. Modal dialogs are driven by onNextModal callbacks registered before the click
// that opens them, and RecordingDialogs captures messages, queued answers, chosen files and opened
// URLs. openEntryFile is tested on a script, a desktop entry, a document, and missing or
// unstartable files.
QString u(const char* s) { return QString::fromUtf8(s); }

void writeFile(const QString& path, const QByteArray& data, bool executable = false)
{
    QFile f(path);
    // Truncate keeps no tail of a longer earlier file when a shorter one replaces it.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(data);
    f.close();
    // The owner-execute bit lets a script be started directly as a program.
    if (executable)
        f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
}

// Members are destroyed in reverse order of declaration, so tools goes before the menu and images
// it points to, and home goes last.
class ToolsMenuTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        tools.SbtFileName = home.path() + "AraclarSabit.Ini";
        tools.TnmFileName = home.path() + "AraclarTanim.Ini";
        tools.toolsMenu = &menu;
        tools.menuImages = &images;
        // The third fixed entry has no FileName, unlike the other two.
        tools.Sabitler = {{u("Ajanda"), u("Ajanda"), 0, u("F10"), u("/opt/zy/ajanda")},
                          {u("Rehber"), u("Rehber"), 1, u("F11"), u("/opt/zy/rehber")},
                          {u("Hesap Makinesi"), QString(), 2, u("F12"), QString()}};
        images = {QPixmap(32, 32), QPixmap(32, 32), QPixmap(32, 32)};
        menu.addAction(u("Araçlar Menüsünü &Düzenle"));
    }
    // Separators appear as "-" so the order of the menu's groups can be compared as plain strings.
    QStringList captions() const
    {
        QStringList l;
        for (QAction* a : menu.actions())
            l << (a->isSeparator() ? u("-") : a->text());
        return l;
    }
    TempHome home;
    RecordingDialogs dialogs;
    QMenu menu;
    QList<QPixmap> images;
    ToolsMenu tools;
};

} // namespace

TEST_F(ToolsMenuTest, WithoutFilesTheFixedEntriesKeepTheirValues)
{
    tools.AraclarYukle();
    // With no files, only the editing action and the three fixed entries appear, with no
    // separator.
    EXPECT_EQ(captions(), (QStringList{u("Araçlar Menüsünü &Düzenle"), u("Ajanda"), u("Rehber"), u("Hesap Makinesi")}));
    QAction* calc = menu.findChild<QAction*>(u("AraclarSabit2"));
    ASSERT_TRUE(calc);
    EXPECT_EQ(calc->shortcut(), QKeySequence(Qt::Key_F12));
    // A fixed entry's action carries Tag -1 and its index in ItemNo, and triggering it emits
    // OnSbtClick with that index.
    EXPECT_EQ(calc->property("Tag").toInt(), -1);
    EXPECT_EQ(calc->property("ItemNo").toInt(), 2);
    EXPECT_EQ(tools.Sabitler[0].FileName, u("/opt/zy/ajanda"));
    int clicked = -1;
    QObject::connect(&tools, &ToolsMenu::OnSbtClick, [&](int i) { clicked = i; });
    calc->trigger();
    EXPECT_EQ(clicked, 2);
}

TEST_F(ToolsMenuTest, FilesGiveFixedPathsAndUserEntriesWithTheirIcons)
{
    const QString program = home.path() + "cizim.sh";
    writeFile(program, "#!/bin/sh\n", true);
    // The fixed file gives another caption, hint and image; only its path and shortcut are to be
    // taken.
    ASSERT_TRUE(toolrecords::writeFile(tools.SbtFileName, {{u("eski ad"), u("x"), 7, u("Ctrl+F10"), u("/yeni/ajanda")}})
                    .isEmpty());
    // The second user entry points to a file that does not exist.
    ASSERT_TRUE(toolrecords::writeFile(tools.TnmFileName, {{u("Çizim"), u("çiz"), 5, u("Ctrl+Shift+Ç"), program},
                                                           {u("Kayıp"), QString(), 4, QString(), home.path() + "yok"}})
                    .isEmpty());
    tools.AraclarYukle();
    // Only path and shortcut of a fixed entry come from its file.
    EXPECT_EQ(tools.Sabitler[0].Caption, u("Ajanda"));
    EXPECT_EQ(tools.Sabitler[0].FileName, u("/yeni/ajanda"));
    EXPECT_EQ(tools.Sabitler[0].ShortCut, u("Ctrl+F10"));
    EXPECT_EQ(tools.Sabitler[1].FileName, u("/opt/zy/rehber"));
    EXPECT_EQ(captions(), (QStringList{u("Araçlar Menüsünü &Düzenle"), u("Ajanda"), u("Rehber"), u("Hesap Makinesi"),
                                       u("-"), u("Çizim"), u("Kayıp")}));
    QAction* own = menu.findChild<QAction*>(u("AraclarTanim0"));
    ASSERT_TRUE(own);
    EXPECT_FALSE(own->icon().isNull()); // the program exists: its icon
    // The program's icon is given index 3, after the three fixture images.
    EXPECT_EQ(own->property("ImageIndex").toInt(), 3);
    EXPECT_TRUE(menu.findChild<QAction*>(u("AraclarTanim1"))->icon().isNull());
    // No file means no icon and ImageIndex -1.
    EXPECT_EQ(menu.findChild<QAction*>(u("AraclarTanim1"))->property("ImageIndex").toInt(), -1);
    // Loading again replaces the generated items, not the group's own.
    tools.AraclarYukle();
    // Still seven items, so the entries loaded before were removed rather than added to.
    EXPECT_EQ(captions().size(), 7);
}

TEST_F(ToolsMenuTest, DamagedFilesKeepWhatIsReadableAndStay)
{
    const QByteArray good = toolrecords::encode({u("Bir"), QString(), -1, QString(), u("/bin/true")});
    // One whole record plus 100 bytes, so 480 bytes in all.
    writeFile(tools.TnmFileName, good + good.left(100));
    // This record is unreadable, so the fixed entries keep their built-in values.
    writeFile(tools.SbtFileName, QByteArray(500, '\xFF'));
    tools.AraclarYukle();
    ASSERT_EQ(tools.Tanimlar.size(), 1u);
    EXPECT_EQ(tools.Tanimlar[0].Caption, u("Bir"));
    EXPECT_EQ(tools.Sabitler[0].FileName, u("/opt/zy/ajanda"));
    EXPECT_TRUE(QFile::exists(tools.TnmFileName));
    // The damaged file is neither deleted nor rewritten, and no message is shown.
    EXPECT_EQ(QFile(tools.TnmFileName).size(), 480);
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(ToolsMenuTest, EditingDialogRemovesAndAddsEntries)
{
    ASSERT_TRUE(toolrecords::writeFile(tools.TnmFileName, {{u("Eski"), QString(), -1, QString(), u("/bin/true")},
                                                           {u("Kalan"), QString(), -1, QString(), u("/bin/false")}})
                    .isEmpty());
    tools.AraclarYukle();
    onNextModal<ToolsMenuDialog>([this](ToolsMenuDialog* d) {
        // Three fixed and two user entries.
        EXPECT_EQ(d->toolEntryList->count(), 5);
        // Nothing selected: "Kaldır" is refused with a message.
        d->kaldir();
        EXPECT_EQ(dialogs.lastText(), u("Düzenlenecek elemanı seçiniz."));
        EXPECT_EQ(dialogs.messages.back().caption, u("Bilgi"));
        // Row 2 is the last fixed entry and row 3 is the first user entry, "Eski".
        d->toolEntryList->setCurrentRow(2);
        EXPECT_FALSE(d->BtnKaldir->isEnabled()); // fixed entries stay
        d->toolEntryList->setCurrentRow(3);
        EXPECT_TRUE(d->BtnKaldir->isEnabled());
        // The queued answer confirms the removal that the click asks about. The question defaults
        // to No.
        dialogs.answers.push_back(MbYes);
        d->BtnKaldir->click();
        EXPECT_EQ(dialogs.lastText(), u("Eski menüsünü silmek istiyor musunuz?"));
        EXPECT_EQ(dialogs.messages.back().caption, u("Onay"));
        EXPECT_EQ(dialogs.messages.back().defaultButton, MbNo);
        EXPECT_EQ(d->toolEntryList->count(), 4);

        // The handler must be registered before Ekle is clicked, because the click runs the dialog
        // modally until it closes.
        onNextModal<ToolEntryDialog>([this](ToolEntryDialog* e) {
            // No name: told, and the dialog stays with what was typed.
            e->EditYol->setText(u("/usr/bin/env"));
            e->BtnTamam->click();
            EXPECT_EQ(dialogs.lastText(), u("Program Adını girmelisiniz."));
            EXPECT_TRUE(dialogs.messages.back().caption.isEmpty());
            EXPECT_TRUE(e->isVisible());
            // The browse button fills path and name.
            dialogs.files.push_back(u("/usr/bin/yeni_arac"));
            e->BtnGozat->click();
            EXPECT_EQ(e->EditAd->text(), u("yeni_arac"));
            // 'ş' is one byte in Windows-1254, so 130 of them are accepted and saved cut to 100.
            e->EditAd->setText(QString(130, u'ş'));
            e->EditKisayol->setKeySequence(QKeySequence(u("Ctrl+Alt+T")));
            e->BtnTamam->click();
        });
        d->BtnEkle->click();
        EXPECT_EQ(d->toolEntryList->count(), 5);
        d->BtnKapat->click();
    });
    // True means both files were saved.
    EXPECT_TRUE(tools.MenuDuzenle());
    ASSERT_EQ(tools.Tanimlar.size(), 2u);
    // "Kalan" is first now that "Eski" is gone, and the added entry follows it.
    EXPECT_EQ(tools.Tanimlar[0].Caption, u("Kalan"));
    // Saved: the caption cut to its field, the shortcut as text.
    const toolrecords::ReadResult saved = toolrecords::readFile(tools.TnmFileName);
    ASSERT_EQ(saved.entries.size(), 2u);
    EXPECT_EQ(saved.entries[1].Caption, QString(100, u'ş'));
    EXPECT_EQ(saved.entries[1].FileName, u("/usr/bin/yeni_arac"));
    EXPECT_EQ(saved.entries[1].ShortCut, u("Ctrl+Alt+T"));
    // The fixed entries' file is written too, though none of them changed.
    EXPECT_EQ(toolrecords::readFile(tools.SbtFileName).entries.size(), 3u);
    // The menu is rebuilt with the new entry as the second user action.
    EXPECT_TRUE(menu.findChild<QAction*>(u("AraclarTanim1")));
}

TEST_F(ToolsMenuTest, EntryDialogRefusesWhatTheFileCannotHold)
{
    tools.AraclarYukle();
    // With no entry passed, tamam() checks the fields before adding to Tanimlar.
    ToolEntryDialog e(tools, nullptr, true);
    e.EditAd->setText(u("Araç"));
    // These characters are not in the code page, and the message names the path field.
    e.EditYol->setText(u("/tmp/程序"));
    e.tamam();
    EXPECT_TRUE(dialogs.lastText().contains(u("Program Yolu"))) << dialogs.lastText().toStdString();
    // 161 characters, past the path's 150.
    e.EditYol->setText(u("/") + QString(160, u'a'));
    e.tamam();
    EXPECT_EQ(dialogs.lastText(), u("Program Yolu en fazla 150 karakter olabilir."));
    // Neither refused entry reached Tanimlar.
    EXPECT_TRUE(tools.Tanimlar.empty());

    // A fixed entry's name cannot be changed; its path can.
    ToolEntryDialog fixed(tools, &tools.Sabitler[0], false);
    EXPECT_TRUE(fixed.EditAd->isReadOnly());
    fixed.EditYol->setText(u("/opt/yeni"));
    fixed.tamam();
    EXPECT_EQ(tools.Sabitler[0].FileName, u("/opt/yeni"));
    EXPECT_EQ(tools.Sabitler[0].Caption, u("Ajanda"));
}

TEST_F(ToolsMenuTest, UnwritableFilesAreToldAndTheMenuKeepsTheEdit)
{
    writeFile(home.path() + "dosya", "x");
    // The parent is a regular file, so no directory or file can be made here, whatever the
    // permissions.
    tools.TnmFileName = home.path() + "dosya/AraclarTanim.Ini"; // below a file: never writable
    tools.AraclarYukle();
    onNextModal<ToolsMenuDialog>([](ToolsMenuDialog* d) {
        onNextModal<ToolEntryDialog>([](ToolEntryDialog* e) {
            e->EditAd->setText(QStringLiteral("Yeni"));
            e->EditYol->setText(QStringLiteral("/bin/true"));
            e->BtnTamam->click();
        });
        d->BtnEkle->click();
        d->BtnKapat->click();
    });
    // Saving fails with a message, yet the menu shows the added entry and the fixed entries' file
    // is still written.
    EXPECT_FALSE(tools.MenuDuzenle());
    EXPECT_TRUE(dialogs.lastText().startsWith(u("Araçlar menüsü kaydedilemedi: "))) << dialogs.lastText().toStdString();
    EXPECT_TRUE(menu.findChild<QAction*>(u("AraclarTanim0")));
    EXPECT_EQ(toolrecords::readFile(tools.SbtFileName).entries.size(), 3u); // the other file was written
}

TEST_F(ToolsMenuTest, StartingEntries)
{
    const QString marker = home.path() + "started";
    const QString script = home.path() + "arac.sh";
    // The script writes a marker file. It runs apart from the test, which polls until the marker
    // appears.
    writeFile(script, "#!/bin/sh\necho ok > '" + marker.toUtf8() + "'\n", true);
    ToolsMenu::openEntryFile(script, false);
    EXPECT_TRUE(testenv::waitUntil([&] { return QFile::exists(marker); }));
    QFile::remove(marker);

    const QString desktop = home.path() + "arac.desktop";
    // The %U field code is dropped from Exec, leaving the script as the only argument to /bin/sh.
    writeFile(desktop, "[Desktop Entry]\nType=Application\nName=Araç\nExec=/bin/sh " + script.toUtf8() + " %U\n");
    const auto command = toollauncher::desktopEntryCommand(desktop);
    ASSERT_TRUE(command);
    EXPECT_EQ(command->program, u("/bin/sh"));
    EXPECT_EQ(command->arguments, QStringList{script});
    ToolsMenu::openEntryFile(desktop, false);
    EXPECT_TRUE(testenv::waitUntil([&] { return QFile::exists(marker); }));

    // A document goes to the desktop's handler.
    const QString document = home.path() + "liste.txt";
    writeFile(document, "x");
    ToolsMenu::openEntryFile(document, false);
    // A document is not run as a process; it is handed to the URL handler that dialogs records.
    ASSERT_EQ(dialogs.urls.size(), 1u);
    EXPECT_EQ(dialogs.urls[0], QUrl::fromLocalFile(document));
    EXPECT_TRUE(dialogs.messages.empty());

    // Missing files and files nothing can start.
    ToolsMenu::openEntryFile(home.path() + "yok", true);
    EXPECT_EQ(dialogs.lastText(),
              home.path()
                  + "yok dosyası bulunamadı.\r\nBu programı internet sitemizdeki Araçlar bölümünden veya"
                    "\r\nMERVATON CD'sindeki ZY_ARAC klasöründen kurabilirsiniz.");
    ToolsMenu::openEntryFile(home.path() + "yok", false);
    EXPECT_EQ(dialogs.lastText(), home.path() + "yok dosyası bulunamadı.");
    // An empty path gives a message that starts with a space.
    ToolsMenu::openEntryFile(QString(), false);
    EXPECT_EQ(dialogs.lastText(), u(" dosyası bulunamadı."));
    // This desktop entry has no Exec, so nothing can start it.
    writeFile(desktop, "[Desktop Entry]\nName=Bozuk\n");
    ToolsMenu::openEntryFile(desktop, false);
    EXPECT_EQ(dialogs.lastText(), desktop + u(" çalıştırılamadı."));
    // Makes the recorded URL handler report failure.
    dialogs.openUrlResult = false;
    ToolsMenu::openEntryFile(document, false);
    EXPECT_EQ(dialogs.lastText(), document + u(" çalıştırılamadı."));
}
