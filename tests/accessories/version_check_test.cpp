// The version check against a small HTTP server of the test on 127.0.0.1: the current and a
// newer version, "<br>" replies, an empty reply, a redirect, and each way the request fails (an
// error status, no answer within the time-out, a refused port, a host that does not exist: no
// real network) told as what happened; the window answers while it waits, and the settings file
// is written on closing.
#include "accessories/VersionCheck.h"

#include "AccessoriesTestUtil.h"

#include "core/IniFile.h"

#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QTabWidget>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTcpServer>
#include <QTcpSocket>

#include <gtest/gtest.h>

namespace {

// Exercises VersionCheck and VersionCheckDialog against TinyHttpServer, which listens on a free
// port of 127.0.0.1. For every request it sends the set status and body, a 302 for paths in moved,
// or no reply at all. Most tests set the service page and a time-out in milliseconds on check,
// show the dialog and wait until it has left its waiting state. The labels and panels then show
// the parsed SURUM, or a single Bilgi message explains the failure and the dialog closes. Closing
// writes OTOKONTROL and ARALIK to guncellemeayar.ini in the temporary home, and settingsLines
// reads them back.
QString u(const char* s) { return QString::fromUtf8(s); }

// Answers every request with one canned response; "silent" never answers.
class TinyHttpServer {
public:
    // Sent after "HTTP/1.1 " as the reply's status line.
    QByteArray status = "200 OK";
    QByteArray body;
    // A silent server records the request but never replies and keeps the connection open, so only
    // the client's time-out ends the wait.
    bool silent = false;
    // Paths answered with a move to another address.
    QHash<QByteArray, QByteArray> moved;
    // Each full request header in arrival order. A followed redirect adds a second one.
    QList<QByteArray> requests;

    TinyHttpServer()
    {
        // Port 0 lets the system choose a free port; url() reads it back.
        server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* s = server.nextPendingConnection()) {
                // A request may arrive in pieces, so it is buffered per socket until the blank
                // line that ends the headers.
                QObject::connect(s, &QTcpSocket::readyRead, s, [this, s] {
                    buffer[s] += s->readAll();
                    if (!buffer[s].contains("\r\n\r\n"))
                        return;
                    requests << buffer[s];
                    if (silent)
                        return;
                    // The path is the second space-separated word without its query: "GET
                    // /surum.php?prg=TVRN HTTP/1.1" gives "/surum.php".
                    const QByteArray path = buffer[s].split(' ').value(1).split('?').value(0);
                    if (moved.contains(path)) {
                        // Content-Length 0 and Connection: close let the client finish at once and
                        // follow Location.
                        s->write("HTTP/1.1 302 Found\r\nLocation: " + moved.value(path)
                                 + "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
                        s->disconnectFromHost();
                        return;
                    }
                    // Content-Length tells the client where the body ends, and the socket is
                    // closed after writing.
                    s->write("HTTP/1.1 " + status + "\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: "
                             + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
                    s->disconnectFromHost();
                });
            }
        });
    }
    QString url(const char* path = "/surum.php") const
    {
        // Joins the server's chosen port with the path.
        return QStringLiteral("http://127.0.0.1:%1%2").arg(server.serverPort()).arg(QString::fromLatin1(path));
    }

private:
    QTcpServer server;
    QHash<QTcpSocket*, QByteArray> buffer;
};

class VersionCheckTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        check.WebServicePage = http.url();
        check.ProgName = u("Tavrion");
        check.ProgKod = u("TVRN");
        check.ProgVers = u("s1.02.08");
        check.ZamanAsimi = 2000;
    }
    // Shows the dialog and waits until the waiting panel is gone or the dialog closed.
    void run(VersionCheckDialog& d)
    {
        d.show();
        // Done either when the dialog has closed after a failure, or when it is no longer waiting
        // and its waiting panel is hidden.
        ASSERT_TRUE(testenv::waitUntil([&] { return !d.isVisible() || (!d.waiting() && !d.PanelBekle->isVisible()); }));
    }
    QStringList settingsLines() const
    {
        QFile f(home.path() + "guncellemeayar.ini");
        if (!f.open(QIODevice::ReadOnly))
            return {};
        // SkipEmptyParts drops the empty piece after the last newline.
        return QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }
    TempHome home;
    RecordingDialogs dialogs;
    TinyHttpServer http;
    VersionCheck check;
};

} // namespace

