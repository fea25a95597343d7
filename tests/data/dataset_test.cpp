/*
 * These tests drive Dataset against a fresh database file. They cover navigation, edit states and
 * their event order, writing rows back to the table, pictures and calculated fields, fetching rows
 * on demand through DatasetModel, the text shared with DataGrid, typing through DataBinder,
 * ConfirmPendingChanges and ReopenDataset. SetUp creates table P with three committed rows and
 * makes tr the default transaction. editable() returns a dataset over P ordered by ID, writable
 * through the key ID. Tests that need more rows or tables add them in their own transaction and
 * commit before opening a dataset.
 */
#include "controls/DataBinder.h"
#include "controls/DataGrid.h"
#include "data/Dataset.h"
#include "data/DatasetModel.h"
#include "data/DatasetRoutines.h"
#include "TestSupport.h"

#include <QDate>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A small table of persons with a key, text, a date and a picture.
class DatasetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        db.setDatabaseName(home.path() + "ds.fdb");
        db.setParams({"user_name=SYSDBA", "password=x", "lc_ctype=WIN1254"});
        db.create();
        fb::Transaction ddl(db);
        // The table is committed before the inserts that use it. The same transaction object is
        // reused after the commit.
        db.executeImmediate(ddl,
                            "CREATE TABLE P (ID DOUBLE PRECISION NOT NULL PRIMARY KEY, "
                            "AD VARCHAR(30) CHARACTER SET WIN1254 COLLATE PXW_TURK, DOG DATE, RESIM BLOB SUB_TYPE 0)");
        ddl.commit();
        db.executeImmediate(ddl, "INSERT INTO P (ID, AD, DOG) VALUES (1, 'Ali', '1950-03-01')");
        db.executeImmediate(ddl, "INSERT INTO P (ID, AD) VALUES (2, 'İsmail')");
        db.executeImmediate(ddl, "INSERT INTO P (ID, AD) VALUES (3, 'Irmak')");
        ddl.commit();
        // tr becomes the connection's default transaction and is shared by every dataset the tests
        // open.
        db.setDefaultTransaction(&tr);
    }

    std::unique_ptr<Dataset> editable(const QString& sql = "SELECT * FROM P ORDER BY ID")
    {
        auto ds = std::make_unique<Dataset>(db, tr);
        ds->setSelectSql(sql);
        // Names the table and key field used to write changed rows back.
        ds->setEditable("P", "ID");
        return ds;
    }

    TempHome home;
    fb::Database db;
    fb::Transaction tr{db};
};

// recNo counts from 0. Opening lands on row 0 with bof set. Calling next past the last row sets
// eof but stays on row 2. A prior from row 0 sets bof. Dates read as dd.MM.yyyy, and the double
// key 1 reads as "1". With true as the third argument, locate ignores case ("irmak" finds Irmak).
// A closed dataset throws on first().
TEST_F(DatasetTest, NavigationFollowsThePlatformRules)
{
    auto ds = editable();
    ds->open();
    EXPECT_EQ(ds->state(), Dataset::State::Browse);
    EXPECT_TRUE(ds->bof());
    EXPECT_FALSE(ds->eof());
    EXPECT_EQ(ds->value("AD").toString(), "Ali");
    EXPECT_EQ(ds->text("DOG"), "01.03.1950");
    EXPECT_EQ(ds->text("ID"), "1");

    QStringList seen;
    for (ds->first(); !ds->eof(); ds->next())
        seen << ds->value("AD").toString();
    EXPECT_EQ(seen, QStringList({"Ali", QString::fromUtf8("İsmail"), "Irmak"}));
    EXPECT_EQ(ds->recNo(), 2); // Next past the end stays on the last row

    ds->prior();
    ds->prior();
    EXPECT_EQ(ds->recNo(), 0);
    EXPECT_FALSE(ds->bof());
    ds->prior();
    EXPECT_TRUE(ds->bof());

    EXPECT_TRUE(ds->locate("AD", QString::fromUtf8("irmak"), true));
    EXPECT_EQ(ds->value("ID").toDouble(), 3.0);
    EXPECT_FALSE(ds->locate("AD", "Veli"));
    EXPECT_TRUE(ds->locate("ID", 2));
    EXPECT_EQ(ds->recordCount(), 3);

    ds->close();
    EXPECT_FALSE(ds->active());
    EXPECT_THROW(ds->first(), fb::Error);
}

