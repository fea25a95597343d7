// The accessories as the main window holds them: the tools menu's fixed entries (the calculator
// among them), the notes with the login status and the saving of their places at close, and the
// version check's menu item.
#include "accessories/ToolsMenu.h"
#include "accessories/Calculator.h"
#include "accessories/Notes.h"
#include "accessories/VersionCheck.h"

#include "AccessoriesTestUtil.h"
#include "MainWindowFixture.h"

#include "core/AppPaths.h"
#include "core/IniFile.h"
#include "data/DataModule.h"
#include "data/LoginState.h"
#include "shell/MainWindow.h"
#include "shell/ErrorHandler.h"

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>

#include <gtest/gtest.h>

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

// The fixture's dialogs member is a RecordingDialogs. It collects every address that openUrl
// receives, and openUrl reports success unless openUrlResult is changed.
class MainWindowAccessories : public MainWindowFixture<RecordingDialogs> {};

} // namespace

TEST_F(MainWindowAccessories, ToolsMenuAndCalculator)
{
    MainWindow w;
    w.setFirstActivationOnShow(false);
    ASSERT_TRUE(w.toolsMenu);
    EXPECT_EQ(w.toolsMenu->SbtFileName, IniDir() + "AraclarSabit.Ini");
    EXPECT_EQ(w.toolsMenu->TnmFileName, IniDir() + "AraclarTanim.Ini");
    EXPECT_EQ(w.toolsMenu->toolsMenu, w.menuGroup(u("MenuAraclar")));
    EXPECT_EQ(w.calculator->CalcCaption, u("MERVATON"));

    // AraclarSabit2 opens the calculator, whose caption comes from the main window's CalcCaption.
    w.menuItem(u("AraclarSabit2"))->trigger();
    ASSERT_TRUE(w.calculator->isOpen());
    EXPECT_EQ(w.calculator->window()->CaptionLine->text(), u("MERVATON"));
    w.calculator->window()->close();

    w.menuItem(u("AraclarSabit0"))->trigger();
    // The program under ZY_ARAC is not installed here, so the entry reports it. The message begins
    // with the ProgramDir path of the missing file.
    EXPECT_EQ(dialogs.lastText(),
              ProgramDir()
                  + u("ZY_ARAC/ZyAjanda dosyası bulunamadı.\r\nBu programı internet sitemizdeki "
                      "Araçlar bölümünden veya\r\nMERVATON CD'sindeki ZY_ARAC klasöründen kurabilirsiniz."));

    // A user entry added through the menu item starts its file from the menu.
    const QString doc = home.path() + "liste.txt";
    // The document is created empty; the temporary QFile closes it at the end of the statement.
    QFile(doc).open(QIODevice::WriteOnly);
    // The handlers nest because the entry dialog opens modally from inside the menu dialog. The
    // inner handler must therefore be registered inside the outer one, before BtnEkle is clicked.
    onNextModal<ToolsMenuDialog>([doc](ToolsMenuDialog* d) {
        onNextModal<ToolEntryDialog>([doc](ToolEntryDialog* e) {
            e->EditAd->setText(u("Liste"));
            e->EditYol->setText(doc);
            e->BtnTamam->click();
        });
        d->BtnEkle->click();
        d->BtnKapat->click();
    });
    // Triggering the edit item runs the two modal handlers above. On return, the new entry is the
    // menu's first user entry, AraclarTanim0.
    w.menuItem(u("AralarMensnDzenle1"))->trigger();
    QAction* own = w.menuItem(u("AraclarTanim0"));
    ASSERT_TRUE(own);
    EXPECT_EQ(own->text(), u("Liste"));
    own->trigger();
    ASSERT_EQ(dialogs.urls.size(), 1u);
    // A user entry is opened through the dialog service's openUrl as a local file URL.
    EXPECT_EQ(dialogs.urls[0], QUrl::fromLocalFile(doc));
    // The next start reads the entry back.
    MainWindow again;
    again.setFirstActivationOnShow(false);
    ASSERT_TRUE(again.menuItem(u("AraclarTanim0")));
    EXPECT_EQ(again.menuItem(u("AraclarTanim0"))->text(), u("Liste"));
}

