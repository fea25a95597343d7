/*
 * Tests the AYAR settings row as DataModule keeps it: its defaults, person codes drawn from
 * KISI_ID, the counter, the diagram width check, and two workstations drawing codes at once. It
 * also drives the counter dialog and the settings dialog, including the backup page that writes
 * Ayar.Ini. SettingsTest creates a new database in a temporary home for each test and connects a
 * module with Ayar_Ds open. committed() and ayarRows() read through a separate connection, so they
 * see only committed data. FakeDialogService records messages and hands out queued answers, which
 * lets the question asked on close be scripted. The table starts empty, so most tests call
 * AyarVarsayilan first.
 */
#include "data/DataModule.h"
#include "core/IniFile.h"
#include "login/CounterDialog.h"
#include "login/ProgramSettingsDialog.h"
#include "data/Schema.h"
#include "data/SettingsRecord.h"
#include "core/Refusal.h"
#include "SchemaFixtures.h"
#include "ModalDialogs.h"
#include "TestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

// Refusal text for a diagram width outside 30 to 250. Posting the row raises it, and it is
// compared word for word.
const QString kRangeMessage = QStringLiteral("Eş e göre Alt Kuşak Ağaç şema genişliği \"30-250\" aralığında olmalı");
// Refusal that SetCounter returns for any value below 1, including empty, blank and non-numeric
// input.
const QString kMinMessage = QStringLiteral("Minimum sayı olarak 1 değerini girebilirsiniz...");

// The text of the refusal f throws; empty when it throws none.
template <class F> QString refusalOf(F&& f)
{
    // Only a Refusal is caught. Any other exception passes through and fails the test.
    try {
        f();
    } catch (const Refusal& r) {
        return r.text();
    }
    return QString();
}

// A fresh database of the current structure in a fresh program folder, and a data module
// connected to it as SYSDBA with the settings row open (as after a login).
class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The path lies inside the temporary home, so every test starts with an empty AYAR table
        // and generators at their first values.
        dbPath = home.path() + QStringLiteral("KUSAK.FDB");
        createEmptyDatabase(dbPath, fixtures::embeddedParams());
        module = connect();
    }

    // Open datasets are closed before the connection goes, as logout does.
    void TearDown() override { release(*module); }
    // It is static so the second module in TwoWorkstationsNeverShareANumber can be released the
    // same way as the fixture's own.
    static void release(DataModule& m)
    {
        m.Ayar_Ds.close();
        m.closeConnection();
    }

    // Each call gives an independent connection with its own open settings dataset. The
    // two-workstation test uses a second one.
    std::unique_ptr<DataModule> connect()
    {
        auto m = std::make_unique<DataModule>();
        m->DB_KUSAK.setDatabaseName(dbPath);
        m->DB_KUSAK.setParams(fixtures::embeddedParams());
        m->DB_KUSAK.open();
        m->Ayar_Ds.open();
        return m;
    }

    // What another workstation reads: only committed data.
    QVariant committed(const QString& column)
    {
        fb::Database db;
        db.setDatabaseName(dbPath);
        db.setParams(fixtures::embeddedParams());
        db.open();
        fb::Transaction tr(db);
        fb::Statement st(db, tr);
        st.prepare(QStringLiteral("SELECT %1 FROM AYAR").arg(column));
        st.execute();
        // An empty table yields the text "<no row>", which none of the expected values match.
        const QVariant v = st.fetch() ? st.value(0) : QVariant(QStringLiteral("<no row>"));
        // The cursor is closed before the commit, so the read transaction ends cleanly.
        st.closeCursor();
        tr.commit();
        return v;
    }

    int ayarRows()
    {
        fb::Database db;
        db.setDatabaseName(dbPath);
        db.setParams(fixtures::embeddedParams());
        db.open();
        fb::Transaction tr(db);
        fb::Statement st(db, tr);
        st.prepare(QStringLiteral("SELECT COUNT(*) FROM AYAR"));
        st.execute();
        // Returns -1 if COUNT(*) gives no row, so a failed read cannot pass as a count of 0 or 1.
        const int n = st.fetch() ? st.value(0).toInt() : -1;
        st.closeCursor();
        tr.commit();
        return n;
    }

    // The default is KISI_ID, the generator behind person codes.
    qint64 generator(const QString& name = QStringLiteral("KISI_ID"))
    {
        return fixtures::generatorValue(module->DB_KUSAK, name);
    }

    // Sets KISI_ID directly. As PersonCodeTakesTheGeneratorAndAdvancesTheCounter shows, after
    // setGenerator(7) the next code carries 7 and the generator ends at 8.
    void setGenerator(qint64 value)
    {
        fb::Transaction tr(module->DB_KUSAK);
        module->DB_KUSAK.executeImmediate(tr, QStringLiteral("SET GENERATOR KISI_ID TO %1").arg(value));
        tr.commit();
    }

    // Edits through the module's own dataset. A post that succeeds is visible to committed(), as
    // the tests below rely on.
    void setRow(const QString& prefix, const QVariant& suffix, const QString& digits)
    {
        Dataset& ds = module->Ayar_Ds;
        ds.edit();
        ds.setValue(QStringLiteral("CRBASEK"), prefix);
        ds.setValue(QStringLiteral("CRSONEK"), suffix);
        ds.setValue(QStringLiteral("CRBASSAYI"), digits);
        ds.post();
    }

    TempHome home;
    FakeDialogService fake;
    QString dbPath;
    // Destroyed first among the members, after TearDown has closed its dataset and its connection.
    std::unique_ptr<DataModule> module;
};