TEST_F(DatasetTest, EditingRaisesEventsInPlatformOrder)
{
    auto ds = editable();
    QStringList events;
    // Each call makes a handler that appends its own name to the shared events list.
    auto rec = [&events](const char* name) { return [&events, name](Dataset&) { events << name; }; };
    ds->beforeInsert = rec("beforeInsert");
    ds->onNewRecord = rec("onNewRecord");
    ds->afterInsert = rec("afterInsert");
    ds->beforeEdit = rec("beforeEdit");
    ds->afterEdit = rec("afterEdit");
    ds->beforePost = rec("beforePost");
    ds->afterPost = rec("afterPost");
    ds->beforeCancel = rec("beforeCancel");
    ds->afterCancel = rec("afterCancel");
    ds->beforeDelete = rec("beforeDelete");
    ds->afterDelete = rec("afterDelete");
    ds->open();

    ds->append();
    ds->setValue("ID", 4.0);
    ds->setValue("AD", QString::fromUtf8("Şükrü"));
    ds->post();
    // append adds the row at the end, which is why recNo is 3 and the count is 4 after post.
    EXPECT_EQ(events, QStringList({"beforeInsert", "onNewRecord", "afterInsert", "beforePost", "afterPost"}));
    EXPECT_EQ(ds->recNo(), 3);
    EXPECT_EQ(ds->recordCount(), 4);

    events.clear();
    ds->edit();
    ds->setValue("AD", QString::fromUtf8("Şükriye"));
    ds->cancel();
    EXPECT_EQ(ds->value("AD").toString(), QString::fromUtf8("Şükrü"));
    ds->edit();
    ds->setValue("AD", QString::fromUtf8("Şükriye"));
    ds->post();
    ds->remove();
    EXPECT_EQ(events, QStringList({"beforeEdit", "afterEdit", "beforeCancel", "afterCancel", "beforeEdit", "afterEdit",
                                   "beforePost", "afterPost", "beforeDelete", "afterDelete"}));
    // commitRetaining commits but keeps tr usable, so the datasets stay open. A count of 0 proves
    // both the insert and the delete reached the table.
    tr.commitRetaining();

    // What was written is what another statement reads.
    fb::Statement st(db, tr);
    st.prepare("SELECT COUNT(*) FROM P WHERE ID = 4");
    st.execute();
    ASSERT_TRUE(st.fetch());
    EXPECT_EQ(st.value(0).toLongLong(), 0);
}

// insert at row 1 adds a buffered row, so fetchedCount becomes 4 before any post. cancel removes
// it, and the cursor is back on the row at that position (ID 2). A failed post keeps the state and
// the typed values so they can be corrected. A 31-character value is refused, not cut.
TEST_F(DatasetTest, CancelledInsertLeavesNoRowAndFailedPostKeepsTheEdit)
{
    auto ds = editable();
    ds->open();
    ds->moveTo(1);
    ds->insert();
    EXPECT_EQ(ds->fetchedCount(), 4);
    ds->cancel();
    EXPECT_EQ(ds->recordCount(), 3);
    EXPECT_EQ(ds->value("ID").toDouble(), 2.0);

    // A duplicate key fails on the server: the row stays in insert state with its values.
    ds->insert();
    ds->setValue("ID", 1.0);
    ds->setValue("AD", "Kopya");
    EXPECT_THROW(ds->post(), fb::Error);
    EXPECT_EQ(ds->state(), Dataset::State::Insert);
    EXPECT_EQ(ds->value("AD").toString(), "Kopya");
    ds->setValue("ID", 9.0);
    ds->post();
    EXPECT_EQ(ds->state(), Dataset::State::Browse);

    // Too long for VARCHAR(30): refused, not cut.
    ds->edit();
    ds->setValue("AD", QString(31, 'x'));
    EXPECT_THROW(ds->post(), fb::Error);
    EXPECT_EQ(ds->state(), Dataset::State::Edit);
    ds->cancel();
}

