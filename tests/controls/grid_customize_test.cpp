// The customising dialog of the data grid: entries, moving, ticking, font and colour through
// the dialog service, the frozen column count, and what "Tamam" and "Vazgeç" leave behind.
#include "controls/GridCustomizeDialog.h"
#include "controls/GridLayout.h"
#include "controls/GridPopupMenu.h"
#include "grid_fixture.h"
#include "ModalDialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QStatusBar>

namespace {

// Answers the font dialog with a scripted font; no font scripted means cancelled.
class GridDialogs : public FakeDialogService {
public:
    // Scripted answers, taken front first, one for each font request.
    std::deque<QFont> chosenFonts;
    bool chooseFont(QWidget*, QFont& font) override
    {
        // With the queue empty the request counts as cancelled, and the caller's font is left as
        // it was.
        if (chosenFonts.empty())
            return false;
        font = chosenFonts.front();
        chosenFonts.pop_front();
        return true;
    }
};

// NOTLAR is hidden and one column is frozen, so the dialog starts from a mix of ticked and
// unticked entries and a non-zero count.
class GridCustomizeTest : public GridFixture {
protected:
    void SetUp() override
    {
        GridFixture::SetUp();
        defineColumns();
        std::vector<GridColumn> cols = grid->columns();
        cols[3].visible = false; // NOTLAR starts hidden
        grid->setColumns(cols);
        grid->setFixedCols(1);
        // The dataset is opened after the columns are set up. CustomizeGrid opens nothing while it
        // is closed, as the Vazgeç test shows.
        ds->open();
    }
    // Renders each entry as "[x] " or "[ ] " plus its text, which is the title, a dash and the
    // field name, e.g. "[x] Adı-AD".
    QStringList entries(const GridCustomizeDialog& dlg) const
    {
        QStringList out;
        for (int i = 0; i < dlg.columnList->count(); ++i) {
            const QListWidgetItem* item = dlg.columnList->item(i);
            out << (item->checkState() == Qt::Checked ? "[x] " : "[ ] ") + item->text();
        }
        return out;
    }
    // The four buttons are enabled together. Each of the other three is checked against BtnYukari,
    // and that shared state is returned.
    static bool buttonsEnabled(const GridCustomizeDialog& dlg)
    {
        const bool on = dlg.BtnYukari->isEnabled();
        EXPECT_EQ(dlg.BtnAsagi->isEnabled(), on);
        EXPECT_EQ(dlg.BtnFont->isEnabled(), on);
        EXPECT_EQ(dlg.BtnRenk->isEnabled(), on);
        return on;
    }
    static void select(GridCustomizeDialog& dlg, int row) { dlg.columnList->setCurrentRow(row); }

    GridDialogs dialogs;
};

TEST_F(GridCustomizeTest, DialogShowsOneTickedEntryPerColumnAndTheCounts)
{
    GridCustomizeDialog dlg(grid, form.get());
    EXPECT_EQ(dlg.windowTitle(), QString::fromUtf8("Tablo Özelleştirme"));
    // There is one entry per column, in grid order, ticked from each column's visible flag. NOTLAR
    // is the one hidden in SetUp.
    EXPECT_EQ(entries(dlg),
              QStringList({"[x] No-ID", QString::fromUtf8("[x] Adı-AD"), QString::fromUtf8("[x] Soyadı-SOYAD"),
                           "[ ] Notlar-NOTLAR", QString::fromUtf8("[x] Doğum Tar.-DOG")}));
    // CheckHepsi starts checked and labelled "Hepsini Kaldır", although NOTLAR is unticked.
    EXPECT_TRUE(dlg.CheckHepsi->isChecked());
    EXPECT_EQ(dlg.CheckHepsi->text(), QString::fromUtf8("Hepsini Kaldır"));
    // SpinSabit starts from the frozen count set in SetUp.
    EXPECT_EQ(dlg.SpinSabit->value(), 1);
    const QLabel* status = dlg.columnCountStatusBar->findChild<QLabel*>();
    ASSERT_TRUE(status);
    EXPECT_EQ(status->text(), QString::fromUtf8("Toplam Sütun Sayısı : 5"));
    bool labelled = false;
    for (const QLabel* l : dlg.findChildren<QLabel*>())
        labelled |= l->text() == QString::fromUtf8("Sabit Sütun Sayısı") && l->buddy() == dlg.SpinSabit;
    EXPECT_TRUE(labelled);

    // The four buttons follow the selection.
    EXPECT_FALSE(buttonsEnabled(dlg));
    select(dlg, 2);
    EXPECT_TRUE(buttonsEnabled(dlg));
    dlg.columnList->clearSelection();
    EXPECT_FALSE(buttonsEnabled(dlg));
    dlg.BtnRenk->click(); // disabled: no colour dialog
    // Clicking the disabled button leaves the colour queue untouched.
    EXPECT_TRUE(dialogs.colors.empty());
}

TEST_F(GridCustomizeTest, MovingSwapsWithTheNeighbourAndStopsAtTheEnds)
{
    // Each case gives the selected row, the direction, the field order expected afterwards and the
    // row that should then be current.
    const struct {
        int row;
        bool up;
        const char* order; // field names after the move
        int selected;
    } cases[] = {
        {0, true, "ID AD SOYAD NOTLAR DOG", 0},  // first entry up: nothing
        {4, false, "ID AD SOYAD NOTLAR DOG", 4}, // last entry down: nothing
        {2, true, "ID SOYAD AD NOTLAR DOG", 1},  {0, false, "AD ID SOYAD NOTLAR DOG", 1},
        {3, false, "ID AD SOYAD DOG NOTLAR", 4},
    };
    // Each case gets a fresh dialog, so moves do not add up. For example, row 2 up swaps SOYAD
    // with AD and follows it to row 1, and row 3 down swaps NOTLAR with DOG and leaves row 4
    // current.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.order);
        GridCustomizeDialog dlg(grid, form.get());
        select(dlg, c.row);
        (c.up ? dlg.BtnYukari : dlg.BtnAsagi)->click();
        QStringList fields;
        // dlg.state() is the dialog's own copy of the columns. The grid is touched only on Tamam,
        // as the last check shows.
        for (const GridColumn& col : dlg.state().columns())
            fields << col.fieldName;
        EXPECT_EQ(fields.join(' '), QString::fromLatin1(c.order));
        EXPECT_EQ(dlg.columnList->currentRow(), c.selected);
        EXPECT_TRUE(buttonsEnabled(dlg)); // the moved entry stays selected
        // Each entry's text must still end in "-" plus the field at its position, so the texts
        // move with the entries.
        for (int i = 0; i < dlg.columnList->count(); ++i)
            EXPECT_TRUE(dlg.columnList->item(i)->text().endsWith('-' + fields[i]));
    }
    EXPECT_EQ(fieldOrder(), QStringList({"ID", "AD", "SOYAD", "NOTLAR", "DOG"})); // never applied
}