TEST_F(SettingsTest, EmptyTableGetsTheDefaultsOnce)
{
    ASSERT_EQ(ayarRows(), 0);
    // With the table empty, AyarVarsayilan inserts the default row and leaves the dataset browsing
    // it.
    AyarVarsayilan(*module);
    EXPECT_EQ(module->Ayar_Ds.state(), Dataset::State::Browse);
    ASSERT_EQ(ayarRows(), 1);

    const struct {
        const char* column;
        QVariant value; // invalid: null
    } expected[] = {
        {"BLAYARKODU", 1.0},
        {"CROTONO", QStringLiteral("1")},
        {"CRNO", 1.0},
        {"CRBASSAYI", QStringLiteral("5 Basamağa Tamamla")},
        {"CRBASEK", QStringLiteral("KS")},
        {"CRSONEK", QVariant()},
        {"G1", QStringLiteral("False")},
        {"G2", QStringLiteral("True")},
        {"G3", QStringLiteral("False")},
        {"G4", QStringLiteral("False")},
        {"G5", QStringLiteral("False")},
        {"G6", QStringLiteral("False")},
        {"G7", QStringLiteral("False")},
        {"G8", QStringLiteral("False")},
        {"RESIM_ORTALA", QStringLiteral("False")},
        {"LAKAP_GOR", 1},
        {"SEMA_ES_GENISLIK", 120},
        {"PROG_SURUM", QVariant()},
    };
    for (const auto& e : expected) {
        SCOPED_TRACE(e.column);
        const QVariant v = committed(QString::fromLatin1(e.column));
        // An invalid expected value means the column must be null. Texts are compared as text, and
        // numbers as double, so 1 matches whether the column is SMALLINT or DOUBLE PRECISION.
        if (!e.value.isValid())
            EXPECT_TRUE(v.isNull()) << v.toString().toStdString();
        else if (e.value.typeId() == QMetaType::QString)
            EXPECT_EQ(v.toString(), e.value.toString());
        else
            EXPECT_EQ(v.toDouble(), e.value.toDouble());
    }

    // A row exists now: nothing is added or changed.
    module->Ayar_Ds.edit();
    // CRBASEK is changed first, so a second AyarVarsayilan that reset the row would be caught.
    module->Ayar_Ds.setValue(QStringLiteral("CRBASEK"), QStringLiteral("AB"));
    module->Ayar_Ds.post();
    AyarVarsayilan(*module);
    EXPECT_EQ(ayarRows(), 1);
    EXPECT_EQ(committed(QStringLiteral("CRBASEK")).toString(), QStringLiteral("AB"));
    EXPECT_TRUE(fake.messages.empty());
}

