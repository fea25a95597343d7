// The data grid as a view: following the dataset both ways, columns, frozen columns, cell
// parameters, the full-screen view and the context menu with its painted margin.
#include "controls/GridPopupMenu.h"
#include "controls/DataGrid.h"
#include "data/DataModule.h"
#include "core/IniFile.h"
#include "shell/MainWindow.h"
#include "shell/ErrorHandler.h"
#include "grid_fixture.h"
#include "ModalDialogs.h"

#include <QApplication>
#include <QDialog>
#include <QHeaderView>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

namespace {

// Counts the pixels in area whose HSL lightness is below 80. The loops also stop at the image's
// width and height, so a header section that reaches past the grabbed image adds nothing. The last
// test uses it to tell whether the row indicator painted anything in a given row.
int ctlDarkPixels(const QImage& img, const QRect& area)
{
    int n = 0;
    for (int y = area.top(); y <= area.bottom() && y < img.height(); ++y)
        for (int x = area.left(); x <= area.right() && x < img.width(); ++x)
            if (QColor(img.pixel(x, y)).lightness() < 80)
                ++n;
    return n;
}

class GridViewTest : public GridFixture {
protected:
    // Gives the centre of a cell in viewport coordinates, which is what the QTest mouse calls on
    // grid->viewport() and the QContextMenuEvent positions expect. visualRect only has a real size
    // once the view is laid out, so callers show the form and wait for it to be exposed first.
    QPoint cellCenter(int row, int column) { return grid->visualRect(grid->model()->index(row, column)).center(); }
};

TEST_F(GridViewTest, ColumnsDefaultToTheVisibleFieldsOfTheDataset)
{
    // With no columns defined, opening the dataset builds one column per visible field. Here that
    // is six, with DOG shown as a dd.MM.yyyy date and the numeric TUTAR right-aligned.
    ds->open();
    EXPECT_TRUE(grid->autoColumns());
    EXPECT_EQ(fieldOrder(), QStringList({"ID", "AD", "SOYAD", "NOTLAR", "DOG", "TUTAR"}));
    EXPECT_EQ(grid->model()->rowCount(), 4);
    EXPECT_EQ(grid->model()->data(grid->model()->index(0, 1)).toString(), "Ali");
    EXPECT_EQ(grid->model()->data(grid->model()->index(0, 4)).toString(), "01.03.1950");
    EXPECT_EQ(grid->columnAlignment(5), Qt::AlignRight);
    EXPECT_EQ(grid->columnAlignment(1), Qt::AlignLeft);

    // A screen's own columns replace them and survive a reopen.
    grid->setColumns({});
    defineColumns();
    // The reopen must keep the five columns the screen defined rather than rebuild the six from
    // the fields, so TUTAR stays absent.
    ds->close();
    ds->open();
    EXPECT_EQ(fieldOrder(), QStringList({"ID", "AD", "SOYAD", "NOTLAR", "DOG"}));
    EXPECT_EQ(grid->model()->headerData(1, Qt::Horizontal).toString(), QString::fromUtf8("Adı"));
}

TEST_F(GridViewTest, ViewAndDatasetKeepTheSameCurrentRow)
{
    defineColumns();
    ds->open();
    form->show();
    // Clicks and visualRect need a laid-out, exposed view, so the form is shown and waited for
    // before any mouse input.
    ASSERT_TRUE(testenv::waitExposed(form.get()));
    EXPECT_EQ(grid->currentIndex().row(), 0);

    // Row numbers match recNo one to one, both counting from zero: clicking row 2 makes recNo 2,
    // and Down moves it to 3.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cellCenter(2, 1));
    EXPECT_EQ(ds->recNo(), 2);
    EXPECT_EQ(ds->value("AD").toString(), "<b>&");
    QTest::keyClick(grid, Qt::Key_Down);
    EXPECT_EQ(ds->recNo(), 3);

    // This is the other direction: first(), locate() and last() on the dataset move the grid's
    // current index, and the located row is also selected.
    ds->first();
    EXPECT_EQ(grid->currentIndex().row(), 0);
    ASSERT_TRUE(ds->locate("SOYAD", QString::fromUtf8("Şahin")));
    EXPECT_EQ(grid->currentIndex().row(), 2);
    EXPECT_TRUE(grid->selectionModel()->isRowSelected(2, QModelIndex()));
    ds->last();
    EXPECT_EQ(grid->currentIndex().row(), 3);
}

TEST_F(GridViewTest, CtrlEndAndCtrlHomeReachTheRowsNotFetchedYet)
{
    {
        // The scope ends the transaction once it commits, before the dataset opens. IDs 5 to 1000
        // add 996 rows to the fixture's four, giving exactly 1000.
        fb::Transaction more(db);
        db.executeImmediate(more, "EXECUTE BLOCK AS DECLARE I INTEGER = 5; BEGIN WHILE (I <= 1000) DO BEGIN "
                                  "INSERT INTO P (ID, AD) VALUES (:I, 'Kişi ' || :I); I = I + 1; END END");
        more.commit();
    }
    defineColumns();
    ds->open();
    form->show();
    ASSERT_TRUE(testenv::waitExposed(form.get()));
    ASSERT_LT(grid->model()->rowCount(), 1000); // fetched as the view needs them

    // Ctrl+End has to fetch every remaining row. The last of 1000 zero-based rows is 999, and the
    // view must scroll it into sight.
    QTest::keyClick(grid, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(ds->recNo(), 999);
    EXPECT_EQ(grid->model()->rowCount(), 1000);
    EXPECT_EQ(grid->currentIndex().row(), 999);
    EXPECT_TRUE(grid->viewport()->rect().intersects(grid->visualRect(grid->currentIndex())));
    EXPECT_EQ(grid->currentText(1), QString::fromUtf8("Kişi 1000"));

    QTest::keyClick(grid, Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(ds->recNo(), 0);
    EXPECT_EQ(grid->currentIndex().row(), 0);
    // Without Ctrl the keys move within the row.
    QTest::keyClick(grid, Qt::Key_End);
    EXPECT_EQ(ds->recNo(), 0);
    // Plain End moves to column 4, the last of the five defined columns, and leaves the record
    // alone.
    EXPECT_EQ(grid->currentIndex().column(), 4);
}

TEST_F(GridViewTest, ColumnIndexByFieldMatchesExactly)
{
    defineColumns();
    // A second column bound to AD checks that the lookup returns the first match, index 1.
    grid->addColumn("AD", "Adı 2"); // a second column on the same field
    const struct {
        const char* field;
        int index;
    } cases[] = {{"ID", 0}, {"AD", 1}, {"DOG", 4}, {"ad", -1}, {"AD ", -1}, {"YOK", -1}, {"", -1}};
    for (const auto& c : cases)
        EXPECT_EQ(ColumnIndexByField(grid, QString::fromLatin1(c.field)), c.index) << c.field;
    EXPECT_EQ(ColumnIndexByField(nullptr, "AD"), -1);

    // The list screens hide and unbind a column: its cells go blank and no layout names it.
    ds->open();
    // column() returns a copy, so the change only takes effect through setColumn. Afterwards SOYAD
    // has no column, and its cells read empty.
    GridColumn c = grid->column(2);
    c.visible = false;
    c.fieldName.clear();
    grid->setColumn(2, c);
    EXPECT_EQ(ColumnIndexByField(grid, "SOYAD"), -1);
    EXPECT_TRUE(grid->cellText(0, 2).isEmpty());
    EXPECT_TRUE(grid->isColumnHidden(2));
}

TEST_F(GridViewTest, FrozenColumnsStayAtTheLeftWhileTheRestScrolls)
{
    defineColumns();
    // Five columns of 200 px need 1000 px, which is more than the 500 px form, so the grid has to
    // scroll horizontally.
    std::vector<GridColumn> cols = grid->columns();
    for (GridColumn& c : cols)
        c.width = 200;
    grid->setColumns(cols);
    ds->open();
    form->resize(500, 250);
    form->show();
    ASSERT_TRUE(testenv::waitExposed(form.get()));
    // The frozen columns are set after the form is shown, and processEvents lets the overlay view
    // lay itself out before it is measured.
    grid->setFixedCols(2);
    QApplication::processEvents();

    QTableView* frozen = grid->frozenView();
    ASSERT_NE(frozen, nullptr);
    EXPECT_TRUE(frozen->isVisible());
    // Two frozen columns of 200 px make the overlay 400 px wide. It shows columns 0 and 1 and
    // hides the others.
    EXPECT_EQ(frozen->width(), 400);
    EXPECT_FALSE(frozen->isColumnHidden(1));
    EXPECT_TRUE(frozen->isColumnHidden(2));

    // Moving to the last column scrolls the others under the frozen part, not the frozen ones away.
    grid->setCurrentIndex(grid->model()->index(1, 4));
    QApplication::processEvents();
    EXPECT_GT(grid->horizontalScrollBar()->value(), 0);
    // After scrolling, the overlay still starts just right of the row header and frame.
    EXPECT_EQ(frozen->geometry().left(), grid->verticalHeader()->width() + grid->frameWidth());
    // Column 4 starting at or past x 400 (one pixel of slack) means it has scrolled into the part
    // not covered by the overlay.
    EXPECT_GE(grid->visualRect(grid->model()->index(1, 4)).left(), 400 - 1);
    EXPECT_EQ(ds->recNo(), 1);

    // A double-click on a frozen cell reaches the grid's users as a double-click on the grid.
    QSignalSpy doubleClicks(grid, &QAbstractItemView::doubleClicked);
    // The double-click goes to the frozen view's own viewport, at row 2 column 0. The grid must
    // re-emit it as its own doubleClicked and move the dataset to that row.
    const QRect cell = frozen->visualRect(frozen->model()->index(2, 0));
    QTest::mouseDClick(frozen->viewport(), Qt::LeftButton, {}, cell.center());
    ASSERT_EQ(doubleClicks.size(), 1);
    EXPECT_EQ(doubleClicks.at(0).at(0).toModelIndex().row(), 2);
    EXPECT_EQ(ds->recNo(), 2); // the person opened is the one clicked

    grid->setFixedCols(0);
    EXPECT_FALSE(frozen->isVisible());
}

TEST_F(GridViewTest, CellParametersAndTitleClicks)
{
    defineColumns();
    ds->open();
    QStringList asked;
    // The callback gets the field name and row, plus font and colours it may change. Only row 1 of
    // AD gets a red background and a bold font.
    grid->onGetCellParams = [&](DataGrid&, const QString& field, int row, QFont& font, QColor& bg, QColor&, bool) {
        asked << field;
        if (row == 1 && field == "AD") {
            bg = QColor(255, 0, 0);
            font.setBold(true);
        }
    };
    QList<int> clicked;
    grid->onTitleBtnClick = [&](DataGrid&, int column, const QString&) { clicked << column; };
    form->show();
    ASSERT_TRUE(testenv::waitExposed(form.get()));
    // With the selection cleared, no highlight colour is painted over the cell whose background is
    // checked.
    grid->selectionModel()->clear();
    const QImage img = grid->viewport()->grab().toImage();
    EXPECT_TRUE(asked.contains("AD"));
    const QRect cell = grid->visualRect(grid->model()->index(1, 1));
    // The pixel is taken 3 px in from the cell's right edge, away from the left-aligned text.
    EXPECT_EQ(QColor(img.pixel(cell.right() - 3, cell.center().y())), QColor(255, 0, 0));

    // This point is 10 px into title section 1. The click is ignored while title buttons are off,
    // and after setTitleButtons(true) it reports column 1.
    const QPoint title(grid->horizontalHeader()->sectionViewportPosition(1) + 10, 5);
    QTest::mouseClick(grid->horizontalHeader()->viewport(), Qt::LeftButton, {}, title);
    EXPECT_TRUE(clicked.isEmpty());
    grid->setTitleButtons(true);
    QTest::mouseClick(grid->horizontalHeader()->viewport(), Qt::LeftButton, {}, title);
    EXPECT_EQ(clicked, QList<int>({1}));
}

TEST_F(GridViewTest, FullScreenShowsACopyOfTheGridAndClosesOnEscape)
{
    defineColumns();
    ds->open();
    // One frozen column, so the copy can be checked to carry fixedCols over.
    grid->setFixedCols(1);
    int cellCalls = 0;
    grid->onGetCellParams = [&](DataGrid&, const QString&, int, QFont&, QColor&, QColor&, bool) { ++cellCalls; };
    form->show();
    ASSERT_TRUE(testenv::waitExposed(form.get()));

    bool seen = false;
    QPointer<QDialog> view;
    // ShowGridFullScreen does not return until its dialog closes. The checks on the copy therefore
    // run in this callback, and Escape ends the dialog.
    testenv::onNextModal<QDialog>([&](QDialog* shown) {
        view = shown;
        seen = true;
        EXPECT_TRUE(view->windowFlags() & Qt::FramelessWindowHint);
        // The frameless dialog covers the whole geometry of the screen the grid is on.
        EXPECT_EQ(view->geometry(), grid->screen()->geometry());
        auto* full = view->findChild<DataGrid*>();
        ASSERT_TRUE(full);
        EXPECT_EQ(full->dataset(), ds.get());
        EXPECT_EQ(full->columnCount(), grid->columnCount());
        EXPECT_EQ(full->column(1).title, QString::fromUtf8("Adı"));
        EXPECT_TRUE(full->titleButtons());
        EXPECT_EQ(full->fixedCols(), 1);
        EXPECT_GE(full->geometry().width(), view->width() - 2);
        // Moving in the copy moves the dataset, and so the grid under it.
        full->setCurrentIndex(full->model()->index(3, 1));
        EXPECT_EQ(ds->recNo(), 3);
        full->grab();
        EXPECT_GT(cellCalls, 0);
        QTest::keyClick(full, Qt::Key_Escape);
    });
    ShowGridFullScreen(grid);
    EXPECT_TRUE(seen);
    // A null QPointer shows the dialog was deleted by the time ShowGridFullScreen returned.
    EXPECT_TRUE(view.isNull()); // freed
    EXPECT_EQ(grid->currentIndex().row(), 3);

    ds->close();
    // With the dataset closed, no dialog is opened.
    ShowGridFullScreen(grid); // nothing to show: returns at once
}

TEST_F(GridViewTest, PopupGridItemsActOnTheGridItWasOpenedOn)
{
    defineColumns();
    ds->open();
    GridPopupMenu popup;
    grid->setPopupMenu(&popup);
    QStringList texts;
    // Separators are recorded as "-" so that the exact order of items and separators can be
    // compared.
    for (QAction* a : popup.actions())
        texts << (a->isSeparator() ? QStringLiteral("-") : a->text());
    EXPECT_EQ(texts, QStringList({QString::fromUtf8("Tablo Yerleşimini Kaydet"),
                                  QString::fromUtf8("Kayıtlı Tablo Yerleşimini Yükle"), "-",
                                  QString::fromUtf8("Orijinal Tablo Yerleşimini Yükle"), "-", "Excel'e Aktar",
                                  "HTML'ye Aktar", "-", QString::fromUtf8("Özelleştir"), "Tam Ekran"}));
    for (QAction* a : popup.actions())
        EXPECT_FALSE(a->isCheckable());

    // A right click opens it for this grid.
    form->show();
    ASSERT_TRUE(testenv::waitExposed(form.get()));
    // A synthetic right-click at cell (0, 0) carries both local and global positions. Handling it
    // must pop up the menu and record this grid as the menu's component.
    QContextMenuEvent e(QContextMenuEvent::Mouse, cellCenter(0, 0), grid->viewport()->mapToGlobal(cellCenter(0, 0)));
    QApplication::sendEvent(grid->viewport(), &e);
    EXPECT_TRUE(popup.isVisible());
    EXPECT_EQ(popup.popupComponent(), grid);
    popup.hide();

    // Save, hide a column, "Orijinal" brings the design back, "Kayıtlı" the saved layout.
    const QString dir = iniDir();
    // The current column layout is recorded as the original before any change, which gives
    // "Orijinal" something to restore.
    RaporGridSakla(grid);
    grid->moveColumn(0, 4);
    popup.saveLayoutAction->trigger();
    // The saved layout goes to F_TestF.agr in the ini directory, with one section per field. ID,
    // moved to the end, has INDEX 4.
    EXPECT_EQ(IniFile(dir + "F_TestF.agr").readInt("ID", "INDEX", -1), 4);
    grid->setColumnVisible(0, false);
    popup.loadOriginalLayoutAction->trigger();
    EXPECT_EQ(fieldOrder(), QStringList({"ID", "AD", "SOYAD", "NOTLAR", "DOG"}));
    EXPECT_TRUE(grid->column(1).visible);
    popup.loadSavedLayoutAction->trigger();
    // The saved layout brings back the order in which ID was last.
    EXPECT_EQ(fieldOrder(), QStringList({"AD", "SOYAD", "NOTLAR", "DOG", "ID"}));

    // On any other control the items do nothing.
    QWidget other;
    // Once the component is a plain QWidget, the action leaves the grid as it is, so ID stays
    // first after moveColumn(4, 0).
    popup.setPopupComponent(&other);
    grid->moveColumn(4, 0);
    popup.loadSavedLayoutAction->trigger();
    EXPECT_EQ(fieldOrder().first(), "ID");
}

TEST_F(GridViewTest, MainWindowOwnsTheGridMenuAndKeepsTheScreensLayouts)
{
    FakeDialogService dialogs;
    DataModule dm;
    MainWindow w;
    // The main window creates the shared popup as its own child under the name PopupGrid.
    ASSERT_TRUE(w.PopupGrid);
    EXPECT_EQ(w.PopupGrid->parent(), &w);
    EXPECT_EQ(w.PopupGrid->objectName(), "PopupGrid");

    defineColumns();
    writeAll(iniDir() + "F_TestF.agr", "[DOG]\nINDEX=0\nVISIBLE=0\n");
    w.RaporGridSakla(grid); // as a list screen does when shown, before its first list
    // The design layout is written to F_TestF_o.agr first, while DOG is still at index 4. The
    // saved file is then applied, which puts DOG first and hides it.
    EXPECT_EQ(IniFile(iniDir() + "F_TestF_o.agr").readInt("DOG", "INDEX", -1), 4);
    EXPECT_EQ(fieldOrder(), QStringList({"DOG", "ID", "AD", "SOYAD", "NOTLAR"}));
    EXPECT_FALSE(grid->column(0).visible);

    // The shared menu acts on the grid it was last opened on.
    ds->open();
    grid->setPopupMenu(w.PopupGrid);
    form->show();
    ASSERT_TRUE(testenv::waitExposed(form.get()));
    const QPoint at = cellCenter(0, 1);
    QContextMenuEvent e(QContextMenuEvent::Mouse, at, grid->viewport()->mapToGlobal(at));
    QApplication::sendEvent(grid->viewport(), &e);
    EXPECT_EQ(w.PopupGrid->popupComponent(), grid);
    w.PopupGrid->hide();
    // Loading the original through the shared menu puts DOG back at index 4 and makes it visible.
    w.PopupGrid->loadOriginalLayoutAction->trigger();
    EXPECT_EQ(fieldOrder(), QStringList({"ID", "AD", "SOYAD", "NOTLAR", "DOG"}));
    EXPECT_TRUE(grid->column(4).visible);
    ErrorHandler::install(nullptr);
}

TEST(GridPopupMargin, BlueGradientWithTheProductTextWrittenUpwards)
{
    GridPopupMenu popup;
    EXPECT_EQ(GridPopupMenu::marginText(), "Tavrion s1.02.08");
    // adjustSize lays out the items, so actionGeometry is valid before it is measured.
    popup.adjustSize();
    // Items start to the right of the margin and are as tall as the 32-pixel pictures.
    for (QAction* a : popup.actions()) {
        // Every item begins right of the margin, and every item that is not a separator is at
        // least 32 px tall.
        EXPECT_GE(popup.actionGeometry(a).left(), GridPopupMenu::kMarginWidth);
        if (!a->isSeparator()) {
            EXPECT_GE(popup.actionGeometry(a).height(), 32);
        }
    }
    const QImage img = popup.grab().toImage();
    const int h = img.height();
    // More than 150 px of height leaves room for the upward text.
    ASSERT_GT(h, 150);
    // The samples are taken at x 1, near the top and the bottom. Pure blue at the top and a dark
    // blue between 50 and 80 at the bottom make a vertical gradient.
    const QColor top = img.pixelColor(1, 1), bottom = img.pixelColor(1, h - 2);
    EXPECT_EQ(top.red(), 0);
    EXPECT_EQ(top.green(), 0);
    EXPECT_GT(top.blue(), 240);
    EXPECT_LT(bottom.blue(), 80);
    EXPECT_GT(bottom.blue(), 50);
    // White text inside the margin, only above the 20 pixels at the bottom, and none outside it.
    auto whiteRows = [&](int x0, int x1) {
        int first = -1, last = -1;
        for (int y = 0; y < h; ++y)
            for (int x = x0; x < x1; ++x)
                if (QColor(img.pixel(x, y)).blue() > 200 && QColor(img.pixel(x, y)).red() > 200) {
                    if (first < 0)
                        first = y;
                    last = y;
                }
        return std::pair(first, last);
    };
    const auto [first, last] = whiteRows(2, GridPopupMenu::kMarginWidth - 2);
    ASSERT_GE(first, 0);
    // The last white row lies between h - 24 and h - 18, so the text ends near the bottom and
    // leaves about 20 px free.
    EXPECT_LE(last, h - 18);
    EXPECT_GE(last, h - 24);
    EXPECT_GT(last - first, 100); // the text runs up the margin, not across it
    EXPECT_GT(first, 2);          // and all of it fits
    testenv::saveShot(&popup, "grid_popup.png");
}

TEST_F(GridViewTest, GrabOfAGridWithRows)
{
    defineColumns();
    std::vector<GridColumn> cols = grid->columns();
    // Each column gets a different attribute: a background colour, a bold title with its own
    // colour, and a red font.
    cols[0].color = tcolor::fromRgb(205, 206, 179);
    cols[1].titleFont.setBold(true);
    cols[1].titleColor = tcolor::fromRgb(205, 206, 179);
    cols[2].fontColor = tcolor::clRed;
    grid->setColumns(cols);
    ds->open();
    form->resize(620, 200);
    form->show();
    ASSERT_TRUE(testenv::waitExposed(form.get()));
    // Moving the dataset to row 2 moves the row indicator there before the grab.
    ds->moveTo(2);
    const QImage img = form->grab().toImage();
    ASSERT_TRUE(testenv::saveShot(img, "grid.png"));
    const QRect c = grid->visualRect(grid->model()->index(0, 0));
    // The grab is of the whole form, so the point 2 px inside cell (0, 0) is mapped from the
    // viewport into form coordinates.
    const QPoint p = grid->viewport()->mapTo(form.get(), QPoint(c.left() + 2, c.center().y()));
    EXPECT_EQ(img.pixelColor(p), QColor(205, 206, 179));

    // The indicator marks the current row only.
    QHeaderView* rows = grid->verticalHeader();
    const QImage ind = rows->viewport()->grab().toImage();
    // Counts the dark pixels inside one row's header section. More than 5 in row 2 and none in
    // rows 0 and 3 means only the current row is marked.
    auto dark = [&](int row) {
        const int y0 = rows->sectionViewportPosition(row);
        return ctlDarkPixels(ind, QRect(0, y0, ind.width(), rows->sectionSize(row)));
    };
    EXPECT_GT(dark(2), 5);
    EXPECT_EQ(dark(0), 0);
    EXPECT_EQ(dark(3), 0);
}

} // namespace