// Another connection deletes row 1 and commits. Posting the edit must then throw an error whose
// text contains "silinmiş", instead of updating no row without a word, and the edit state stays.
TEST_F(DatasetTest, SavingARowAnotherUserDeletedIsAnErrorNotASilentLoss)
{
    auto ds = editable();
    ds->open();
    ds->edit();
    ds->setValue("AD", "Yeni");

    fb::Database other;
    other.setDatabaseName(db.databaseName());
    other.setParams(db.params());
    other.open();
    fb::Transaction otr(other);
    other.executeImmediate(otr, "DELETE FROM P WHERE ID = 1");
    otr.commit();

    try {
        ds->post();
        FAIL() << "post succeeded";
    } catch (const fb::Error& e) {
        EXPECT_TRUE(e.text().contains(QString::fromUtf8("silinmiş")));
    }
    EXPECT_EQ(ds->state(), Dataset::State::Edit);
}

TEST_F(DatasetTest, PicturesAndCalculatedFields)
{
    // The picture holds 300000 varied bytes, so a truncated or reordered read would differ.
    QByteArray picture(300000, '\0');
    for (int i = 0; i < picture.size(); ++i)
        picture[i] = char(i * 7);
    auto ds = editable();
    ds->addCalcField("BUYUK_AD");
    // onCalcFields fills BUYUK_AD from AD for each row, so row 0 reads "ALI".
    ds->onCalcFields = [](Dataset& d) { d.setValue("BUYUK_AD", d.value("AD").toString().toUpper()); };
    ds->open();
    EXPECT_EQ(ds->value("BUYUK_AD").toString(), "ALI");
    ds->edit();
    ds->setValue("RESIM", picture);
    ds->post();
    tr.commitRetaining();

    // A new dataset rereads from the server. Row 1 never got a picture, so RESIM is null there.
    auto again = editable();
    again->open();
    EXPECT_EQ(again->value("RESIM").toByteArray(), picture);
    again->next();
    EXPECT_TRUE(again->isNull("RESIM"));
}

TEST_F(DatasetTest, RowsAreFetchedAsTheGridNeedsThem)
{
    fb::Transaction w(db);
    fb::Statement ins(db, w);
    ins.prepare("INSERT INTO P (ID, AD) VALUES (?, ?)");
    // IDs 10 to 1009 add 1000 rows in their own committed transaction, bringing the total to 1003.
    for (int i = 10; i < 1010; ++i) {
        ins.setParam(0, double(i));
        ins.setParam(1, QString("Kişi %1").arg(i));
        ins.execute();
    }
    w.commit();

    auto ds = editable();
    ds->setDisplayLabel("AD", QString::fromUtf8("Adı"));
    ds->open();
    // The label is set before and after open. The header shows it either way.
    ds->setDisplayLabel("AD", QString::fromUtf8("Adı"));
    DatasetModel model(ds.get());
    // The model starts with fewer rows than exist and reports that it can fetch more. The loop
    // below pulls batches until all 1003 are in.
    EXPECT_LT(model.rowCount(), 1003);
    EXPECT_TRUE(model.canFetchMore(QModelIndex()));
    EXPECT_EQ(model.headerData(model.columnOfField("AD"), Qt::Horizontal).toString(), QString::fromUtf8("Adı"));
    EXPECT_EQ(model.data(model.index(0, model.columnOfField("DOG"))).toString(), "01.03.1950");
    while (model.canFetchMore(QModelIndex()))
        model.fetchMore(QModelIndex());
    EXPECT_EQ(model.rowCount(), 1003);
    ds->last();
    EXPECT_EQ(ds->value("AD").toString(), QString::fromUtf8("Kişi 1009"));

    // Insert and cancel keep the model's rows in step.
    ds->insert();
    EXPECT_EQ(model.rowCount(), 1004);
    ds->cancel();
    EXPECT_EQ(model.rowCount(), 1003);
}