TEST(ZeroFill, Table)
{
    // The leading digit of the choice gives the width. Numbers shorter than that are padded with
    // zeros, and longer ones keep their rightmost digits: "7" with 3 gives "007", and "123456"
    // with 5 gives "23456". A choice without a usable leading digit, or with 0, leaves the number
    // unchanged.
    const struct {
        const char* number;
        const char* choice;
        const char* result;
    } cases[] = {
        {"42", "5 Basamağa tamamla", "00042"},
        {"42", "5 Basamağa Tamamla", "00042"}, // the default's spelling
        {"42", "Soluna Sıfır ekleme", "42"},
        {"123456", "5 Basamağa tamamla", "23456"},
        {"12345", "5 Basamağa tamamla", "12345"},
        {"7", "3 Basamağa tamamla", "007"},
        {"42", "9 Basamağa tamamla", "000000042"},
        {"0", "4 Basamağa tamamla", "0000"},
        {"42", "", "42"},
        {"42", "0 Basamak", "42"},
        {"42", "x5", "42"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ZeroFill(QString::fromUtf8(c.number), QString::fromUtf8(c.choice)), QString::fromUtf8(c.result))
            << c.number << " / " << c.choice;
}

TEST_F(SettingsTest, PersonCodeTakesTheGeneratorAndAdvancesTheCounter)
{
    AyarVarsayilan(*module);
    setRow(QStringLiteral("KS"), QStringLiteral("-A"), QStringLiteral("5 Basamağa tamamla"));
    setGenerator(7);

    // With the generator at 7, the code is prefix KS, then 7 filled to "00007", then suffix -A.
    // CRNO is stored as 8 and the generator ends at 8.
    EXPECT_EQ(NextPersonCode(*module), QStringLiteral("KS00007-A"));
    EXPECT_EQ(committed(QStringLiteral("CRNO")).toDouble(), 8.0);
    EXPECT_EQ(generator(), 8);
    EXPECT_EQ(module->Ayar_Ds.state(), Dataset::State::Browse);
    // No transaction is left open after the code is drawn.
    EXPECT_FALSE(module->NewKodu_Tr.active());

    // A null prefix or suffix adds nothing; "Soluna Sıfır ekleme" leaves the number as it is.
    setRow(QString(), QVariant(), QStringLiteral("Soluna Sıfır ekleme"));
    // The number is 8 because the first call left the generator at 8. With no fill and no prefix
    // or suffix, the code is just the number.
    EXPECT_EQ(NextPersonCode(*module), QStringLiteral("8"));
    EXPECT_EQ(committed(QStringLiteral("CRNO")).toDouble(), 9.0);
    EXPECT_TRUE(fake.messages.empty());
}

TEST_F(SettingsTest, CounterSetTo100GivesCode100)
{
    AyarVarsayilan(*module);
    // An empty return means accepted. Both CRNO and the generator become 100, and the next code
    // carries exactly that value.
    ASSERT_EQ(SetCounter(*module, QStringLiteral("100")), QString());
    EXPECT_EQ(committed(QStringLiteral("CRNO")).toDouble(), 100.0);
    EXPECT_EQ(generator(), 100);
    EXPECT_EQ(NextPersonCode(*module), QStringLiteral("KS00100"));
    EXPECT_EQ(committed(QStringLiteral("CRNO")).toDouble(), 101.0);
    EXPECT_TRUE(fake.messages.empty());
}

TEST_F(SettingsTest, CounterBelowOneOrTooLargeIsRefused)
{
    AyarVarsayilan(*module);
    // A baseline of 50 is set, so that every refused value can be seen changing nothing.
    ASSERT_EQ(SetCounter(*module, QStringLiteral("50")), QString());
    const struct {
        const char* text;
        bool tooSmall;
    } cases[] = {
        {"0", true},  {"", true},    {"   ", true},         {"000", true},
        {"-5", true}, {"abc", true}, {"2147483647", false}, {"99999999999999999999999", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const QString refusal = SetCounter(*module, QString::fromLatin1(c.text));
        if (c.tooSmall)
            EXPECT_EQ(refusal, kMinMessage);
        else
            EXPECT_EQ(refusal, QStringLiteral("Maksimum sayı olarak 2147483646 değerini girebilirsiniz..."));
        EXPECT_TRUE(fake.messages.empty()); // the caller shows it
        // After each refusal, the row is still in Browse and CRNO and the generator both remain
        // 50.
        EXPECT_EQ(module->Ayar_Ds.state(), Dataset::State::Browse);
        EXPECT_EQ(committed(QStringLiteral("CRNO")).toDouble(), 50.0);
        EXPECT_EQ(generator(), 50);
    }
    // The largest accepted counter still gives a code.
    fake.messages.clear();
    // The code for 2147483646, filled to 5 digits, keeps the rightmost five, "83646".
    ASSERT_EQ(SetCounter(*module, QStringLiteral("2147483646")), QString());
    EXPECT_EQ(NextPersonCode(*module), QStringLiteral("KS83646"));
}

TEST_F(SettingsTest, DiagramWidthOutsideRangeStopsThePost)
{
    AyarVarsayilan(*module);
    Dataset& ds = module->Ayar_Ds;
    const struct {
        QVariant width;
        bool accepted;
    } cases[] = {{20, false}, {29, false}, {30, true}, {250, true}, {251, false}, {QVariant(), false}, {-40, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width.isNull() ? std::string("null") : c.width.toString().toStdString());
        fake.messages.clear();
        ds.edit();
        ds.setValue(QStringLiteral("SEMA_ES_GENISLIK"), c.width);
        if (c.accepted) {
            ds.post();
            EXPECT_TRUE(fake.messages.empty());
            EXPECT_EQ(committed(QStringLiteral("SEMA_ES_GENISLIK")).toInt(), c.width.toInt());
        } else {
            EXPECT_EQ(refusalOf([&] { ds.post(); }), kRangeMessage);
            EXPECT_TRUE(fake.messages.empty()); // the screen that posted shows it
            // A refused post leaves the row in Edit. The cancel brings it back to the committed
            // values before the next case.
            EXPECT_EQ(ds.state(), Dataset::State::Edit);
            ds.cancel();
        }
    }
    // The last accepted width, 250, is the one that stays committed.
    EXPECT_EQ(committed(QStringLiteral("SEMA_ES_GENISLIK")).toInt(), 250);
}

TEST_F(SettingsTest, RefusedRowBlocksTheCounterUpdateOfAPersonCode)
{
    AyarVarsayilan(*module);
    // A row left out of range by another program: the code is refused with the row's message.
    fb::Transaction tr(module->DB_KUSAK);
    // The update runs in its own transaction outside the dataset, so no width check applies, and
    // refresh() loads the out-of-range row.
    module->DB_KUSAK.executeImmediate(tr, QStringLiteral("UPDATE AYAR SET SEMA_ES_GENISLIK = 10"));
    tr.commit();
    module->Ayar_Ds.refresh();
    EXPECT_EQ(refusalOf([&] { NextPersonCode(*module); }), kRangeMessage);
    EXPECT_EQ(module->Ayar_Ds.state(), Dataset::State::Browse);
    // The refused code leaves the committed CRNO at its default of 1.
    EXPECT_EQ(committed(QStringLiteral("CRNO")).toDouble(), 1.0);
}

TEST_F(SettingsTest, UnreadableGeneratorGivesMinusOneAndNoCode)
{
    AyarVarsayilan(*module);
    // An unknown generator name gives -1 and shows no message.
    EXPECT_EQ(NextGeneratorValue(*module, QStringLiteral("YOK_GEN"), 0), -1);
    // A name carrying extra SQL text also gives -1, and it leaves no code transaction open.
    EXPECT_EQ(NextGeneratorValue(*module, QStringLiteral("KISI_ID, 1) FROM RDB$DATABASE --"), 0), -1);
    EXPECT_FALSE(module->NewKodu_Tr.active());
    EXPECT_TRUE(fake.messages.empty());
    // KISI_GEN starts at 0, so a step of 5 returns 5. A step of 0 then reads 5 without advancing
    // it.
    EXPECT_EQ(NextGeneratorValue(*module, QStringLiteral("KISI_GEN"), 5), 5);
    EXPECT_EQ(NextGeneratorValue(*module, QStringLiteral("KISI_GEN"), 0), 5);

    // A value beyond 32 bits cannot be read as one.
    setGenerator(2147483647);
    EXPECT_EQ(NextGeneratorValue(*module, QStringLiteral("KISI_ID"), 0), 2147483647);
    // A step of 1 would give 2147483648, one past the largest signed 32-bit value, so the call
    // returns -1, and NextPersonCode refuses with a text naming KISI_ID.
    EXPECT_EQ(NextGeneratorValue(*module, QStringLiteral("KISI_ID"), 1), -1);
    EXPECT_TRUE(refusalOf([&] { NextPersonCode(*module); }).contains(QStringLiteral("KISI_ID")));

    // The generator is gone: refused, and CRNO is not touched.
    fake.messages.clear();
    fb::Transaction tr(module->DB_KUSAK);
    module->DB_KUSAK.executeImmediate(tr, QStringLiteral("DROP SEQUENCE KISI_ID"));
    tr.commit();
    EXPECT_EQ(NextGeneratorValue(*module, QStringLiteral("KISI_ID"), 1), -1);
    EXPECT_TRUE(
        refusalOf([&] { NextPersonCode(*module); }).startsWith(QStringLiteral("Kişi kodu otomatik verilemedi")));
    EXPECT_EQ(module->Ayar_Ds.state(), Dataset::State::Browse);
    // Both the in-memory row and the committed row keep CRNO at 1 after the refusal.
    EXPECT_EQ(module->Ayar_Ds.value(QStringLiteral("CRNO")).toDouble(), 1.0);
    EXPECT_EQ(committed(QStringLiteral("CRNO")).toDouble(), 1.0);
}

TEST_F(SettingsTest, TwoWorkstationsNeverShareANumber)
{
    AyarVarsayilan(*module);
    // With no prefix, no suffix and no fill, every code is a bare number, from "1" up to "120".
    setRow(QString(), QVariant(), QStringLiteral("Soluna Sıfır ekleme"));
    auto other = connect();

    // Two workstations, each on its own connection and thread, drawing at the same time.
    constexpr int kEach = 60;
    std::vector<QString> drawn[2];
    std::string failure[2];
    // Each thread counts itself in, then spins until both have arrived, so the two start drawing
    // together.
    std::atomic<int> ready{0};
    auto draw = [&](DataModule& m, int who) {
        ++ready;
        while (ready.load() < 2) {}
        try {
            for (int i = 0; i < kEach; ++i)
                drawn[who].push_back(NextPersonCode(m));
        } catch (const std::exception& e) {
            // Each thread records its own failure. The checks below require both to be empty.
            failure[who] = e.what();
        }
    };
    std::thread first(draw, std::ref(*module), 0);
    std::thread second(draw, std::ref(*other), 1);
    first.join();
    second.join();
    ASSERT_EQ(failure[0], "");
    ASSERT_EQ(failure[1], "");

    // Collecting the codes in a set makes any shared number shrink its size below 2 * kEach.
    QSet<QString> codes;
    for (const auto& list : drawn)
        for (const QString& code : list)
            codes.insert(code);
    // The counter starts equal to the default CRNO of 1, so the codes are 1..2*kEach.
    EXPECT_EQ(codes.size(), 2 * kEach);
    for (int n = 1; n <= 2 * kEach; ++n)
        EXPECT_TRUE(codes.contains(QString::number(n))) << n;
    // The counter started at 1 and took 120 steps, so it ends at 121.
    EXPECT_EQ(generator(), 2 * kEach + 1);
    // The counter in the row ends at the last number drawn, whoever stored last.
    EXPECT_EQ(committed(QStringLiteral("CRNO")).toDouble(), 2.0 * kEach + 1);
    EXPECT_TRUE(fake.messages.empty());
    // Only the fixture's own module is released by TearDown, so the second one is released here.
    release(*other);
}

TEST_F(SettingsTest, CounterDialogAcceptsDigitsOnly)
{
    CounterDialog dialog;
    EXPECT_EQ(dialog.Header->text(), QStringLiteral("Otomatik Numara Servisi"));
    EXPECT_EQ(dialog.BtnUygula->text(), QStringLiteral("Uygula"));
    EXPECT_EQ(dialog.BtnUygula->toolTip(), QStringLiteral("Değişikliği Uygula"));
    EXPECT_EQ(dialog.BtnIptal->text(), QStringLiteral("İptal"));
    EXPECT_EQ(dialog.BtnIptal->toolTip(), QStringLiteral("Değişikliği uygulamadan pencereyi kapat"));
    dialog.show();
    // Only digits are kept from "1a2-3 ,4", which leaves "1234". The Turkish letter, sent as a raw
    // key event with no key code, is refused as well.
    QTest::keyClicks(dialog.counterEdit, QStringLiteral("1a2-3 ,4"));
    QKeyEvent turkish(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QStringLiteral("ş"));
    QCoreApplication::sendEvent(dialog.counterEdit, &turkish);
    EXPECT_EQ(dialog.counterEdit->text(), QStringLiteral("1234"));
    QTest::keyClick(dialog.counterEdit, Qt::Key_Backspace);
    EXPECT_EQ(dialog.counterEdit->text(), QStringLiteral("123"));
    dialog.counterEdit->selectAll();
    // Replacing the selection with "x9" is refused as a whole: the 9 does not get through either,
    // and the text stays "123".
    dialog.counterEdit->insert(QStringLiteral("x9")); // pasted text passes the same test
    EXPECT_EQ(dialog.counterEdit->text(), QStringLiteral("123"));
    QTest::keyClick(dialog.counterEdit, Qt::Key_Return);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_FALSE(dialog.isVisible());
}

// Runs f on the modal counter dialog once it is shown.
void onCounterDialog(std::function<void(CounterDialog&)> f)
{
    // Each callback below ends by clicking a button that closes the dialog, so the modal run
    // returns to the test.
    testenv::onNextModal<CounterDialog>([f](CounterDialog* d) { f(*d); });
}

TEST_F(SettingsTest, SettingsScreenEditsTheRow)
{
    AyarVarsayilan(*module);
    ProgramSettingsDialog form(*module);
    form.show();

    ASSERT_EQ(form.sectionTree->topLevelItemCount(), 3);
    const QStringList nodes = {QStringLiteral("Kişi Kart Ayarları"), QStringLiteral("Yedekleme"),
                               QStringLiteral("Genel Ayarlar")};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(form.sectionTree->topLevelItem(i)->text(0), nodes[i]);
    EXPECT_EQ(form.LabelBaslik->text(), nodes[0]);
    EXPECT_EQ(form.settingsPages->currentIndex(), 0);
    EXPECT_TRUE(form.CROTONO->isChecked());
    EXPECT_EQ(form.CRNO->text(), QStringLiteral("1"));
    // CRNO is read-only on the form and changes only through the counter dialog behind BtnCariKod.
    EXPECT_TRUE(form.CRNO->isReadOnly());
    EXPECT_EQ(form.CRBASSAYI->currentText(), QStringLiteral("5 Basamağa Tamamla"));
    EXPECT_EQ(form.CRBASSAYI->count(), 8);
    EXPECT_EQ(form.CRBASEK->text(), QStringLiteral("KS"));
    EXPECT_EQ(form.BtnCariKod->toolTip(), QStringLiteral("Cari Kodunu değiştir"));
    testenv::saveShot(&form, QStringLiteral("k_prgayar.png"));

    form.sectionTree->setCurrentItem(form.sectionTree->topLevelItem(2));
    EXPECT_EQ(form.LabelBaslik->text(), nodes[2]);
    EXPECT_EQ(form.settingsPages->currentIndex(), 2);
    EXPECT_EQ(form.diagramOptionCheckBoxes[0]->text(),
              QStringLiteral("Alt Kuşak Yatay Ağaç şemasında Çocuk, Annede ve Babada (Her ikisinde de) görünsün"));
    EXPECT_EQ(form.diagramOptionCheckBoxes[3]->text(), QStringLiteral("Üst Kuşak Ağaç şemalarına "));
    EXPECT_EQ(form.diagramOptionCheckBoxes[4]->parentWidget(), form.diagramPicturesGroup);
    EXPECT_EQ(form.diagramPicturesGroup->title(), QStringLiteral("Yatay Ağaç Şemalarına Resim Eklensin"));
    EXPECT_TRUE(form.diagramOptionCheckBoxes[1]->isChecked());
    EXPECT_EQ(form.SEMA_ES_GENISLIK->value(), 120);
    testenv::saveShot(&form, QStringLiteral("k_prgayar_genel.png"));

    // A click puts the row into edit; "Vazgeç" drops the change.
    Dataset& ds = module->Ayar_Ds;
    // The click puts the row into Edit and writes "True" into G1 at once, before anything is
    // saved.
    form.diagramOptionCheckBoxes[0]->click();
    EXPECT_EQ(ds.state(), Dataset::State::Edit);
    EXPECT_EQ(ds.value(QStringLiteral("G1")).toString(), QStringLiteral("True"));
    form.BtnVazgec->click();
    EXPECT_EQ(ds.state(), Dataset::State::Browse);
    EXPECT_FALSE(form.diagramOptionCheckBoxes[0]->isChecked());
    EXPECT_EQ(committed(QStringLiteral("G1")).toString(), QStringLiteral("False"));

    // Closing with a pending change asks; Cancel keeps the screen and the change.
    form.diagramOptionCheckBoxes[0]->click();
    // The queued answer is consumed by the next question the form asks.
    fake.answers = {MbCancel};
    form.BtnKapat->click();
    ASSERT_EQ(fake.messages.size(), 1u);
    EXPECT_EQ(fake.lastText(), QStringLiteral("Kart üzerindeki değişiklikleri kaydetmek ister misiniz?"));
    EXPECT_EQ(fake.messages.back().caption, QStringLiteral("Soru"));
    EXPECT_EQ(fake.messages.back().buttons, MbYes | MbNo | MbCancel);
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(ds.state(), Dataset::State::Edit);

    // An out-of-range width cannot be saved: not with "Kaydet", not by answering Yes on close.
    form.SEMA_ES_GENISLIK->setValue(20);
    fake.messages.clear();
    // "Kaydet" shows the width refusal as a message and leaves the row in Edit.
    form.BtnKaydet->click();
    ASSERT_EQ(fake.messages.size(), 1u);
    EXPECT_EQ(fake.lastText(), kRangeMessage);
    EXPECT_EQ(ds.state(), Dataset::State::Edit);
    fake.answers = {MbYes};
    // Escape asks the question on close. Answering Yes tries the post, which is refused again, so
    // the form stays open.
    QTest::keyClick(&form, Qt::Key_Escape);
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(fake.lastText(), kRangeMessage);
    EXPECT_EQ(committed(QStringLiteral("SEMA_ES_GENISLIK")).toInt(), 120);

    // Yes with a valid row saves and closes.
    form.SEMA_ES_GENISLIK->setValue(200);
    fake.answers = {MbYes};
    // The width is now 200, so answering Yes posts both changes and closes the form.
    QTest::keyClick(&form, Qt::Key_Escape);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(ds.state(), Dataset::State::Browse);
    EXPECT_EQ(committed(QStringLiteral("G1")).toString(), QStringLiteral("True"));
    EXPECT_EQ(committed(QStringLiteral("SEMA_ES_GENISLIK")).toInt(), 200);

    // No drops the change and closes.
    form.show();
    form.CRBASEK->setFocus();
    QTest::keyClicks(form.CRBASEK, QStringLiteral("X"));
    EXPECT_EQ(ds.state(), Dataset::State::Edit);
    fake.answers = {MbNo};
    // Answering No cancels the typed prefix, so the committed CRBASEK stays KS.
    form.close();
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(ds.state(), Dataset::State::Browse);
    EXPECT_EQ(committed(QStringLiteral("CRBASEK")).toString(), QStringLiteral("KS"));

    // Closing without changes asks nothing.
    form.show();
    fake.messages.clear();
    form.BtnKapat->click();
    EXPECT_FALSE(form.isVisible());
    EXPECT_TRUE(fake.messages.empty());
}

TEST_F(SettingsTest, CounterButtonRunsTheCounterDialog)
{
    AyarVarsayilan(*module);
    ProgramSettingsDialog form(*module);
    form.show();

    // The callback is registered before the click, because the click runs the dialog modally and
    // returns only once it closes.
    onCounterDialog([](CounterDialog& d) {
        EXPECT_EQ(d.fieldCaptionLabel->text(), QStringLiteral("Verilmeye Hazır Kişi Kodu"));
        EXPECT_EQ(d.counterEdit->text(), QStringLiteral("1"));
        d.counterEdit->setText(QStringLiteral("250"));
        d.BtnUygula->click();
    });
    form.BtnCariKod->click();
    EXPECT_EQ(form.CRNO->text(), QStringLiteral("250"));
    EXPECT_EQ(committed(QStringLiteral("CRNO")).toDouble(), 250.0);
    EXPECT_EQ(generator(), 250);

    // "İptal" changes nothing; "Uygula" with 0 shows the message and changes nothing.
    onCounterDialog([](CounterDialog& d) {
        d.counterEdit->setText(QStringLiteral("7"));
        d.BtnIptal->click();
    });
    form.BtnCariKod->click();
    onCounterDialog([](CounterDialog& d) {
        d.counterEdit->setText(QStringLiteral("0"));
        d.BtnUygula->click();
    });
    form.BtnCariKod->click();
    // A counter of 0 is refused. Here the screen shows the refusal through the dialog service, and
    // the generator, CRNO and row state are all unchanged.
    EXPECT_EQ(fake.lastText(), kMinMessage);
    EXPECT_EQ(generator(), 250);
    EXPECT_EQ(committed(QStringLiteral("CRNO")).toDouble(), 250.0);
    EXPECT_EQ(module->Ayar_Ds.state(), Dataset::State::Browse);
    form.close();
}

TEST_F(SettingsTest, BackupPageReadsAndWritesAyarIni)
{
    // The values are written and saved before the form opens, so the backup page starts from them.
    IniFile& ini = FSAyar();
    ini.writeString(kAyarSection, QStringLiteral("OTOYEDEK"), QStringLiteral("False"));
    ini.writeString(kAyarSection, QStringLiteral("YEDEKTURU"), QStringLiteral("1"));
    ini.writeString(kAyarSection, QStringLiteral("YEDEKDIZIN"), home.path() + QStringLiteral("Yedek"));
    ASSERT_TRUE(ini.save());

    AyarVarsayilan(*module);
    ProgramSettingsDialog form(*module);
    form.show();
    form.sectionTree->setCurrentItem(form.sectionTree->topLevelItem(1));
    EXPECT_EQ(form.LabelBaslik->text(), QStringLiteral("Yedekleme"));
    EXPECT_FALSE(form.CheckOtoYedek->isChecked());
    EXPECT_EQ(form.ComboYedekTuru->currentIndex(), 1);
    // The backup kind is disabled while automatic backup is off, and the Save and Cancel buttons
    // stay disabled until something changes.
    EXPECT_FALSE(form.ComboYedekTuru->isEnabled());
    EXPECT_EQ(form.EditYedekDizin->text(), home.path() + QStringLiteral("Yedek"));
    EXPECT_FALSE(form.BtnYedekKaydet->isEnabled());
    EXPECT_FALSE(form.BtnYedekIptal->isEnabled());
    testenv::saveShot(&form, QStringLiteral("k_prgayar_yedek.png"));

    form.CheckOtoYedek->click();
    EXPECT_TRUE(form.ComboYedekTuru->isEnabled());
    EXPECT_TRUE(form.BtnYedekKaydet->isEnabled());
    EXPECT_TRUE(form.BtnYedekIptal->isEnabled());
    form.ComboYedekTuru->setCurrentIndex(2);
    form.BtnYedekKaydet->click();
    EXPECT_FALSE(form.BtnYedekKaydet->isEnabled());
    EXPECT_FALSE(form.BtnYedekIptal->isEnabled());
    {
        // A new IniFile reads the file from disk, which confirms that the save reached the file
        // and not just memory.
        IniFile disk(ini.path());
        EXPECT_EQ(disk.readString(kAyarSection, QStringLiteral("OTOYEDEK")), QStringLiteral("True"));
        EXPECT_EQ(disk.readString(kAyarSection, QStringLiteral("YEDEKTURU")), QStringLiteral("2"));
        EXPECT_EQ(disk.readString(kAyarSection, QStringLiteral("YEDEKDIZIN")), home.path() + QStringLiteral("Yedek"));
    }

    // "Değişiklikleri İptal Et" brings back what Ayar.Ini holds.
    QTest::keyClicks(form.EditYedekDizin, QStringLiteral("X"));
    EXPECT_TRUE(form.BtnYedekIptal->isEnabled());
    form.CheckOtoYedek->click();
    EXPECT_FALSE(form.ComboYedekTuru->isEnabled());
    // Cancel restores the last saved values, True and 2, and undoes both the typed X and the
    // unticked box.
    form.BtnYedekIptal->click();
    EXPECT_TRUE(form.CheckOtoYedek->isChecked());
    EXPECT_EQ(form.ComboYedekTuru->currentIndex(), 2);
    EXPECT_EQ(form.EditYedekDizin->text(), home.path() + QStringLiteral("Yedek"));
    EXPECT_FALSE(form.BtnYedekKaydet->isEnabled());
    // The backup page never touches the settings row.
    EXPECT_EQ(module->Ayar_Ds.state(), Dataset::State::Browse);
    form.close();

    // A value that is not a choice counts as daily.
    ini.writeString(kAyarSection, QStringLiteral("YEDEKTURU"), QStringLiteral("haftada bir"));
    ProgramSettingsDialog again(*module);
    again.show();
    // The new dialog shows index 0 for the value that is not a choice.
    EXPECT_EQ(again.ComboYedekTuru->currentIndex(), 0);
    again.close();
}

} // namespace
