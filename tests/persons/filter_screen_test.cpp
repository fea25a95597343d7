// The shared list screen through the person list: controls, show steps, filtering, keys,
// clearing, the sort choice and opening another screen for one person.
#include "controls/GridLayout.h"
#include "controls/GridPopupMenu.h"
#include "controls/DataGrid.h"
#include "controls/ButtonEdit.h"
#include "controls/FlatButton.h"
#include "data/LoginState.h"
#include "lists/PersonListScreen.h"
#include "persons/PersonFlags.h"
#include "core/AppPaths.h"
#include "core/SilentAbort.h"
#include "ModalDialogs.h"
#include "PersonDb.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>

#include <gtest/gtest.h>

namespace {

class FilterScreen : public ::testing::Test {
protected:
    // OpenForPerson stays false so showing a screen does not fill its list. Ece is added with the
    // keys of the other two persons.
    void SetUp() override
    {
        OpenForPerson = false;
        kaya = db.addPerson("Ayşe", "Kaya", "1");
        demir = db.addPerson("Can", "Demir", "0");
        ece = db.addPerson("Ece", "Demir", "1", demir, kaya);
        // Can's nickname is written straight into KISI. A nickname criterion of "el" then matches
        // him and no one else.
        db.exec(QString("UPDATE KISI SET LAKAP='Deli' WHERE BLKISIKODU=%1").arg(demir));
    }

    // A shown screen; the show steps have run.
    std::unique_ptr<PersonListScreen> shown()
    {
        // The returned screen has already run its show steps, such as preparing the sort file and
        // the grid layout.
        auto s = std::make_unique<PersonListScreen>();
        s->show();
        return s;
    }
    // Returns nothing while the list is closed. Otherwise it walks the rows from first to end and
    // collects AD. It then moves back to the row that was current before, so a later check of the
    // current row is not disturbed. A negative recNo means there was no current row, and nothing
    // is restored.
    static QStringList listNames(ListScreen& s)
    {
        QStringList out;
        if (!s.QLIST.active())
            return out;
        const int keep = s.QLIST.recNo();
        for (s.QLIST.first(); !s.QLIST.eof(); s.QLIST.next())
            out << s.QLIST.text("AD");
        if (keep >= 0)
            s.QLIST.moveTo(keep);
        return out;
    }
    // Finds an action by object name and returns null when there is none. The callers assert on
    // that.
    static QAction* action(QWidget& w, const char* name) { return w.findChild<QAction*>(name); }