// The text of each field type as the dataset gives it and as its grids show it: one rule for
// both, but a grid never reads a blob.
TEST_F(DatasetTest, ValuesReadTheSameInTheDatasetAndItsGrids)
{
    fb::Transaction w(db);
    db.executeImmediate(
        w, "CREATE TABLE V (R INTEGER, D DATE, T TIME, TS TIMESTAMP, I BIGINT, N NUMERIC(9,2), "
           "F DOUBLE PRECISION, B BOOLEAN, S VARCHAR(12) CHARACTER SET WIN1254, "
           "O VARCHAR(4) CHARACTER SET OCTETS, BL BLOB SUB_TYPE 0, M BLOB SUB_TYPE TEXT CHARACTER SET WIN1254)");
    w.commit();
    // Row 1 probes edge cases: the lowest date, a BIGINT above 2^53, a time one step before the
    // next second, and empty strings. Row 4 is all NULL.
    for (const char* values :
         {"1, '1950-03-01', '14:30:05.2500', '1950-03-01 14:30:05.5000', 42, 12.50, 0.1, TRUE, 'Çağ', "
          "'ab', x'0102', 'Uzun not'",
          "2, '0001-01-01', '00:00:00', '2000-12-31 23:59:59.9999', 9007199254740993, -0.07, 1e20, "
          "FALSE, '', x'00FF', x'FF', ''",
          "3, '2024-02-29', '23:59:59.9999', '1899-12-30 00:00:00', -7, 3.00, -2.5e-7, TRUE, "
          "'İsmail Iı', 'A', x'00', 'not'",
          "4, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL"})
        db.executeImmediate(w, QString::fromUtf8("INSERT INTO V VALUES (%1)").arg(QString::fromUtf8(values)));
    w.commit();
    Dataset ds(db, tr);
    ds.setSql("SELECT * FROM V ORDER BY R");
    ds.open();
    DatasetModel model(&ds);
    DataGrid grid;
    grid.setDataset(&ds);
    // The expectations show the rules. Times drop their fractions without rounding up
    // (23:59:59.9999 gives 23:59:59). NUMERIC drops trailing zeros (3.00 gives 3). BIGINT prints
    // exactly. Doubles print in short form such as 1e+20. OCTETS shows lowercase hex ("ab" gives
    // 6162). NULL gives empty text.
    const struct {
        const char* field;
        const char* text[4];
        bool blob; // the grid shows "(BLOB)" on every row
    } cases[] = {
        {"D", {"01.03.1950", "01.01.0001", "29.02.2024", ""}, false},
        {"T", {"14:30:05", "00:00:00", "23:59:59", ""}, false},
        {"TS", {"01.03.1950 14:30:05", "31.12.2000 23:59:59", "30.12.1899 00:00:00", ""}, false},
        {"I", {"42", "9007199254740993", "-7", ""}, false},
        {"N", {"12.5", "-0.07", "3", ""}, false},
        {"F", {"0.1", "1e+20", "-2.5e-07", ""}, false},
        {"B", {"true", "false", "true", ""}, false},
        {"S", {"Çağ", "", "İsmail Iı", ""}, false},
        {"O", {"6162", "00ff", "41", ""}, false},
        {"BL", {"(BLOB)", "(BLOB)", "(BLOB)", ""}, true},
        {"M", {"Uzun not", "", "not", ""}, true},
    };
    for (const auto& c : cases) {
        const int column = model.columnOfField(c.field);
        ASSERT_GE(column, 0) << c.field;
        // The grid's columns line up with the model's, so one index reaches the same field in
        // both.
        ASSERT_EQ(grid.column(column).fieldName, c.field);
        for (int row = 0; row < 4; ++row) {
            SCOPED_TRACE(testing::Message() << c.field << " row " << row);
            ds.moveTo(row);
            const QString text = QString::fromUtf8(c.text[row]);
            const QString shown = c.blob ? QStringLiteral("(BLOB)") : text;
            // Comparing std::string makes googletest print the texts readably when they differ.
            EXPECT_EQ(ds.text(c.field).toStdString(), text.toStdString());
            EXPECT_EQ(model.data(model.index(row, column)).toString().toStdString(), shown.toStdString());
            EXPECT_EQ(grid.cellText(row, column).toStdString(), shown.toStdString());
        }
    }
}

