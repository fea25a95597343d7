// The database maintenance dialog on real files: both questions must be answered yes, every
// ticked file is brought through a backup and a restore and still holds its persons, an unticked
// one is left alone, and the closing messages name the log.
#include "TestSupport.h"

#include "backup/MaintenanceDialog.h"
#include "controls/FlatButton.h"
#include "data/Schema.h"
#include "FamilyGenerator.h"
#include "SchemaFixtures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

void makeDatabase(const QString& path, int persons)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    createEmptyDatabase(path, fixtures::embeddedParams());
    fb::Database db;
    db.setDatabaseName(path);
    db.setParams(fixtures::embeddedParams());
    db.open();
    fb::Transaction tr(db);
    GenerateFamily(db, tr, persons, 5);
    tr.commit();
    db.close();
}

int persons(const QString& path)
{
    fb::Database db;
    db.setDatabaseName(path);
    db.setParams(fixtures::embeddedParams());
    db.open();
    fb::Transaction tr(db);
    tr.start();
    fb::Statement st(db, tr);
    st.prepare("SELECT COUNT(*) FROM KISI");
    st.execute();
    st.fetch();
    const int n = st.value(0).toInt();
    st.closeCursor();
    tr.commit();
    db.close();
    return n;
}

QByteArray bytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class MaintenanceDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = home.path() + "Data/";
        makeDatabase(root + "KUSAK.FDB", 120);
        makeDatabase(root + "Eski/ESKI.GDB", 30);
        util.setDatabase(nullptr);
    }
    TempHome home;
    FakeDialogService dialogs;
    DatabaseMaintenance util;
    QString root;
};

TEST_F(MaintenanceDialogTest, BothQuestionsThenEveryTickedFile)
{
    const QString log = root + "DBRepair.Log";
    MaintenanceDialog dialog(util, DatabaseMaintenance::maintenanceList(root), log);
    dialog.show();
    ASSERT_EQ(dialog.databaseFileList->count(), 2);
    EXPECT_EQ(dialog.databaseFileList->item(0)->text(), root + "Eski/ESKI.GDB");
    EXPECT_EQ(dialog.databaseFileList->item(0)->checkState(), Qt::Checked);
    EXPECT_FALSE(dialog.grab().toImage().isNull());

    // A no at either question: nothing happens.
    const QByteArray before = bytes(root + "KUSAK.FDB");
    dialogs.answers = {MbYes, MbNo};
    dialog.Start();
    EXPECT_EQ(dialogs.messages.size(), 2u);
    EXPECT_EQ(dialogs.messages[0].caption, u("Soru"));
    EXPECT_EQ(bytes(root + "KUSAK.FDB"), before);
    EXPECT_FALSE(QFileInfo::exists(log));

    // The old file unticked; the run does the other one only.
    const QByteArray old = bytes(root + "Eski/ESKI.GDB");
    dialog.databaseFileList->item(0)->setCheckState(Qt::Unchecked);
    dialogs.messages.clear();
    dialogs.answers = {MbYes, MbYes};
    dialog.Start();
    EXPECT_EQ(bytes(root + "Eski/ESKI.GDB"), old);
    EXPECT_EQ(persons(root + "KUSAK.FDB"), 120);
    EXPECT_EQ(dialog.LabelDB->text(), root + "KUSAK.FDB");
    QFile f(log);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(f.readAll()).split(QRegularExpression("\r?\n"), Qt::SkipEmptyParts);
    EXPECT_EQ(lines, QStringList({root + "KUSAK.FDB", u("Yedekleniyor : OK..."), u("Geri Yükleniyor : OK...")}));
    // Complete: only the summary, captioned "Bilgi", naming the log.
    ASSERT_EQ(dialogs.messages.size(), 3u);
    EXPECT_EQ(dialogs.messages[2].caption, u("Bilgi"));
    EXPECT_TRUE(dialogs.messages[2].text.contains(log));
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.databaseFileList->item(1)->checkState(), Qt::Unchecked);
}

TEST_F(MaintenanceDialogTest, AFileThatIsNoDatabaseStaysTickedAndIsReported)
{
    const QString junk = root + "BOZUK.FDB";
    {
        QFile f(junk);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("bu bir veritabanı değil");
    }
    const QString log = root + "DBRepair.Log";
    MaintenanceDialog dialog(util, DatabaseMaintenance::maintenanceList(root, {junk}), log);
    dialog.show();
    dialogs.answers = {MbYes, MbYes};
    dialog.Start();
    EXPECT_EQ(bytes(junk), QByteArray("bu bir veritabanı değil"));
    EXPECT_EQ(dialog.databaseFileList->item(0)->checkState(), Qt::Checked);
    // The warning, then the summary.
    ASSERT_EQ(dialogs.messages.size(), 4u);
    EXPECT_TRUE(dialogs.messages[2].text.startsWith(u("Dikkat : Bazı veritabanlarının bakımı tamamlanamadı.")));
}

} // namespace
