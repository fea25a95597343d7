// The tools menu's record files built byte by byte: the offsets of every field, Windows-1254
// text, cut texts, and truncated or garbage files.
#include "accessories/ToolRecords.h"

#include "TestSupport.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

// Checks the tool record format against records built by hand. record() lays out one 380-byte
// entry: length-prefixed Windows-1254 texts and a little-endian 32-bit image index. decode() reads
// those bytes, encode() is compared with them byte by byte, and readFile/writeFile are run in a
// temporary home folder. The cases cover texts cut to their field, truncated or garbage data, and
// a refused write that leaves the file as it was.
QString u(const char* s) { return QString::fromUtf8(s); }

// One record as an older installation wrote it.
QByteArray record(const QByteArray& caption, const QByteArray& hint, qint32 image, const QByteArray& shortcut,
                  const QByteArray& file)
{
    // Filling with 0xCC instead of zeros shows that decode reads only the bytes that each length
    // byte covers.
    QByteArray r(380, '\xCC'); // padding holds whatever was in memory
    // A text field is a length byte at offset followed by the text from offset+1. The caption
    // therefore spans offsets 0 to 100, with at most 100 bytes after its length byte.
    auto put = [&](int offset, const QByteArray& text) {
        r[offset] = char(text.size());
        r.replace(offset + 1, text.size(), text);
    };
    put(0, caption);
    put(101, hint);
    // The image index is stored low byte first at 204..207: 7 becomes 07 00 00 00 and -1 becomes
    // FF FF FF FF.
    r[204] = char(image & 0xFF);
    r[205] = char((image >> 8) & 0xFF);
    r[206] = char((image >> 16) & 0xFF);
    r[207] = char((image >> 24) & 0xFF);
    // The shortcut holds at most 20 bytes after 208, and the path at most 150 after 229. The
    // path's last byte is 229+1+149 = 379, so it ends the record exactly.
    put(208, shortcut);
    put(229, file);
    return r;
}

void writeBytes(const QString& path, const QByteArray& data)
{
    QFile f(path);
    // A failing ASSERT in this void helper returns only from the helper; the calling test goes on.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
}

} // namespace

TEST(ToolRecords, ReadsFieldsAtTheirOffsets)
{
    // "Çizim Programı" and "Şekil" in Windows-1254.
    const QByteArray data = record("\xC7izim Program\xFD",
                                   "\xDE"
                                   "ekil",
                                   7, "Ctrl+Shift+K", "/usr/bin/cizim")
                            + record("Hesap", "", -1, "", "");
    // The 760 bytes are exactly two records, so nothing is left over and complete stays true.
    const toolrecords::ReadResult r = toolrecords::decode(data);
    EXPECT_TRUE(r.complete);
    ASSERT_EQ(r.entries.size(), 2u);
    EXPECT_EQ(r.entries[0].Caption, u("Çizim Programı"));
    EXPECT_EQ(r.entries[0].Hint, u("Şekil"));
    EXPECT_EQ(r.entries[0].ImageIndex, 7);
    EXPECT_EQ(r.entries[0].ShortCut, u("Ctrl+Shift+K"));
    EXPECT_EQ(r.entries[0].FileName, u("/usr/bin/cizim"));
    EXPECT_EQ(r.entries[1].ImageIndex, -1);
    EXPECT_TRUE(r.entries[1].FileName.isEmpty());
}

TEST(ToolRecords, WritesWhatAnOlderInstallationReads)
{
    ToolEntry e{u("Çizim Programı"), u("Şekil"), 7, u("Ctrl+Shift+K"), u("/usr/bin/cizim")};
    const QByteArray written = toolrecords::encode(e);
    ASSERT_EQ(written.size(), 380);
    const QByteArray expected = record("\xC7izim Program\xFD",
                                       "\xDE"
                                       "ekil",
                                       7, "Ctrl+Shift+K", "/usr/bin/cizim");
    // Every byte that carries a value matches; padding is zero here.
    for (int i : {0, 1, 14, 101, 102, 106, 204, 205, 206, 207, 208, 209, 220, 229, 230, 243})
        EXPECT_EQ(written[i], expected[i]) << "offset " << i;
    // Decoding what encode wrote gives back an equal entry, so the two functions agree on every
    // field.
    EXPECT_EQ(toolrecords::decode(written).entries.at(0), e);
}