    PersonDb db;
    FakeDialogService dialogs;
    // The keys returned by addPerson, used later for BLKISIKODU lookups and key-range checks.
    qint64 kaya = 0, demir = 0, ece = 0;
};

TEST_F(FilterScreen, ControlsCarryTheirNamesAndTexts)
{
    PersonListScreen s;
    EXPECT_EQ(s.objectName(), "F_KisiF");
    EXPECT_EQ(s.windowTitle(), "Kişi Kartı Listesi");
    EXPECT_EQ(s.LabelBaslik->text(), "Kişi Kart Listesi");
    auto* pages = s.findChild<QTabWidget*>("PageControl1");
    ASSERT_TRUE(pages);
    ASSERT_EQ(pages->count(), 4);
    const char* tabs[][2] = {
        {"TabSheet1", "Filtreleme"}, {"TabSheet2", "Aralıklar"}, {"TabSheet3", "Sıralama"}, {"TabSheet4", "Yetkili"}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(pages->widget(i)->objectName(), tabs[i][0]);
        EXPECT_EQ(pages->tabText(i), QString::fromUtf8(tabs[i][1]));
    }
    // QLIST is checked by its own object name, because findChild may not reach it.
    for (const char* name :
         {"Panel4",        "Panel5",          "Edit6",       "Edit7",       "Edit4",      "EditLAKAP",
          "Edit1",         "Edit2",           "Edit5",       "Edit9",       "Edit8",      "ComboBox1",
          "RxDateEdit1",   "RxDateEdit2",     "RxDateEdit3", "RxDateEdit4", "RG1",        "CH1",
          "ComboKAYDEDEN", "ComboDUZENLEYEN", "ZyBtnEdit1",  "ZYRXDBGrid1", "StatusBar1", "QLIST"})
        EXPECT_TRUE(s.findChild<QObject*>(name) || s.QLIST.objectName() == name) << name;
    // This screen names its name edit "Edit6". The screen built later with nameEditName "EditAdi"
    // shows that this name comes from the options.
    EXPECT_FALSE(s.findChild<QObject*>("EditAdi"));
    EXPECT_TRUE(s.findChild<ButtonEdit*>("ZyBtnEdit1"));

    // Labels of the criteria.
    QStringList labels;
    for (QLabel* l : s.findChildren<QLabel*>())
        labels << l->text();
    for (const char* t : {"Adı", "Soyadı", "Aile (Sülale)", "Lakap", "Bl.Kişi Kodu", "ile", "Kişi Kodu", "Özel Kodu-1",
                          "Özel Kodu-2", "Doğum Yeri", "Cinsiyeti", "Tarihinden", "Tarihine", "Kaydeden", "Düzenleyen"})
        EXPECT_TRUE(labels.contains(QString::fromUtf8(t))) << t;
    QStringList groups;
    for (QGroupBox* g : s.findChildren<QGroupBox*>())
        groups << g->title();
    EXPECT_TRUE(groups.contains("Kayıt Tarihi"));
    EXPECT_TRUE(groups.contains("Doğum Tarihi"));

    auto* gender = s.findChild<QComboBox*>("ComboBox1");
    EXPECT_EQ(gender->count(), 2);
    EXPECT_EQ(gender->itemText(0), "Bay");
    EXPECT_EQ(gender->itemText(1), "Bayan");
    // No gender is chosen at first (index -1), which is the "no gender criterion" state.
    EXPECT_EQ(gender->currentIndex(), -1);
    EXPECT_EQ(s.sortIndex(), 0);
    EXPECT_EQ(s.sortButtonGroup->button(5)->text(), "Baba Kodu");
    EXPECT_EQ(s.reverseSortCheckBox->text(), "Sıralamayı Ters Çevir");
    EXPECT_EQ(s.ComboKAYDEDEN->lineEdit()->maxLength(), 15);
    EXPECT_TRUE(s.ComboDUZENLEYEN->isEditable());
    // An empty date edit shows the blank mask. After setDate the text is day, month and four-digit
    // year, so 1 Feb 2003 shows as "01.02.2003".
    EXPECT_EQ(s.recordDateFromEdit->Text(), "  .  .    ");
    s.recordDateFromEdit->setDate(QDate(2003, 2, 1));
    EXPECT_EQ(s.recordDateFromEdit->Text(), "01.02.2003");

    const char* buttons[][3] = {{"ZyWinButton4", "Filtrele", "Filtrele (F2)"},
                                {"ZyWinButton5", "Hepsi", "Kayıtları Göster (F3)"},
                                {"ZyWinButton6", "", "Temizle (Alt+T)"}};
    for (const auto& b : buttons) {
        auto* w = s.findChild<FlatButton*>(b[0]);
        ASSERT_TRUE(w) << b[0];
        EXPECT_EQ(w->Caption(), QString::fromUtf8(b[1]));
        EXPECT_EQ(w->toolTip(), QString::fromUtf8(b[2]));
    }

    // The shortcuts are looked up by action object name.
    const std::pair<const char*, QKeySequence> keys[] = {
        {"Filter", QKeySequence(Qt::Key_F2)},         {"Hepsi", QKeySequence(Qt::Key_F3)},
        {"Temiz", QKeySequence(Qt::ALT | Qt::Key_T)}, {"Kartac", QKeySequence(Qt::Key_F8)},
        {"Yazdir", QKeySequence(Qt::Key_F4)},         {"Kapat", QKeySequence(Qt::Key_Escape)},
        {"kartbul", QKeySequence(Qt::Key_F5)}};
    for (const auto& [name, key] : keys) {
        QAction* a = action(s, name);
        ASSERT_TRUE(a) << name;
        EXPECT_EQ(a->shortcut(), key) << name;
    }

    QStringList tools;
    for (QAction* a : s.commandToolBar->actions())
        tools << a->text();
    EXPECT_EQ(tools,
              QStringList({"Kişi Kartını Aç", "Yazdır", "Özelleştir", "Alt Kuşak", "Üst Kuşak", "Eşten İn.Alt Kuş.",
                           "Kzn.Kuşağı", "2.Der.Akr.", "GEDCOM'a Ver", "Aile Sitesi", "Kapat"}));
    QStringList hints;
    // Entries 3 to 7 of the tool bar are the five tools from "Alt Kuşak" to "2.Der.Akr.".
    for (QAction* a : s.commandToolBar->actions().mid(3, 5))
        hints << a->toolTip();
    EXPECT_EQ(hints, QStringList({"Alt Kuşak Soyağacı", "Üst Kuşak Soyağacı", "Eşten İnen Alt Kuşak", "Kuzen Kuşağı",
                                  "2.Derece Akraba Listesi"}));
    // Status panel 0 holds the caption and panel 1 holds the row count. The count stays empty
    // until a list is built.
    EXPECT_EQ(s.statusText(0), " Listelenen Kayıt Sayısı");
    EXPECT_EQ(s.statusText(1), "");
}

TEST_F(FilterScreen, GridColumnsAndTitles)
{
    PersonListScreen s;
    const DataGrid* g = s.listGrid;
    // There are 42 columns with "Grubu". The screen without it has one fewer.
    ASSERT_EQ(g->columnCount(), 42);
    const char* expected[][2] = {{"AD", "Adı"},
                                 {"SOYAD", "Soyadı"},
                                 {"ANNE_AD", "Anne"},
                                 {"BABA_AD", "Baba"},
                                 {"AILE_AD", "Aile Adı (Sülale)"},
                                 {"CNS", "Cinsiyeti"},
                                 {"GURUP", "Grubu"},
                                 {"DOG_YER", "Doğum Yeri"},
                                 {"ILCE", "İlçe"},
                                 {"IS_ILCE", "İş İlçe"},
                                 {"BLKISIKODU", "Bl.Kişi Kodu"},
                                 {"KISI_KOD", "Kişi Kodu"},
                                 {"DUZENLEYEN", "Düzenleyen"}};
    for (const auto& [field, title] : expected) {
        // ColumnIndexByField returns -1 for a field the grid does not have.
        const int i = ColumnIndexByField(g, field);
        ASSERT_GE(i, 0) << field;
        EXPECT_EQ(g->column(i).title, QString::fromUtf8(title)) << field;
        EXPECT_TRUE(g->column(i).titleFont.bold());
    }
    EXPECT_EQ(ColumnIndexByField(g, "GURUP"), ColumnIndexByField(g, "CNS") + 1);
    EXPECT_EQ(g->column(41).fieldName, "DUZENLEYEN");
    // The first two columns share one title colour and the third has another.
    EXPECT_EQ(g->column(0).titleColor, TColor(205 | (206 << 8) | (179 << 16)));
    EXPECT_EQ(g->column(1).titleColor, g->column(0).titleColor);
    EXPECT_NE(g->column(2).titleColor, g->column(0).titleColor);

    // A screen without "Grubu".
    ListScreenOptions o;
    o.formName = "F_Akr_1F";
    o.nameEditName = "EditAdi";
    o.gurupColumn = false;
    ListScreen other(o);
    EXPECT_EQ(other.listGrid->columnCount(), 41);
    EXPECT_EQ(ColumnIndexByField(other.listGrid, "GURUP"), -1);
    EXPECT_TRUE(other.findChild<QLineEdit*>("EditAdi"));
    EXPECT_FALSE(other.findChild<QLineEdit*>("Edit6"));
    // Without a print handler F4 does nothing; the print command itself still answers.
    other.YazdirAction->trigger();
    EXPECT_TRUE(dialogs.messages.empty());
    other.PrintList();
    EXPECT_EQ(dialogs.lastText(), "Liste boş !");
}

TEST_F(FilterScreen, DefaultColumnWidthsShowWholeDatesAndTitles)
{
    // Only Can gets dates, so each of the three date columns has at least one filled cell to
    // measure.
    db.exec(
        QString("UPDATE KISI SET DOG_TAR='1988-08-28', OL_TAR='2008-08-28', KAY_TAR='2000-12-30' WHERE BLKISIKODU=%1")
            .arg(demir));
    auto s = shown();
    s->resize(1200, 700);
    s->Filter();
    ASSERT_EQ(s->QLIST.recordCount(), 3);
    DataGrid* g = s->listGrid;
    QHeaderView* header = g->horizontalHeader();
    int dates = 0;
    for (int i = 0; i < g->columnCount(); ++i) {
        const GridColumn& c = g->column(i);
        // Columns hidden by the layout are skipped, because their width is not shown.
        if (g->isColumnHidden(i))
            continue;
        SCOPED_TRACE(c.fieldName.toStdString());
        // The title in its bold font, as the header measures it.
        EXPECT_GT(g->columnWidth(i), QFontMetrics(c.titleFont).horizontalAdvance(c.title));
        // Each width must also be at least the header's own size hint for that section.
        EXPECT_GE(g->columnWidth(i), header->sectionSizeHint(i));
        if (!c.fieldName.endsWith("_TAR"))
            continue;
        ++dates;
        // "00.00.0000" stands for the widest date text in the cell font.
        EXPECT_GT(g->columnWidth(i), QFontMetrics(c.font).horizontalAdvance("00.00.0000"));
        // Every date of the list, as the cells measure it.
        EXPECT_GE(g->columnWidth(i), static_cast<QAbstractItemView*>(g)->sizeHintForColumn(i));
    }
    // Exactly three visible columns end in "_TAR". Each of them was checked against both date
    // widths.
    EXPECT_EQ(dates, 3);
}

TEST_F(FilterScreen, ShownScreenShowsNoListUntilTheFirstFilter)
{
    auto s = shown();
    EXPECT_FALSE(s->QLIST.active());
    EXPECT_EQ(s->statusText(1), "");
    EXPECT_EQ(s->filterTabs->currentWidget(), s->filterPage);
    // Showing the screen creates the sort file with no records in it.
    EXPECT_TRUE(QFile::exists(IniDir() + "Siralama.Ini")); // created empty
    EXPECT_EQ(QFile(IniDir() + "Siralama.Ini").size(), 0);
    EXPECT_TRUE(QFile::exists(IniDir() + "F_KisiF_o.agr")); // design layout kept
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(FilterScreen, RecorderBoxesAndColumnsByLoginKind)
{
    db.exec("INSERT INTO PERSONEL (BLPERKODU, USERNAME) VALUES (1, 'zeki')");
    db.exec("INSERT INTO PERSONEL (BLPERKODU, USERNAME) VALUES (2, 'ayse')");
    // A saved user layout that shows both recorder columns.
    {
        auto s = std::make_unique<PersonListScreen>();
        SaveGridLayout(s->listGrid, IniDir() + "F_KisiF.ini");
    }
    for (bool server : {true, false}) {
        // The login mode is switched for each pass and set back to server mode at the end, so
        // later tests start from that mode.
        Login().serverMode = server;
        auto s = shown();
        // Tab 3, "Yetkili", is shown only in server mode.
        EXPECT_EQ(s->filterTabs->isTabVisible(3), server);
        const DataGrid* g = s->listGrid;
        if (server) {
            QStringList items;
            for (int i = 0; i < s->ComboKAYDEDEN->count(); ++i)
                items << s->ComboKAYDEDEN->itemText(i);
            // The blank entry and "Yetkili" come first, then the user names in ascending order,
            // although "zeki" was inserted first.
            EXPECT_EQ(items, QStringList({" ", "Yetkili", "ayse", "zeki"}));
            EXPECT_EQ(s->ComboDUZENLEYEN->count(), 4);
            EXPECT_EQ(s->ComboKAYDEDEN->currentText(), " ");
            EXPECT_GE(ColumnIndexByField(g, "KAYDEDEN"), 0);
            EXPECT_GE(ColumnIndexByField(g, "DUZENLEYEN"), 0);
        } else {
            EXPECT_EQ(ColumnIndexByField(g, "KAYDEDEN"), -1);
            EXPECT_EQ(ColumnIndexByField(g, "DUZENLEYEN"), -1);
            // Outside server mode, the recorder columns remain but lose their field names and stay
            // hidden. Exactly two such columns are expected.
            int hidden = 0;
            for (int i = 0; i < g->columnCount(); ++i)
                if (g->column(i).fieldName.isEmpty()) {
                    EXPECT_FALSE(g->column(i).visible);
                    ++hidden;
                }
            EXPECT_EQ(hidden, 2);
            // Reloading the user's layout cannot bring them back.
            LoadGridLayout(s->listGrid, IniDir() + "F_KisiF.ini");
            for (int i = 0; i < g->columnCount(); ++i) {
                if (g->column(i).fieldName.isEmpty()) {
                    EXPECT_FALSE(g->column(i).visible);
                }
            }
            // The recorder criteria stay at their blank entry and add nothing.
            s->Filter();
            EXPECT_EQ(s->statusText(1), "3");
        }
    }
    Login().serverMode = true;
}

TEST_F(FilterScreen, FilterCountsAndListsByEveryTrigger)
{
    auto s = shown();
    // The button.
    s->NameEdit->setText("e");
    // "e" matches Ayşe and Ece but not Can. The first row becomes current, as recNo 0 shows.
    s->filterButton->click();
    EXPECT_EQ(listNames(*s), QStringList({"Ayşe", "Ece"}));
    EXPECT_EQ(s->statusText(1), "2");
    EXPECT_EQ(s->QLIST.recNo(), 0);
    // Enter in a criterion control, including the gender box and a recorder box.
    s->surnameEdit->setText("demir");
    QTest::keyClick(s->surnameEdit, Qt::Key_Return);
    EXPECT_EQ(listNames(*s), QStringList({"Ece"}));
    s->NameEdit->clear();
    // Index 0, "Bay", matches only Can, whose stored gender is "0". Enter in the combo box filters
    // just like Enter in an edit.
    s->genderCombo->setCurrentIndex(0);
    QTest::keyClick(s->genderCombo, Qt::Key_Enter);
    EXPECT_EQ(listNames(*s), QStringList({"Can"}));
    EXPECT_EQ(s->statusText(1), "1");
    s->genderCombo->setCurrentIndex(-1);
    s->surnameEdit->clear();
    // With the recorder box set to "Yetkili", all three rows are listed.
    s->ComboKAYDEDEN->setEditText("Yetkili");
    QTest::keyClick(s->ComboKAYDEDEN->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(s->statusText(1), "3");
    // F2 through the action.
    s->ComboKAYDEDEN->setEditText(" ");
    s->EditLAKAP->setText("el");
    action(*s, "Filter")->trigger();
    EXPECT_EQ(listNames(*s), QStringList({"Can"}));
    // Hepsi: everybody again, the nickname criterion cleared.
    action(*s, "Hepsi")->trigger();
    EXPECT_EQ(listNames(*s), QStringList({"Ayşe", "Can", "Ece"}));
    EXPECT_EQ(s->statusText(1), "3");
    EXPECT_EQ(s->EditLAKAP->text(), "");
    // The current row's stored gender code is listed as text in CNS.
    EXPECT_EQ(s->QLIST.text("CNS"), "Bayan");
    // An empty recorder text becomes the blank entry before building.
    s->ComboKAYDEDEN->setEditText("");
    s->Filter();
    EXPECT_EQ(s->ComboKAYDEDEN->currentText(), " ");
    EXPECT_EQ(s->statusText(1), "3");
    // The statement holds the criterion as typed, quotes doubled.
    s->NameEdit->setText("O'N");
    s->Filter();
    EXPECT_TRUE(s->statement().contains("AND UPPER(K.AD) LIKE UPPER('%O''N%' COLLATE PXW_TURK)"));
    EXPECT_EQ(s->statusText(1), "0");
    EXPECT_TRUE(s->QLIST.isEmpty());
}

TEST_F(FilterScreen, CountEqualsRowsForManyCriteria)
{
    // This adds 40 persons, Kişi0 to Kişi39, for 43 in all. Every i divisible by 3 is an "İnce",
    // the rest are "Işık", and odd i get gender "0". For example, i = 3 gives Kişi3, İnce, "0".
    for (int i = 0; i < 40; ++i)
        db.addPerson(QString("Kişi%1").arg(i), i % 3 ? "Işık" : "İnce", i % 2 ? "0" : "1");
    auto s = shown();
    const std::function<void(ListScreen&)> setups[] = {
        [](ListScreen&) {},
        [](ListScreen& x) { x.NameEdit->setText("1"); },
        [](ListScreen& x) { x.surnameEdit->setText("ı"); },
        [](ListScreen& x) {
            x.surnameEdit->setText("i");
            x.genderCombo->setCurrentIndex(1);
        },
        [](ListScreen& x) {
            x.keyFromEdit->setText("10");
            x.keyToEdit->setText("30");
        },
        [](ListScreen& x) {
            x.keyFromEdit->setText("10");
            x.setSortIndex(3);
            x.reverseSortCheckBox->setChecked(true);
        },
    };
    // Clear runs before each setup so that no criterion carries over. The status count must equal
    // the rows QLIST really holds, whatever the criteria or sort.
    for (const auto& setup : setups) {
        s->Clear();
        setup(*s);
        s->Filter();
        EXPECT_EQ(s->statusText(1), QString::number(s->QLIST.recordCount()));
    }
}

TEST_F(FilterScreen, ClearResetsEveryCriterion)
{
    auto s = shown();
    // Every edit criterion is given text, so a Clear that missed one would change the statement.
    for (QLineEdit* e : {s->keyFromEdit, s->keyToEdit, static_cast<QLineEdit*>(s->personCodeEdit), s->familyNameEdit,
                         s->firstSpecialCodeEdit, s->NameEdit, s->surnameEdit, s->birthPlaceEdit,
                         s->secondSpecialCodeEdit, s->EditLAKAP})
        e->setText("x");
    s->genderCombo->setCurrentIndex(1);
    for (DateEdit* e : {s->recordDateFromEdit, s->recordDateToEdit, s->birthDateToEdit, s->birthDateFromEdit})
        e->setDate(QDate(2000, 1, 2));
    s->setSortIndex(4);
    s->reverseSortCheckBox->setChecked(true);
    s->ComboKAYDEDEN->setEditText("Yetkili");
    s->ComboDUZENLEYEN->setEditText("ayse");
    // The sort page is selected so that the return to the filter page can be seen.
    s->filterTabs->setCurrentWidget(s->sortPage);

    action(*s, "Temiz")->trigger();
    // A default-constructed criteria object stands for the cleared state. Equal statements mean
    // Clear left nothing behind.
    KisiFilterCriteria defaults;
    const KisiFilterCriteria c = s->criteria();
    EXPECT_EQ(BuildListStatement(c), BuildListStatement(defaults));
    EXPECT_EQ(c.kaydeden, " ");
    EXPECT_EQ(c.duzenleyen, " ");
    EXPECT_EQ(c.gender, -1);
    EXPECT_EQ(c.sortIndex, 0);
    EXPECT_FALSE(c.sortDescending);
    EXPECT_EQ(s->birthDateToEdit->Text(), kEmptyDateText);
    EXPECT_EQ(s->filterTabs->currentWidget(), s->filterPage);
    // The button does the same.
    s->familyNameEdit->setText("y");
    s->clearButton->click();
    EXPECT_EQ(s->familyNameEdit->text(), "");
}

TEST_F(FilterScreen, SavedSortChoiceWinsOverTheClearedState)
{
    // Records written by SortRecord go into the sort file before the screen is shown, so the show
    // steps read them.
    QFile f(IniDir() + "Siralama.Ini");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(SortRecord("F_Akr_1F", 2, false));
    f.write(SortRecord("f_kisif", 4, false)); // case counts
    f.write(SortRecord("F_KisiF", 3, true));
    // Only the exact name "F_KisiF" matches, and the first matching record is used. This gives
    // sort index 3, reversed.
    f.write(SortRecord("F_KisiF", 1, false)); // the first match wins
    f.close();
    auto s = shown();
    EXPECT_EQ(s->sortIndex(), 3);
    EXPECT_TRUE(s->reverseSortCheckBox->isChecked());
    s->Filter();
    // Sort index 3 orders by surname. Reversed, Kaya comes before the two Demirs.
    EXPECT_EQ(s->statement().last(), "ORDER BY K.SOYAD DESC");
    const QStringList names = listNames(*s);
    ASSERT_EQ(names.size(), 3);
    EXPECT_EQ(names[0], "Ayşe"); // Kaya before the two Demirs
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(FilterScreen, DamagedSortFileKeepsTheDesignSortWithAMessage)
{
    QFile f(IniDir() + "Siralama.Ini");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The 47 bytes written here match no sort record. The size check below relies on that exact
    // length.
    f.write(QByteArray("\xff garbage that is no sort record at all, none", 47));
    f.close();
    auto s = shown();
    // The design sort of index 0, ascending, stays in force, and exactly one message names the
    // file.
    EXPECT_EQ(s->sortIndex(), 0);
    EXPECT_FALSE(s->reverseSortCheckBox->isChecked());
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_TRUE(dialogs.lastText().contains("Siralama.Ini"));
    EXPECT_TRUE(dialogs.messages[0].caption.endsWith(" - Bilgi"));
    EXPECT_EQ(QFile(IniDir() + "Siralama.Ini").size(), 47); // nothing lost
}

TEST_F(FilterScreen, DamagedSortRecordIsPassedOverForALaterOne)
{
    QFile f(IniDir() + "Siralama.Ini");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Index 77 is outside the sort items, so this record is passed over. The next matching record,
    // index 3 reversed, is used.
    f.write(SortRecord("F_KisiF", 77, false)); // no such sort item
    f.write(SortRecord("F_KisiF", 3, true));
    f.close();
    auto s = shown();
    EXPECT_EQ(s->sortIndex(), 3);
    EXPECT_TRUE(s->reverseSortCheckBox->isChecked());
    // The single message names both the file and the bad record.
    ASSERT_EQ(dialogs.messages.size(), 1u); // told once
    EXPECT_TRUE(dialogs.lastText().contains("Siralama.Ini"));
    EXPECT_TRUE(dialogs.lastText().contains("1. kayıt"));
}

TEST_F(FilterScreen, EmptyListMessagesAndBadDates)
{
    auto s = shown();
    // Before any filter, opening a card reports that the list has no records, and printing reports
    // an empty list.
    action(*s, "Kartac")->trigger(); // no list yet
    EXPECT_EQ(dialogs.lastText(), "Listede Kayıt Yok !");
    action(*s, "Yazdir")->trigger();
    EXPECT_EQ(dialogs.lastText(), "Liste boş !");
    s->NameEdit->setText("yokböyle");
    // The name matches nobody, so the three commands below run against an empty list and each
    // posts its own message, in call order.
    s->Filter();
    dialogs.messages.clear();
    s->ToolYazdir->trigger();
    s->OpenScreenForPerson(PersonScreen::SecondDegree);
    s->OpenCard();
    ASSERT_EQ(dialogs.messages.size(), 3u);
    EXPECT_EQ(dialogs.messages[0].text, "Liste boş !");
    EXPECT_EQ(dialogs.messages[1].text, "Listede Kayıt Yok !");
    EXPECT_EQ(dialogs.messages[2].text, "Listede Kayıt Yok !");
    for (const MessageRequest& m : dialogs.messages)
        EXPECT_TRUE(m.caption.endsWith(" - Bilgi"));

    // A date the edit cannot hold is refused before the server sees it; the list stays as it was.
    s->NameEdit->clear();
    // An unfiltered list of three rows is built first. The failed filters below must then leave it
    // as it was.
    s->Filter();
    dialogs.messages.clear();
    // 31 February does not exist, so the filter shows the message and aborts silently. An
    // unfinished text such as "01.0" is refused the same way.
    s->birthDateFromEdit->setText("31.02.2000");
    EXPECT_THROW(s->Filter(), SilentAbort);
    EXPECT_EQ(dialogs.lastText(), "Geçersiz tarih : 31.02.2000");
    s->birthDateFromEdit->setText("01.0");
    EXPECT_THROW(s->Filter(), SilentAbort);
    EXPECT_EQ(s->statusText(1), "3");
    EXPECT_TRUE(s->QLIST.active());
    // A key bound the server cannot convert: the error propagates, the list is closed.
    s->birthDateFromEdit->clear();
    // The server cannot convert "abc" as a key. Its error reaches the caller and the list is left
    // closed. A later filter with the key cleared lists all three again.
    s->keyFromEdit->setText("abc");
    EXPECT_THROW(s->Filter(), fb::Error);
    EXPECT_FALSE(s->QLIST.active());
    s->keyFromEdit->clear();
    s->Filter();
    EXPECT_EQ(s->statusText(1), "3");
}

// A later screen that the person list opens for one person.
class TargetScreen : public ListScreen {
public:
    explicit TargetScreen(QWidget* parent) : ListScreen(options(), parent) {}
    static ListScreenOptions options()
    {
        ListScreenOptions o;
        o.formName = "F_Akr_2F";
        o.gurupColumn = false;
        return o;
    }
    QStringList seen;
    bool flagDuringShow = false;
    int openedCalls = 0;

protected:
    // This hook records the number of calls and whether OpenForPerson was set during the call, and
    // collects the names in its list.
    void openedForPerson() override
    {
        ++openedCalls;
        flagDuringShow = OpenForPerson;
        for (QLIST.first(); !QLIST.eof(); QLIST.next())
            seen << QLIST.text("AD");
    }
};

TEST_F(FilterScreen, OpensAnotherScreenForTheCurrentPerson)
{
    auto s = shown();
    s->Filter();
    // Can's row is made current, so the target must be opened for his key.
    ASSERT_TRUE(s->QLIST.locate("BLKISIKODU", double(demir)));

    // Not registered yet: nothing opens.
    s->OpenScreenForPerson(PersonScreen::SecondDegree);
    EXPECT_FALSE(OpenForPerson);
    EXPECT_TRUE(dialogs.messages.empty());

    TargetScreen* opened = nullptr;
    QStringList keys, seen;
    bool flag = false;
    // The factory creates the target with the person list as its parent and keeps a pointer to it
    // for the modal callback.
    RegisterListScreen(PersonScreen::SecondDegree, [&](QWidget* parent) {
        opened = new TargetScreen(parent);
        return opened;
    });
    // This callback runs once the target is shown modally. It copies what the target holds, then
    // closes it so the modal run returns.
    testenv::onNextModal<QDialog>([&](QDialog* shown) {
        ASSERT_TRUE(opened);
        EXPECT_EQ(shown, opened);
        keys << opened->keyFromEdit->text() << opened->keyToEdit->text();
        seen = opened->seen;
        flag = opened->flagDuringShow;
        opened->KapatAction->trigger();
    });
    // The tool action's name is "BtnT" followed by the target's form name.
    s->commandToolBar->findChild<QAction*>("BtnTF_Akr_2F")->trigger();
    // Both ends of the target's key range are Can's key, so its list holds only him.
    EXPECT_EQ(keys, QStringList({QString::number(demir), QString::number(demir)}));
    EXPECT_EQ(seen, QStringList({"Can"}));
    EXPECT_TRUE(flag);           // set while the target used it
    EXPECT_FALSE(OpenForPerson); // cleared afterwards
    // Passing null removes the registration.
    RegisterListScreen(PersonScreen::SecondDegree, nullptr);

    // Opened from the menu (no flag): no list.
    TargetScreen plain(nullptr);
    plain.show();
    EXPECT_FALSE(plain.QLIST.active());
    EXPECT_EQ(plain.openedCalls, 0);
}

TEST_F(FilterScreen, CustomiseOpensTheGridMenuOnTheGrid)
{
    auto s = shown();
    auto* menu = qobject_cast<GridPopupMenu*>(s->listGrid->popupMenu());
    ASSERT_TRUE(menu);
    EXPECT_FALSE(menu->isVisible());
    s->ToolOzellestir->trigger();
    EXPECT_TRUE(menu->isVisible());
    // The menu is opened for the grid itself and closed again so no popup is left open.
    EXPECT_EQ(menu->popupComponent(), s->listGrid);
    menu->close();
}

TEST_F(FilterScreen, ScreenRunsModallyAndClosesWithEsc)
{
    PersonListScreen s;
    bool wasModal = false;
    // The callback runs inside exec's modal run. It filters by name and then closes the screen,
    // which lets exec return.
    testenv::onNextModal<PersonListScreen>([&](PersonListScreen*) {
        wasModal = QApplication::activeModalWidget() == &s;
        s.NameEdit->setText("can");
        s.FilterAction->trigger();
        s.KapatAction->trigger();
    });
    s.exec();
    EXPECT_TRUE(wasModal);
    // Only Can matches "can", and after closing, the count stays on the hidden screen.
    EXPECT_EQ(s.statusText(1), "1");
    EXPECT_FALSE(s.isVisible());
}

} // namespace