TEST_F(GridCustomizeTest, TamamAppliesOrderTicksFontColourAndFrozenCount)
{
    std::vector<GridColumn> cols = grid->columns();
    cols[1].width = 111;
    cols[1].title = "Ad-Soyad"; // a "-" in the title does not confuse the field name
    grid->setColumns(cols);

    RaporGridSakla(grid); // the screen's design, kept when it was shown
    GridCustomizeDialog dlg(grid, form.get());
    // Select AD at row 1 and move it down, giving ID SOYAD AD NOTLAR DOG.
    select(dlg, 1);
    dlg.BtnAsagi->click();                                 // AD after SOYAD
    dlg.columnList->item(3)->setCheckState(Qt::Checked);   // NOTLAR shown
    dlg.columnList->item(0)->setCheckState(Qt::Unchecked); // ID hidden
    QFont big("DejaVu Serif", 14);
    big.setItalic(true);
    // One font and one colour are scripted. DOG (row 4) takes both, and NOTLAR's requests then
    // find the queues empty.
    dialogs.chosenFonts.push_back(big);
    dialogs.colors.push_back(QColor(205, 206, 179));
    select(dlg, 4);
    dlg.BtnFont->click();
    dlg.BtnRenk->click();
    select(dlg, 3);
    dlg.BtnFont->click(); // cancelled
    dlg.BtnRenk->click(); // cancelled
    dlg.SpinSabit->setValue(2);
    dlg.BtnTamam->click();

    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_EQ(fieldOrder(), QStringList({"ID", "SOYAD", "AD", "NOTLAR", "DOG"}));
    EXPECT_FALSE(grid->column(0).visible);
    // The column's visible flag and the view's hidden state must agree after applying.
    EXPECT_TRUE(grid->isColumnHidden(0));
    EXPECT_TRUE(grid->column(3).visible);
    EXPECT_FALSE(grid->isColumnHidden(3));
    const GridColumn& ad = grid->column(2);
    EXPECT_EQ(ad.title, "Ad-Soyad");
    EXPECT_EQ(ad.width, 111);
    // Row 0 of the moved AD column still shows that row's AD value, so the data moves with the
    // column.
    EXPECT_EQ(grid->cellText(0, 2), "Ali");
    EXPECT_EQ(grid->column(4).font.family(), "DejaVu Serif");
    EXPECT_TRUE(grid->column(4).font.italic());
    EXPECT_EQ(grid->column(4).color, tcolor::fromRgb(205, 206, 179));
    // NOTLAR keeps the default colour and font, as both its requests were cancelled.
    EXPECT_EQ(grid->column(3).color, tcolor::clWindow);
    EXPECT_NE(grid->column(3).font.family(), "DejaVu Serif");
    // SpinSabit's value becomes the grid's frozen count.
    EXPECT_EQ(grid->fixedCols(), 2);

    // "Orijinal Tablo Yerleşimini Yükle" undoes it all.
    LoadGridLayout(grid, iniDir() + "F_TestF_o.ini");
    // The file RaporGridSakla wrote before the dialog holds the design, so loading it undoes the
    // order, ticks, colour and frozen count.
    EXPECT_EQ(fieldOrder(), QStringList({"ID", "AD", "SOYAD", "NOTLAR", "DOG"}));
    EXPECT_TRUE(grid->column(0).visible);
    EXPECT_FALSE(grid->column(3).visible);
    EXPECT_EQ(grid->column(4).color, tcolor::clWindow);
    EXPECT_EQ(grid->fixedCols(), 1);
}