TEST_F(MainWindowAccessories, NotesFollowTheLoginAndKeepTheirPlace)
{
    MainWindow w;
    w.setFirstActivationOnShow(false);
    ASSERT_TRUE(w.stickyNotes);
    EXPECT_EQ(w.stickyNotes->NotDizini, DataDir());
    EXPECT_TRUE(w.stickyNotes->Active());
    EXPECT_EQ(w.stickyNotes->ParentForm, &w);
    NoteData n;
    // Yesterday at 00:00 is due at any time today, since both the date and the time of day have
    // passed.
    n.Date = QDate::currentDate().addDays(-1);
    n.Hour = u("00");
    n.Minute = u("00");
    QDir().mkpath(DataDir());
    const QString file = DataDir() + "20240101_00000000_1.INI";
    ASSERT_TRUE(notefile::write(file, n));
    w.stickyNotes->NotlariYukle();
    ASSERT_EQ(w.stickyNotes->notes().size(), 1);
    // "Oturum Kapalı": nothing fires.
    w.stickyNotes->CheckReminders();
    EXPECT_EQ(w.stickyNotes->soundsPlayed(), 0);
    w.setStatusLabel(u("Server - Yetkili"));
    w.stickyNotes->CheckReminders();
    EXPECT_EQ(w.stickyNotes->soundsPlayed(), 1);
    EXPECT_TRUE(w.stickyNotes->notes().first()->blinking());

    w.stickyNotes->notes().first()->move(222, 111);
    // Showing and then closing the main window writes each note's place to its file: Left from x
    // (222) and Top from y (111).
    w.show();
    w.close();
    EXPECT_EQ(notefile::read(file)->Left, 222);
    EXPECT_EQ(notefile::read(file)->Top, 111);
}

TEST_F(MainWindowAccessories, VersionCheckItem)
{
    // Port 0 lets the system choose a free port, which is read back through serverPort when the
    // service address is built.
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
    QByteArray request;
    QObject::connect(&server, &QTcpServer::newConnection, [&] {
        QTcpSocket* s = server.nextPendingConnection();
        QObject::connect(s, &QTcpSocket::readyRead, s, [s, &request] {
            request += s->readAll();
            // The request may arrive in several reads. The reply waits for the blank line that
            // ends the headers.
            if (!request.contains("\r\n\r\n"))
                return;
            // Content-Length 13 is exactly the length of SURUM=1.02.09. Connection: close together
            // with the disconnect ends the reply.
            s->write("HTTP/1.1 200 OK\r\nContent-Length: 13\r\nConnection: close\r\n\r\nSURUM=1.02.09");
            s->disconnectFromHost();
        });
    });
    // The service address goes into the settings before the MainWindow exists.
    FSAyar().writeString(kAyarSection, kSurumServisKey,
                         QStringLiteral("http://127.0.0.1:%1/s.php").arg(server.serverPort()));
    MainWindow w;
    w.setFirstActivationOnShow(false);
    onNextModal<VersionCheckDialog>([&](VersionCheckDialog* d) {
        EXPECT_EQ(d->windowTitle(), w.windowTitle());
        // The reply arrives asynchronously, so the handler polls until the update panel appears
        // instead of checking it at once.
        ASSERT_TRUE(testenv::waitUntil([&] { return d->PanelGuncelle->isVisible(); }));
        EXPECT_EQ(d->LabelAd->text(), u("Tavrion"));
        EXPECT_EQ(d->LabelKod->text(), u("TVRN"));
        EXPECT_EQ(d->LabelKullanilan->text(), u("1.02.08"));
        d->BtnKapat->click();
    });
    w.menuItem(u("ProgramSrmnKontrolEt1"))->trigger();
    // The query names the program by its code, prg=TVRN.
    EXPECT_TRUE(request.startsWith("GET /s.php?prg=TVRN "));
    EXPECT_TRUE(QFile::exists(ProgramDir() + "guncellemeayar.ini"));
}