// The bound edit shows the current AD. One keystroke puts the dataset in Edit and writes the
// edit's whole text to the field. cancel restores the edit, and moving to another row refreshes
// it.
TEST_F(DatasetTest, TypingIntoABoundEditStartsEditing)
{
    auto ds = editable();
    ds->open();
    QLineEdit edit;
    DataBinder binder(ds.get());
    binder.bind(&edit, "AD");
    EXPECT_EQ(edit.text(), "Ali");
    QTest::keyClicks(&edit, "m");
    EXPECT_EQ(ds->state(), Dataset::State::Edit);
    EXPECT_EQ(ds->value("AD").toString(), "Alim");
    ds->cancel();
    EXPECT_EQ(edit.text(), "Ali");
    ds->next();
    EXPECT_EQ(edit.text(), QString::fromUtf8("İsmail"));
}

// With nothing pending, no question is asked. Otherwise the scripted answer decides: Cancel
// returns false and keeps the edit, No returns true and discards it, Yes returns true and posts
// it.
TEST_F(DatasetTest, ConfirmPendingChangesFollowsTheAnswer)
{
    FakeDialogService dialogs;
    auto ds = editable();
    ds->open();
    EXPECT_TRUE(ConfirmPendingChanges(*ds));
    EXPECT_TRUE(dialogs.messages.empty());

    ds->edit();
    ds->setValue("AD", "Veli");
    dialogs.answers = {MbCancel};
    EXPECT_FALSE(ConfirmPendingChanges(*ds));
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, QString::fromUtf8("Kart üzerindeki değişiklikleri kaydetmek ister misiniz?"));
    EXPECT_EQ(dialogs.messages[0].caption, "Soru");
    EXPECT_EQ(ds->state(), Dataset::State::Edit);
    EXPECT_EQ(ds->value("AD").toString(), "Veli");

    dialogs.answers = {MbNo};
    EXPECT_TRUE(ConfirmPendingChanges(*ds));
    EXPECT_EQ(ds->value("AD").toString(), "Ali");

    ds->edit();
    ds->setValue("AD", "Veli");
    dialogs.answers = {MbYes};
    EXPECT_TRUE(ConfirmPendingChanges(*ds));
    EXPECT_EQ(ds->state(), Dataset::State::Browse);
    EXPECT_EQ(ds->value("AD").toString(), "Veli");

    // A new row holding only what its insert events filled in has nothing to save: it goes
    // without a question (a save would only be refused). Typed into, it is asked about.
    ds->afterInsert = [](Dataset& d) { d.setValue("DOG", QDate::currentDate()); };
    dialogs.messages.clear();
    ds->insert();
    EXPECT_TRUE(ConfirmPendingChanges(*ds));
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_EQ(ds->state(), Dataset::State::Browse);
    EXPECT_EQ(ds->recordCount(), 3);
    ds->insert();
    ds->setValue("AD", "Yeni");
    dialogs.answers = {MbCancel};
    EXPECT_FALSE(ConfirmPendingChanges(*ds));
    EXPECT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(ds->state(), Dataset::State::Insert);
    ds->cancel();
}

// ReopenStatement joins the SELECT, WHERE and ORDER BY lines with \r\n. Empty condition and order
// leave only the first line, with its break. ReopenDataset returns false when the condition finds
// no row and true when it does, placing the cursor on that row. An unknown table throws and leaves
// the dataset closed.
TEST_F(DatasetTest, ReopenDatasetBuildsItsStatementLineByLine)
{
    EXPECT_EQ(ReopenStatement("KISI", "BLKISIKODU=12", "BLKISIKODU"),
              "SELECT * FROM KISI\r\nWHERE BLKISIKODU=12\r\nORDER BY BLKISIKODU");
    EXPECT_EQ(ReopenStatement("KISI", "", ""), "SELECT * FROM KISI\r\n");

    auto ds = editable();
    ds->open();
    EXPECT_FALSE(ReopenDataset(*ds, "P", "ID = 0"));
    EXPECT_TRUE(ds->selectSql().endsWith("ORDER BY ID"));
    EXPECT_TRUE(ReopenDataset(*ds, "P", "ID=2"));
    EXPECT_EQ(ds->value("AD").toString(), QString::fromUtf8("İsmail"));

    Dataset query(db, tr);
    EXPECT_TRUE(ReopenDataset(query, "P", ""));
    EXPECT_EQ(query.sql(), "SELECT * FROM P\r\n");
    EXPECT_THROW(ReopenDataset(query, "NO_SUCH_TABLE", ""), fb::Error);
    EXPECT_FALSE(query.active());
}

} // namespace