TEST_F(GridCustomizeTest, HepsiniKaldirTogglesEveryTickAndAnEmptySelectionIsRefused)
{
    GridCustomizeDialog dlg(grid, form.get());
    // The dialog is shown so that isVisible can tell whether Tamam closed it.
    dlg.show();
    dlg.CheckHepsi->click();
    EXPECT_FALSE(dlg.CheckHepsi->isChecked());
    EXPECT_EQ(dlg.CheckHepsi->text(), QString::fromUtf8("Hepsini İşaretle"));
    for (const QString& e : entries(dlg))
        EXPECT_TRUE(e.startsWith("[ ]")) << e.toStdString();

    // A count of 3 is set before the refused Tamam, to show that it is not applied either.
    dlg.SpinSabit->setValue(3);
    dlg.BtnTamam->click();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, QString::fromUtf8("En az bir tane alan seçmelisiniz"));
    EXPECT_EQ(dialogs.messages[0].caption, "Bilgi");
    EXPECT_EQ(dialogs.messages[0].icon, MsgIcon::Information);
    EXPECT_TRUE(dlg.isVisible()); // stays open
    EXPECT_TRUE(grid->column(0).visible);
    // Neither the ticks nor the spin value reached the grid.
    EXPECT_EQ(grid->fixedCols(), 1);

    // The second click ticks every entry, including NOTLAR, which started unticked.
    dlg.CheckHepsi->click();
    EXPECT_EQ(dlg.CheckHepsi->text(), QString::fromUtf8("Hepsini Kaldır"));
    for (const QString& e : entries(dlg))
        EXPECT_TRUE(e.startsWith("[x]")) << e.toStdString();
    dlg.BtnTamam->click();
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_TRUE(grid->column(3).visible); // the hidden column came back with the rest
    // The 3 set before the refusal is still in the dialog and is applied now.
    EXPECT_EQ(grid->fixedCols(), 3);
}

TEST_F(GridCustomizeTest, VazgecThroughCustomizeGridLeavesTheGridUnchanged)
{
    form->show();
    const std::vector<GridColumn> before = grid->columns();
    bool seen = false;
    // The callback runs when the dialog that CustomizeGrid opens becomes modal. It must end the
    // dialog, or the call would not return.
    testenv::onNextModal<GridCustomizeDialog>([&](GridCustomizeDialog* dlg) {
        seen = true;
        // Centred on the window the grid is on (no main window here).
        EXPECT_LE((dlg->geometry().center() - form->geometry().center()).manhattanLength(), 40);
        // Moves ID down, unticks an entry, picks red, sets 4 frozen columns, then cancels.
        dlg->columnList->setCurrentRow(0);
        dlg->BtnAsagi->click();
        dlg->columnList->item(2)->setCheckState(Qt::Unchecked);
        dialogs.colors.push_back(Qt::red);
        dlg->BtnRenk->click();
        dlg->SpinSabit->setValue(4);
        dlg->BtnVazgec->click();
    });
    CustomizeGrid(grid);
    EXPECT_TRUE(seen);
    // Vazgeç leaves the order, visibility, colours and frozen count as they were.
    EXPECT_EQ(fieldOrder(), QStringList({"ID", "AD", "SOYAD", "NOTLAR", "DOG"}));
    for (size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(grid->column(int(i)).visible, before[i].visible);
        EXPECT_EQ(grid->column(int(i)).color, before[i].color);
    }
    EXPECT_EQ(grid->fixedCols(), 1);

    // Without an open dataset there is nothing to customise.
    ds->close();
    seen = false;
    // A window it opened by mistake is noted and closed, so that the call returns.
    testenv::when([] { return QApplication::activeModalWidget() != nullptr; },
                  [&] {
                      seen = true;
                      QApplication::activeModalWidget()->close();
                  });
    CustomizeGrid(grid);
    // seen stays false: with the dataset closed, no window opened.
    EXPECT_FALSE(seen);
    // A null grid only has to return.
    CustomizeGrid(nullptr);
}

} // namespace