TEST_F(VersionCheckTest, NewerVersionOffersTheUpdate)
{
    // 1.02.09 is newer than the installed s1.02.08, which is shown without its leading letter.
    http.body = "SURUM=1.02.09\r\nDOWNLOADLINK=http://indir.example/tavrion.exe\r\n";
    VersionCheckDialog d(check);
    run(d);
    ASSERT_TRUE(d.isVisible());
    // The program code is sent as the prg query value.
    EXPECT_TRUE(http.requests.value(0).startsWith("GET /surum.php?prg=TVRN HTTP/1.1"));
    EXPECT_TRUE(http.requests.value(0).contains("Accept: text/html, */*"));
    EXPECT_EQ(d.LabelFirma->text(), u("MERVATON Yazılım"));
    EXPECT_EQ(d.LabelAd->text(), u("Tavrion"));
    EXPECT_EQ(d.LabelKod->text(), u("TVRN"));
    EXPECT_EQ(d.LabelSurum->text(), u("1.02.09"));
    EXPECT_EQ(d.LabelKullanilan->text(), u("1.02.08"));
    EXPECT_EQ(d.LabelDurum->text(), u("Güncelleme Yapılmalı."));
    EXPECT_TRUE(d.PanelGuncelle->isVisible());
    EXPECT_FALSE(d.PanelTamam->isVisible());
    // The update button opens DOWNLOADLINK through the recorded URL handler.
    d.BtnGuncelle->click();
    ASSERT_EQ(dialogs.urls.size(), 1u);
    EXPECT_EQ(dialogs.urls[0], QUrl(u("http://indir.example/tavrion.exe")));
    EXPECT_TRUE(d.isVisible()); // the dialog stays open
    d.BtnKapat->click();
    EXPECT_FALSE(d.isVisible());
    // OtoKontrol was never set, so closing writes False and an interval of 7.
    EXPECT_EQ(settingsLines(), (QStringList{u("OTOKONTROL=False"), u("ARALIK=7")}));
}

