// The person list statement against a real database: what each criterion finds, the count
// and the gender field.
#include "data/DataModule.h"
#include "data/Dataset.h"
#include "familydb/search/KisiFilterDb.h"
#include "PersonDb.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Each test gets its own FilterQuery object and so its own PersonDb; every person a test adds goes
// through db, and every list it reads goes through names().
class FilterQuery : public ::testing::Test {
protected:
    // Returns the AD of every row in the order the statement yields. It also checks that
    // CountListRows, run over the same statement lines, gives the same number as the rows read.
    // When count is given, that count string is stored there too.
    QStringList names(const KisiFilterCriteria& c, QString* count = nullptr)
    {
        const QStringList lines = BuildListStatement(c);
        Dataset ds(db.module().DB_KUSAK, db.module().TR_KUSAK);
        // The gender field and its calculation callback are set up before open(), which is the
        // same order the gender test below uses to read CNS.
        AddGenderField(ds);
        ds.onCalcFields = [](Dataset& d) { CalcGenderField(d); };
        ds.setSql(JoinStatement(lines));
        ds.open();
        QStringList out;
        for (ds.first(); !ds.eof(); ds.next())
            out << ds.text("AD");
        const QString n = CountListRows(db.module().DB_KUSAK, db.module().TR_KUSAK, lines);
        EXPECT_EQ(n, QString::number(out.size())) << "count differs from the rows";
        if (count)
            *count = n;
        return out;
    }
    // The expected lists in the name tests follow the row order that sortIndex 0 produces, so the
    // sort is fixed here and not left to the default.
    static KisiFilterCriteria byName(const QString& ad)
    {
        KisiFilterCriteria c;
        c.ad = ad;
        c.sortIndex = 0;
        return c;
    }

    PersonDb db;
};

TEST_F(FilterQuery, TurkishCaseRulesOfTheNameCriterion)
{
    for (const char* n : {"İsmail", "ismail", "Irmak", "ırmak", "Ahmet", "Şahin", "Mahir", "Ali Rıza"})
        db.addPerson(QString::fromUtf8(n), "Test", "0");
    // Turkish case folding pairs i with İ and ı with I. So "i" finds the dotted names ("Şahin",
    // "Mahir", "Ali Rıza" through its "i"), but not "Irmak". "ı" and "I" find "Irmak", "ırmak" and
    // "Ali Rıza". A space finds only the two-word name, and an apostrophe in the text finds
    // nothing.
    struct Case {
        const char* criterion;
        QStringList found;
    } cases[] = {
        {"i", {"İsmail", "ismail", "Şahin", "Mahir", "Ali Rıza"}},
        {"İ", {"İsmail", "ismail", "Şahin", "Mahir", "Ali Rıza"}},
        {"ı", {"Irmak", "ırmak", "Ali Rıza"}},
        {"I", {"Irmak", "ırmak", "Ali Rıza"}},
        {"ah", {"Ahmet", "Şahin", "Mahir"}},
        {"şA", {"Şahin"}},
        {" ", {"Ali Rıza"}},
        {"O'", {}},
    };
    for (const Case& tc : cases)
        EXPECT_EQ(names(byName(QString::fromUtf8(tc.criterion))), tc.found) << tc.criterion;
}

TEST_F(FilterQuery, TypedWildcardsAreSoughtAsThemselves)
{
    for (const char* n : {"A_B", "AxB", "Yüzde%50", "Yüzde50", "Ters\\Eğik", "TersEğik"})
        db.addPerson(QString::fromUtf8(n), "Test", "0");
    struct Case {
        const char* criterion;
        QStringList found;
    } cases[] = {
        {"_", {"A_B"}}, {"a_b", {"A_B"}},       {"%", {"Yüzde%50"}},      {"e%5", {"Yüzde%50"}},
        {"x", {"AxB"}}, {"\\", {"Ters\\Eğik"}}, {"s\\e", {"Ters\\Eğik"}}, {"_%", {}},
    };
    for (const Case& tc : cases)
        EXPECT_EQ(names(byName(QString::fromUtf8(tc.criterion))), tc.found) << tc.criterion;
}

