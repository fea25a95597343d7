// The on-disk structure rule and what Firebird 3 does with files of another structure.
#include "data/DataModule.h"
#include "data/DatabaseMaintenance.h"
#include "fb/OdsFile.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The same attachment parameters as in the maintenance test.
QStringList embeddedParams() { return {"user_name=SYSDBA", "password=x", "lc_ctype=WIN1254"}; }

// A file whose header page carries the given structure, laid out as the engine of that
// structure writes it; the rest of the page is empty.
void writeHeader(const QString& path, int major, int minor)
{
    QByteArray page(4096, '\0');
    page[0] = 1; // header page
    page[16] = char(0x00);
    page[17] = char(0x10); // page size 4096
    // For major 11 this gives 0x800B, written as 0x0B then 0x80; the high bit is set on every
    // structure written here.
    const quint16 raw = quint16(0x8000 | major);
    page[18] = char(raw & 0xff);
    page[19] = char(raw >> 8);
    // Structures 12 and later keep the minor at byte 64, older ones at byte 62, matching the
    // header each engine generation writes.
    const int minorAt = major >= 12 ? 64 : 62;
    page[minorAt] = char(minor);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(page);
}

// needsMaintenance holds the expected result of needsMaintenance(); opensHere means
// structureOpenMessage returns an empty text for that version.
struct RuleCase {
    int major, minor;
    bool needsMaintenance;
    bool opensHere;
};

} // namespace

TEST(StructureRule, VersionsTable)
{
    // Below 11.1 a file needs maintenance. 11.1 and 11.2 need none but still do not open here.
    // Only 12.0 opens, and 13.0 is refused as newer.
    const RuleCase cases[] = {
        {8, 0, true, false},   {10, 0, true, false},  {10, 1, true, false}, {11, 0, true, false},
        {11, 1, false, false}, {11, 2, false, false}, {12, 0, false, true}, {13, 0, false, false},
    };
    for (const RuleCase& c : cases) {
        // For example "11.2", the form the message must quote.
        const QString v = QStringLiteral("%1.%2").arg(c.major).arg(c.minor);
        SCOPED_TRACE(v.toStdString());
        EXPECT_EQ(needsMaintenance(c.major, c.minor), c.needsMaintenance);
        const QString message = structureOpenMessage({c.major, c.minor});
        EXPECT_EQ(message.isEmpty(), c.opensHere);
        if (!c.opensHere) {
            EXPECT_TRUE(message.contains(QStringLiteral("yapı sürümü %1").arg(v))) << message.toStdString();
            EXPECT_TRUE(message.contains(QStringLiteral("yalnızca 12 yapısındaki"))) << message.toStdString();
            // The message calls the file older when its major is below 12, and newer otherwise.
            EXPECT_TRUE(message.contains(c.major < 12 ? QStringLiteral("eski") : QStringLiteral("daha yeni")));
        }
    }
}

TEST(StructureRule, CheckStructureRaisesNothingForTheEnginesOwnStructure)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("KUSAK.FDB");
    DatabaseMaintenance util;
    // The callbacks count calls; for the engine's own structure neither may fire.
    int server = 0, client = 0;
    util.OnODSServer = [&] { ++server; };
    util.OnODSClient = [&] { ++client; };
    // With no connection set, CheckStructure throws fb::Error instead of returning quietly.
    EXPECT_THROW(util.CheckStructure(true), fb::Error); // no connection named
    {
        fb::Database db;
        db.setDatabaseName(path);
        db.setParams(embeddedParams());
        db.create();
        util.setDatabase(&db);
        const fb::OdsVersion v = db.odsVersion();
        // A file the embedded engine just created carries its supported major, and the rule treats
        // that structure as needing no maintenance.
        EXPECT_EQ(v.major, fb::SupportedOdsMajor);
        EXPECT_FALSE(needsMaintenance(v.major, v.minor));
        // Both values of the flag are tried, and neither raises a callback.
        util.CheckStructure(true);
        util.CheckStructure(false);
        EXPECT_EQ(server + client, 0);

        // The header read without attaching agrees with the engine.
        db.close();
        // fileOdsVersion reads the header straight from disk, so it works after the connection is
        // closed.
        const fb::OdsVersion fromFile = fb::fileOdsVersion(path);
        EXPECT_EQ(fromFile.major, v.major);
        EXPECT_EQ(fromFile.minor, v.minor);
    }
    // The connection went away: the component forgets it instead of reaching into freed memory.
    EXPECT_EQ(util.database(), nullptr);
}

TEST(StructureRule, OlderFilesAreRefusedWithTheirVersion)
{
    QTemporaryDir dir;
    const RuleCase cases[] = {{10, 1, true, false}, {11, 0, true, false}, {11, 2, false, false}};
    for (const RuleCase& c : cases) {
        // The trace shows 10.1 as 101, 11.0 as 110 and 11.2 as 112.
        SCOPED_TRACE(c.major * 10 + c.minor);
        const QString path = dir.filePath(QStringLiteral("OLD%1%2.GDB").arg(c.major).arg(c.minor));
        writeHeader(path, c.major, c.minor);
        // The header read back gives exactly the version writeHeader wrote.
        const fb::OdsVersion v = fb::fileOdsVersion(path);
        EXPECT_EQ(v.major, c.major);
        EXPECT_EQ(v.minor, c.minor);

        // The engine itself refuses the file, and the refusal is recognised as a structure one.
        fb::Database db;
        db.setDatabaseName(path);
        db.setParams(embeddedParams());
        try {
            db.open();
            ADD_FAILURE() << "an older structure opened";
        } catch (const fb::Error& e) {
            EXPECT_TRUE(fb::isWrongOdsError(e)) << e.text().toStdString();
        }
        // The same version also yields a non-empty refusal message.
        EXPECT_FALSE(structureOpenMessage(v).isEmpty());
    }
}

TEST(StructureRule, HeaderOfMissingOrForeignFilesGivesTurkishMessages)
{
    QTemporaryDir dir;
    const QString text = dir.filePath("notlar.FDB");
    {
        QFile f(text);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray("Bu bir veritabanı değil, yalnızca notlar.\n").repeated(10));
    }
    const QString tiny = dir.filePath("kisa.FDB");
    {
        QFile f(tiny);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // A single byte, far shorter than a header page.
        f.write("\x01");
    }
    const struct {
        QString path;
        QString expected;
    } cases[] = {
        {dir.filePath("yok.FDB"), "Veritabanı dosyası bulunamadı"},
        {text, "Dosya bir Firebird veritabanı değil"},
        {tiny, "Dosya bir Firebird veritabanı değil"},
    };
    // Each failure must throw; the message starts with the expected Turkish text and names the
    // file's path.
    for (const auto& c : cases) {
        try {
            fb::fileOdsVersion(c.path);
            ADD_FAILURE() << c.path.toStdString();
        } catch (const fb::Error& e) {
            EXPECT_TRUE(e.text().startsWith(c.expected)) << e.text().toStdString();
            EXPECT_TRUE(e.text().contains(c.path));
        }
    }
}