TEST_F(VersionCheckTest, RepliesAndTheirResults)
{
    struct Case {
        const char* what;
        QByteArray body;
        const char* surum;
        const char* durum;
        bool update;
    };
    const Case cases[] = {
        {"current", "SURUM=1.02.08", "1.02.08", "Şu anda programın son sürümünü kullanmaktasınız.", false},
        {"one line with <br>", "SURUM=1.02.09<br>DOWNLOADLINK=", "1.02.09", "Güncelleme Yapılmalı.", true},
        {"leading letter", "SURUM=s1.02.09", "s1.02.09", "Şu anda programın son sürümünü kullanmaktasınız.", false},
        {"empty", "", "", "Şu anda programın son sürümünü kullanmaktasınız.", false},
        {"an html page", "<html><body>bakımda</body></html>", "", "Şu anda programın son sürümünü kullanmaktasınız.",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        http.body = c.body;
        dialogs.urls.clear();
        VersionCheckDialog d(check);
        run(d);
        ASSERT_TRUE(d.isVisible());
        EXPECT_EQ(d.LabelSurum->text(), u(c.surum));
        EXPECT_EQ(d.LabelKullanilan->text(), u("1.02.08"));
        EXPECT_EQ(d.LabelDurum->text(), u(c.durum));
        EXPECT_EQ(d.PanelGuncelle->isVisible(), c.update);
        EXPECT_EQ(d.PanelTamam->isVisible(), !c.update);
        if (c.update) {
            // No download address: the update-news page with the installed version.
            d.guncelle();
            ASSERT_EQ(dialogs.urls.size(), 1u);
            // The installed s1.02.08 is sent as 02.08, with an empty id.
            EXPECT_EQ(dialogs.urls[0].toString(), check.HaberSayfasi + u("?id=&surum=02.08"));
        }
        d.reject();
    }
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(VersionCheckTest, RedirectIsFollowed)
{
    // The first request is answered with a move to /yeni.php, so the second request must go there.
    http.moved.insert("/surum.php", http.url("/yeni.php?prg=TVRN").toUtf8());
    http.body = "SURUM=1.03";
    VersionCheckDialog d(check);
    d.show();
    ASSERT_TRUE(testenv::waitUntil([&] { return !d.waiting() && !d.PanelBekle->isVisible(); }));
    EXPECT_TRUE(http.requests.value(1).startsWith("GET /yeni.php?prg=TVRN"));
    EXPECT_EQ(d.LabelSurum->text(), u("1.03"));
    EXPECT_EQ(d.LabelDurum->text(), u("Güncelleme Yapılmalı."));
}

TEST_F(VersionCheckTest, FailuresSayWhatHappenedAndCloseTheDialog)
{
    // Settings that were there are read, and written back on closing.
    QFile f(home.path() + "guncellemeayar.ini");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // ESKI is not one of the dialog's settings, and only OTOKONTROL and ARALIK are written back.
    f.write("OTOKONTROL=True\r\nARALIK=14\r\nESKI=1\r\n");
    f.close();
    // A port nobody listens on: taken, then given back.
    quint16 closedPort = 0;
    {
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
        closedPort = probe.serverPort();
    }
    struct Case {
        const char* what;
        QByteArray status;
        bool silent;
        QString page; // empty: the test's server
        const char* text;
    };
    const Case cases[] = {
        {"error status",
         "500 Internal Server Error",
         false,
         {},
         "Sürüm servisi bir hata bildirdi (HTTP 500 Internal Server Error).\r\nLütfen daha sonra yeniden deneyiniz."},
        {"page not found",
         "404 Not Found",
         false,
         {},
         "Sürüm servisi bir hata bildirdi (HTTP 404 Not Found).\r\nLütfen daha sonra yeniden deneyiniz."},
        {"no answer in time",
         "200 OK",
         true,
         {},
         "İstek zaman aşımına uğradı: sürüm servisi (127.0.0.1) 1 saniye içinde yanıt vermedi.\r\n"
         "Lütfen internet bağlantınızı kontrol ediniz."},
        {"nobody listening", "200 OK", false, QStringLiteral("http://127.0.0.1:%1/surum.php").arg(closedPort),
         "Sürüm servisinin sunucusu (127.0.0.1) bağlantıyı kabul etmedi.\r\nLütfen daha sonra yeniden deneyiniz."},
        {"no such host", "200 OK", false, u("http://nosuchhost.invalid/surum.php"),
         "Sürüm servisinin sunucusu bulunamadı (nosuchhost.invalid).\r\nLütfen internet bağlantınızı kontrol ediniz."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dialogs.messages.clear();
        http.status = c.status;
        http.body = "SURUM=9.99";
        http.silent = c.silent;
        check.WebServicePage = c.page.isEmpty() ? http.url() : c.page;
        // Only the silent server is to run out of time; the others fail on their own first.
        check.ZamanAsimi = c.silent ? 500 : 60000;
        VersionCheckDialog d(check);
        run(d);
        EXPECT_FALSE(d.isVisible());
        ASSERT_EQ(dialogs.messages.size(), 1u);
        EXPECT_EQ(dialogs.messages[0].caption, u("Bilgi"));
        EXPECT_EQ(dialogs.messages[0].text, u(c.text));
        EXPECT_TRUE(d.LabelSurum->text().isEmpty());
        // The stored settings are loaded even when the check fails.
        EXPECT_EQ(d.CheckOto->isChecked(), true);
        EXPECT_EQ(d.intervalSlider->value(), 14);
    }
    // ESKI is gone after saving.
    EXPECT_EQ(settingsLines(), (QStringList{u("OTOKONTROL=True"), u("ARALIK=14")}));
}

TEST_F(VersionCheckTest, WindowAnswersWhileWaiting)
{
    http.silent = true;
    // 20 s keeps the request pending for the whole test.
    check.ZamanAsimi = 20000;
    check.OtoKontrol = true;
    VersionCheckDialog d(check);
    d.show();
    ASSERT_TRUE(testenv::waitUntil([&] { return d.waiting(); }));
    EXPECT_TRUE(d.PanelBekle->isVisible());
    EXPECT_EQ(static_cast<QLabel*>(d.PanelBekle)->text(), u("Lütfen Bekleyiniz..."));
    // The settings page works meanwhile.
    d.CheckOto->setChecked(true);
    // Checking CheckOto shows the interval group.
    EXPECT_FALSE(d.GroupAralik->isHidden());
    d.intervalSlider->setValue(21);
    EXPECT_EQ(d.LabelAralik->text(), u("21"));
    // Closing while waiting drops the request without a message.
    d.reject();
    EXPECT_FALSE(d.waiting());
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_EQ(settingsLines(), (QStringList{u("OTOKONTROL=True"), u("ARALIK=21")}));
}

TEST_F(VersionCheckTest, ExecuteRunsTheModalDialogAndTheAddressIsASetting)
{
    // The service address is read from the settings when VersionCheck is built. The key is deleted
    // at the end so later tests are unaffected.
    FSAyar().writeString(kAyarSection, kSurumServisKey, http.url("/ayar.php"));
    VersionCheck fromSettings;
    EXPECT_EQ(fromSettings.WebServicePage, http.url("/ayar.php"));
    EXPECT_EQ(fromSettings.Abuout(), u("s1.04"));
    fromSettings.ProgKod = u("TVRN");
    fromSettings.ProgVers = u("s1.02.08");
    fromSettings.Caption = u("MERVATON Tavrion s1.02.08f");
    http.body = "SURUM=1.02.08";
    onNextModal<VersionCheckDialog>([&](VersionCheckDialog* d) {
        EXPECT_EQ(d->windowTitle(), u("MERVATON Tavrion s1.02.08f"));
        // OtoKontrol is left false, so the settings page is missing.
        EXPECT_EQ(d->versionCheckTabs->count(), 1); // the settings page only with OtoKontrol
        ASSERT_TRUE(testenv::waitUntil([&] { return d->PanelTamam->isVisible(); }));
        d->BtnTamam->click();
    });
    fromSettings.Execute();
    EXPECT_TRUE(http.requests.value(0).startsWith("GET /ayar.php?prg=TVRN"));
    FSAyar().deleteKey(kAyarSection, kSurumServisKey);
}

TEST_F(VersionCheckTest, UnwritableSettingsFileIsTold)
{
    // A folder where the file should be: nothing can write it, not even root.
    ASSERT_TRUE(QDir().mkpath(home.path() + "guncellemeayar.ini"));
    http.body = "SURUM=1.02.08";
    VersionCheckDialog d(check);
    run(d);
    d.BtnTamam->click();
    EXPECT_FALSE(d.isVisible());
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_TRUE(dialogs.lastText().contains(u("yazılamadı"))) << dialogs.lastText().toStdString();
    EXPECT_TRUE(dialogs.lastText().contains(u("guncellemeayar.ini")));
}