TEST_F(FilterQuery, CodeMatchesTheWholeCodeWithoutRegardToCase)
{
    const qint64 a1 = db.addPerson("Bir", "X", "0");
    const qint64 a10 = db.addPerson("On", "X", "0");
    // The codes are written straight into KISI by SQL, keyed by the BLKISIKODU that addPerson
    // returned.
    db.exec(QString("UPDATE KISI SET KISI_KOD='A1' WHERE BLKISIKODU=%1").arg(a1));
    db.exec(QString("UPDATE KISI SET KISI_KOD='A10' WHERE BLKISIKODU=%1").arg(a10));
    KisiFilterCriteria c;
    c.kisiKod = "A1";
    // Matching is on the whole code: "A1" does not find "A10", "A" finds neither, and "a10" still
    // finds "A10" because case is ignored.
    EXPECT_EQ(names(c), QStringList({"Bir"}));
    c.kisiKod = "a10";
    EXPECT_EQ(names(c), QStringList({"On"}));
    c.kisiKod = "A";
    EXPECT_EQ(names(c), QStringList());
}

TEST_F(FilterQuery, KeyBoundsDatesGenderRecorderAndSort)
{
    const qint64 k1 = db.addPerson("Ayşe", "Kaya", "1");
    const qint64 k2 = db.addPerson("Can", "Demir", "0");
    // Ece's parents are Can and Ayşe, and she gets no dates, so no date criterion ever finds her.
    db.addPerson("Ece", "Akın", "1", k2, k1);
    db.exec(QString("UPDATE KISI SET DOG_TAR='1950-03-04', KAY_TAR='2010-01-01', LAKAP='Deli' WHERE BLKISIKODU=%1")
                .arg(k1));
    db.exec(QString("UPDATE KISI SET DOG_TAR='1960-03-04', KAY_TAR='2012-01-01', KAYDEDEN='ali', DUZENLEYEN='veli' "
                    "WHERE BLKISIKODU=%1")
                .arg(k2));

    KisiFilterCriteria c;
    // Both key bounds include the bound itself: From = k2 gives Can and the later Ece, and To = k2
    // gives Ayşe and Can.
    c.blKisiKoduFrom = QString::number(k2);
    EXPECT_EQ(names(c), QStringList({"Can", "Ece"}));
    // Assigning {} clears every criterion before the next check.
    c = {};
    c.blKisiKoduTo = QString::number(k2);
    EXPECT_EQ(names(c), QStringList({"Ayşe", "Can"}));
    c = {};
    c.dogTarFrom = "01.01.1955";
    EXPECT_EQ(names(c), QStringList({"Can"}));
    c = {};
    // Dates are typed as dd.mm.yyyy, and the upper bound includes that day: Ayşe, born on
    // 04.03.1950, is found.
    c.dogTarTo = "04.03.1950";
    EXPECT_EQ(names(c), QStringList({"Ayşe"}));
    c = {};
    c.kayTarFrom = "01.01.2011";
    c.kayTarTo = "31.12.2012";
    EXPECT_EQ(names(c), QStringList({"Can"}));
    c = {};
    c.gender = 1;
    EXPECT_EQ(names(c), QStringList({"Ayşe", "Ece"}));
    c = {};
    c.gender = 0;
    EXPECT_EQ(names(c), QStringList({"Can"}));
    c = {};
    // Ayşe and Ece were never given a KAYDEDEN by SQL, yet they match "Yetkili"; Can's 'ali' keeps
    // him out.
    c.kaydeden = "Yetkili";
    EXPECT_EQ(names(c), QStringList({"Ayşe", "Ece"}));
    c = {};
    c.kaydeden = "ALİ"; // Turkish upper case of "ali"
    c.duzenleyen = "VELİ";
    EXPECT_EQ(names(c), QStringList({"Can"}));
    // "ALI" folds to "alı", not "ali", so it finds no one, while "Ali" does. The DUZENLEYEN
    // criterion "VELİ" stays set through these three checks.
    c.kaydeden = "ALI";
    EXPECT_EQ(names(c), QStringList());
    c.kaydeden = "Ali";
    EXPECT_EQ(names(c), QStringList({"Can"}));
    c = {};
    // The nickname criterion matches inside the value: "el" finds "Deli".
    c.lakap = "el";
    EXPECT_EQ(names(c), QStringList({"Ayşe"}));
    c = {};
    c.sortIndex = 3; // surname
    c.sortDescending = true;
    EXPECT_EQ(names(c), QStringList({"Ayşe", "Can", "Ece"})); // Kaya, Demir, Akın
    // sortIndex 2 ascending yields the same order as the descending surname sort.
    c.sortIndex = 2;
    c.sortDescending = false;
    EXPECT_EQ(names(c), QStringList({"Ayşe", "Can", "Ece"}));
}