TEST(ToolRecords, LongTextsAreCutToTheirField)
{
    ToolEntry e;
    // Every text is longer than its field (130 > 100, 101 > 100, 30 > 20, 200 > 150), so each
    // length byte must show the field's maximum.
    e.Caption = QString(130, u'a');
    e.Hint = QString(101, u'h');
    e.ShortCut = QString(30, u'k');
    e.FileName = QString(200, u'p');
    const QByteArray rec = toolrecords::encode(e);
    ASSERT_EQ(rec.size(), 380);
    EXPECT_EQ(quint8(rec[0]), 100);
    EXPECT_EQ(quint8(rec[101]), 100);
    EXPECT_EQ(quint8(rec[208]), 20);
    EXPECT_EQ(quint8(rec[229]), 150);
    const ToolEntry back = toolrecords::decode(rec).entries.at(0);
    EXPECT_EQ(back.Caption, QString(100, u'a'));
    EXPECT_EQ(back.FileName, QString(150, u'p'));
}

TEST(ToolRecords, TruncatedAndGarbageFiles)
{
    const QByteArray good = record("Bir", "", 1, "F2", "/bin/true");
    struct Case {
        const char* what;
        QByteArray data;
        size_t entries;
        bool complete;
    };
    QByteArray badLength = record("Iki", "", 2, "", "");
    // 200 does not fit in the 150 bytes after offset 229. Decoding stops at this record, keeps the
    // first good one and reports incomplete data, even though a good record follows.
    badLength[229] = char(200); // past the 150 the path may hold
    // Empty data counts as complete with no entries. A 580-byte file keeps its one whole record.
    // 379 bytes give nothing. A caption length of 'x' (120) exceeds the 100-byte field.
    const Case cases[] = {
        {"empty", QByteArray(), 0, true},
        {"cut in the second record", good + good.left(200), 1, false},
        {"shorter than a record", good.left(379), 0, false},
        {"length byte past its field", good + badLength + good, 1, false},
        {"text garbage", QByteArray(380, 'x'), 0, false},
    };
    for (const Case& c : cases) {
        const toolrecords::ReadResult r = toolrecords::decode(c.data);
        EXPECT_EQ(r.entries.size(), c.entries) << c.what;
        EXPECT_EQ(r.complete, c.complete) << c.what;
    }
}

TEST(ToolRecords, FilesOnDisk)
{
    TempHome home;
    const QString path = home.path() + "AraclarTanim.Ini";
    // A missing file is not an error: no entries, and complete is true.
    EXPECT_TRUE(toolrecords::readFile(path).complete); // missing: nothing, nothing wrong
    const std::vector<ToolEntry> entries = {{u("Bir"), QString(), -1, u("F2"), u("/bin/true")},
                                            {u("İki"), u("ipucu"), 3, QString(), u("/tmp/ş.txt")}};
    EXPECT_TRUE(toolrecords::writeFile(path, entries).isEmpty());
    // Two entries are 2 × 380 bytes.
    EXPECT_EQ(QFile(path).size(), 760);
    const toolrecords::ReadResult r = toolrecords::readFile(path);
    EXPECT_TRUE(r.complete);
    EXPECT_EQ(r.entries, entries);

    // A character the code page cannot hold is refused, and the file stays as it was.
    const std::vector<ToolEntry> chinese = {{u("程序"), QString(), -1, QString(), QString()}};
    // A non-empty return is the error text. Because the refusal comes before anything is written,
    // the entries read next are still the earlier two.
    EXPECT_FALSE(toolrecords::writeFile(path, chinese).isEmpty());
    EXPECT_EQ(toolrecords::readFile(path).entries, entries);

    writeBytes(home.path() + "garbage.Ini", QByteArray(1000, '\xFF'));
    // A 255 caption length overruns its field, and 1000 bytes are not a whole number of records.
    EXPECT_FALSE(toolrecords::readFile(home.path() + "garbage.Ini").complete);
}