TEST_F(FilterQuery, ParentsNamesAndGenderField)
{
    const qint64 anne = db.addPerson("Ayşe", "Kaya", "1");
    const qint64 baba = db.addPerson("Can", "Demir", "0");
    db.addPerson("Ece", "Demir", "x", baba, anne);
    // Can's gender is set to NULL directly, so the calculated field sees a null.
    db.exec("UPDATE KISI SET CINSIYET=NULL WHERE AD='Can'");
    Dataset ds(db.module().DB_KUSAK, db.module().TR_KUSAK);
    AddGenderField(ds);
    ds.onCalcFields = [](Dataset& d) { CalcGenderField(d); };
    ds.setSql(JoinStatement(BuildListStatement(KisiFilterCriteria{})));
    ds.open();
    ASSERT_TRUE(ds.locate("AD", "Ece"));
    EXPECT_EQ(ds.text("ANNE_AD"), "Ayşe Kaya");
    EXPECT_EQ(ds.text("BABA_AD"), "Can Demir");
    // A gender of "x" and a NULL gender both show "Bayan"; of the values used here, only '0' gives
    // "Bay".
    EXPECT_EQ(ds.text("CNS"), "Bayan");
    ASSERT_TRUE(ds.locate("AD", "Can"));
    EXPECT_EQ(ds.text("CNS"), "Bayan"); // null gender
    // Can has no mother in this data, so the joined mother name is NULL, not an empty string.
    EXPECT_TRUE(ds.isNull("ANNE_AD"));
    // The dataset is closed and opened again so that the rows, and with them CNS, are read after
    // the update.
    ds.close();
    db.exec("UPDATE KISI SET CINSIYET='0' WHERE AD='Can'");
    ds.open();
    ASSERT_TRUE(ds.locate("AD", "Can"));
    EXPECT_EQ(ds.text("CNS"), "Bay");
}

TEST_F(FilterQuery, BadCriteriaAreRejectedByTheServer)
{
    db.addPerson("Ali", "Kaya", "0");
    db.exec("UPDATE KISI SET DOG_TAR='1950-01-01', KAY_TAR='2000-01-01'"); // a null date never converts the literal
    // One listing with empty criteria runs, with its count check, before the failing counts.
    names(KisiFilterCriteria{});
    // Each lambda sets one malformed criterion: a non-numeric key, a date that does not exist, and
    // a date with blanks. The statement is still built, and the count fails on the server with
    // fb::Error.
    for (auto set : std::initializer_list<std::function<void(KisiFilterCriteria&)>>{
             [](auto& c) { c.blKisiKoduFrom = "abc"; },
             [](auto& c) { c.dogTarFrom = "31.02.2000"; },
             [](auto& c) { c.kayTarTo = "01.  .    "; },
         }) {
        KisiFilterCriteria c;
        set(c);
        EXPECT_THROW(CountListRows(db.module().DB_KUSAK, db.module().TR_KUSAK, BuildListStatement(c)), fb::Error);
    }
    // The connection is still usable afterwards, and still closes cleanly (a sorted sub-select
    // in the failed count used to bring the engine down when the connection was closed).
    for (int sort = 0; sort < 6; ++sort) {
        KisiFilterCriteria c;
        c.sortIndex = sort;
        QString n;
        names(c, &n);
        EXPECT_EQ(n, "1");
    }
    // Closing the connection after the failed statements is itself part of the test.
    db.module().closeConnection();
    EXPECT_FALSE(db.module().connected());
}

} // namespace
