// The list screens' operations: filtering, clearing, the sort choice, the card, the search and
// the screens opened for one person, and the steps when the screen is first shown.
#include "lists/ListScreen.h"

#include "controls/GridPopupMenu.h"
#include "controls/DataGrid.h"
#include "controls/ButtonEdit.h"
#include "data/DataModule.h"
#include "data/DatasetRoutines.h"
#include "data/LoginState.h"
#include "familydb/search/KisiFilterDb.h"
#include "core/SqlText.h"
#include "persons/PersonSearchDialog.h"
#include "persons/PersonCard.h"
#include "persons/PersonFlags.h"
#include "ui/MainWindowAccess.h"
#include "ui/FormAyar.h"
#include "ui/UiRoutines.h"
#include "core/Messages.h"
#include "core/SilentAbort.h"

#include <QAction>
#include <QSplitter>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QSpinBox>
#include <QTabWidget>

#include <memory>

// ---------------------------------------------------------------- registry

namespace {

// The registry is a function-local static built on first use, so a registration made at program
// start finds the map ready.
QHash<PersonScreen, ListScreenFactory>& factories()
{
    static QHash<PersonScreen, ListScreenFactory> map;
    return map;
}

// True only for a key press of Return or keypad Enter; eventFilter uses it to route Enter by the
// widget it lands on.
bool isEnter(QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

} // namespace

void RegisterListScreen(PersonScreen screen, ListScreenFactory factory)
{
    // A second registration for the same screen replaces the first, as QHash::insert does.
    factories().insert(screen, std::move(factory));
}

// An unregistered screen gives an empty std::function, which OpenScreenForPerson checks before
// calling.
ListScreenFactory ListScreenFactoryFor(PersonScreen screen) { return factories().value(screen); }

// ---------------------------------------------------------------- criteria

int ListScreen::sortIndex() const { return sortButtonGroup->checkedId(); }

void ListScreen::setSortIndex(int index)
{
    // An index with no button, such as -1, unchecks every button instead.
    if (QAbstractButton* b = sortButtonGroup->button(index)) {
        b->setChecked(true);
        return;
    }
    // Exclusivity is switched off while unchecking, because an exclusive group does not let its
    // checked button be unchecked.
    sortButtonGroup->setExclusive(false);
    for (QAbstractButton* b : sortButtonGroup->buttons())
        b->setChecked(false);
    sortButtonGroup->setExclusive(true);
}

KisiFilterCriteria ListScreen::criteria() const
{
    // Gathers every filter field into the criteria; the date edits go in by their text and the
    // gender by combo index, -1 when none is chosen.
    KisiFilterCriteria c;
    c.blKisiKoduFrom = keyFromEdit->text();
    c.blKisiKoduTo = keyToEdit->text();
    c.kisiKod = personCodeEdit->text();
    c.aileAd = familyNameEdit->text();
    c.lakap = EditLAKAP->text();
    c.ozelKod1 = firstSpecialCodeEdit->text();
    c.ozelKod2 = secondSpecialCodeEdit->text();
    c.ad = NameEdit->text();
    c.soyad = surnameEdit->text();
    c.dogYer = birthPlaceEdit->text();
    c.gender = genderCombo->currentIndex();
    c.kayTarFrom = recordDateFromEdit->Text();
    c.kayTarTo = recordDateToEdit->Text();
    c.dogTarFrom = birthDateFromEdit->Text();
    c.dogTarTo = birthDateToEdit->Text();
    c.kaydeden = ComboKAYDEDEN->currentText();
    c.duzenleyen = ComboDUZENLEYEN->currentText();
    c.sortIndex = sortIndex();
    c.sortDescending = reverseSortCheckBox->isChecked();
    return c;
}

QString ListScreen::statusText(int panel) const
{
    // A panel out of range gives an empty string.
    return panel >= 0 && panel < m_statusPanels.size() ? m_statusPanels[panel]->text() : QString();
}

// ---------------------------------------------------------------- operations

void ListScreen::checkDates()
{
    // A date the edit cannot hold never reaches the server.
    for (DateEdit* e : {recordDateFromEdit, recordDateToEdit, birthDateFromEdit, birthDateToEdit})
        if (!e->isEmptyDate() && !e->date().isValid()) {
            ShowInfo(QStringLiteral("Geçersiz tarih : ") + e->Text());
            e->setFocus();
            Abort();
        }
}

void ListScreen::Filter()
{
    WaitCursor cursor;
    // An empty recorder combo gets a single space, the same value Clear puts there, before
    // criteria() reads its text.
    if (ComboKAYDEDEN->currentText().isEmpty())
        ComboKAYDEDEN->setEditText(QStringLiteral(" "));
    if (ComboDUZENLEYEN->currentText().isEmpty())
        ComboDUZENLEYEN->setEditText(QStringLiteral(" "));
    checkDates();
    QLIST.close();
    // The statement is kept in m_statement for statement(), joined into QLIST's SQL, and counted
    // separately into status panel 1 before the list opens.
    m_statement = BuildListStatement(criteria());
    QLIST.setSql(JoinStatement(m_statement));
    m_statusPanels[1]->clear();
    m_statusPanels[1]->setText(CountListRows(QLIST.database(), QLIST.transaction(), m_statement));
    QLIST.open();
    // Only screens with diagram pages have listAndTreeTabs; they are brought back to the list
    // page.
    if (listAndTreeTabs)
        listAndTreeTabs->setCurrentWidget(listPage);
    listGrid->setFocus();
    // The screen's own steps run last, with the list open and focused.
    afterFilter();
}

void ListScreen::Hepsi()
{
    // The filter is emptied and then run, so every row is listed.
    Clear();
    Filter();
    listGrid->setFocus();
}

void ListScreen::Clear()
{
    // personCodeEdit is a ButtonEdit, cast to QLineEdit so that the initializer list has one
    // element type.
    for (QLineEdit* e : {keyFromEdit, keyToEdit, static_cast<QLineEdit*>(personCodeEdit), familyNameEdit,
                         firstSpecialCodeEdit, NameEdit, surnameEdit, birthPlaceEdit, secondSpecialCodeEdit, EditLAKAP})
        e->clear();
    genderCombo->setCurrentIndex(-1);
    for (DateEdit* e : {recordDateFromEdit, recordDateToEdit, birthDateFromEdit, birthDateToEdit})
        e->clear();
    // Sorting returns to the first choice, ascending. A saved choice comes back only through
    // ApplySortChoice.
    setSortIndex(0);
    reverseSortCheckBox->setChecked(false);
    ComboKAYDEDEN->setEditText(QStringLiteral(" "));
    ComboDUZENLEYEN->setEditText(QStringLiteral(" "));
    filterTabs->setCurrentWidget(filterPage);
    NameEdit->setFocus();
}

void ListScreen::ApplySortChoice()
{
    // The saved choice is looked up by the screen's objectName. A load error is shown, but it does
    // not stop a found choice from being applied.
    const SortChoice s = LoadSortChoice(objectName());
    if (!s.error.isEmpty())
        ShowInfo(s.error);
    if (s.found) {
        setSortIndex(s.itemIndex);
        reverseSortCheckBox->setChecked(s.descending);
    }
}

Dataset& ListScreen::personDataset() { return QLIST; }

void ListScreen::showNoRows() { ShowInfo(kListeKayitYok); }

void ListScreen::calcFields(Dataset& dataset) { CalcGenderField(dataset); }

void ListScreen::OpenCard() { OpenCardFor(personDataset()); }

void ListScreen::OpenCardFor(Dataset& from)
{
    if (!from.active() || from.isEmpty()) {
        showNoRows();
        return;
    }
    // Both keys are read before the card opens, since afterCardClosed refilters and loses
    // positions. Each key stays invalid when its dataset has no row.
    const QVariant fromKey = from.value(QStringLiteral("BLKISIKODU"));
    const QVariant listKey =
        QLIST.active() && !QLIST.isEmpty() ? QLIST.value(QStringLiteral("BLKISIKODU")) : QVariant();
    bool edited = false;
    {
        // The card is destroyed when the block ends, before afterCardClosed runs Filter.
        std::unique_ptr<PersonCard> card(new PersonCard(this));
        // The card's KISI_DS is reopened on the KISI row with this key.
        ReopenDataset(card->KISI_DS, QStringLiteral("KISI"),
                      QStringLiteral("BLKISIKODU=") + QuotedStr(from.text(QStringLiteral("BLKISIKODU"))));
        card->exec();
        // edited is passed on, but the base afterCardClosed refilters whether or not anything was
        // edited.
        edited = card->Edited;
    }
    afterCardClosed(from, listKey, fromKey, edited);
}

void ListScreen::afterCardClosed(Dataset& from, const QVariant& listKey, const QVariant& fromKey, bool edited)
{
    Filter();
    // The list is put back on its person. `from` is located again only when it is a dataset other
    // than QLIST, which was just handled.
    if (listKey.isValid() && !QLIST.isEmpty())
        QLIST.locate(QStringLiteral("BLKISIKODU"), listKey);
    if (&from != &QLIST && fromKey.isValid() && from.active() && !from.isEmpty())
        from.locate(QStringLiteral("BLKISIKODU"), fromKey);
}

void ListScreen::PrintList()
{
    // With nothing listed a message is shown; otherwise the report comes from the screen's
    // showListReport.
    if (!QLIST.active() || QLIST.isEmpty()) {
        ShowInfo(kListeBos);
        return;
    }
    showListReport();
}

void ListScreen::Customize()
{
    // As a right click into the grid's cells, which is where the grid takes its menu from.
    QWidget* cells = listGrid->viewport();
    // A mouse context-menu event at the viewport's centre, given in local and global coordinates,
    // opens the grid's own menu there.
    const QPoint pos = cells->rect().center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, pos, cells->mapToGlobal(pos));
    QApplication::sendEvent(cells, &event);
}

void ListScreen::FindBySearch()
{
    std::unique_ptr<PersonSearchDialog> search(new PersonSearchDialog(this));
    // Reset before the dialog runs, so a search that never sets it counts as cancelled.
    SearchConfirmed = false;
    search->exec();
    Dataset& result = search->Q_KisiARA;
    if (SearchConfirmed && result.active() && !result.isEmpty()) {
        // The found person's KISI_KOD becomes the person-code filter, and the list is filtered on
        // it.
        personCodeEdit->setText(result.text(QStringLiteral("KISI_KOD")));
        Filter();
    }
}

void ListScreen::OpenScreenForPerson(PersonScreen screen)
{
    Dataset& ds = personDataset();
    if (!ds.active() || ds.isEmpty()) {
        ShowInfo(kListeKayitYok);
        return;
    }
    const QString key = ds.text(QStringLiteral("BLKISIKODU"));
    const ListScreenFactory make = ListScreenFactoryFor(screen);
    if (!make)
        return;
    // OpenForPerson is raised while the new screen runs, so its show steps filter at once. The
    // local Reset lowers it when this method leaves, by any path.
    struct Reset {
        ~Reset() { OpenForPerson = false; }
    } reset;
    OpenForPerson = true;
    std::unique_ptr<ListScreen> opened(make(this));
    // The same key as both bounds restricts the new list to this one person.
    opened->keyFromEdit->setText(key);
    opened->keyToEdit->setText(key);
    opened->exec();
}

// ---------------------------------------------------------------- showing

void ListScreen::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Show steps run only on the first show.
    if (m_shown)
        return;
    m_shown = true;
    runShowSteps();
}

void ListScreen::fillUserNameLists()
{
    const QStringList names = CurrentDataModule()->UserNameList();
    for (QComboBox* box : {ComboKAYDEDEN, ComboDUZENLEYEN}) {
        box->clear();
        box->addItems(names);
    }
}

void ListScreen::hideRecorderColumns()
{
    // Unbound, so a saved layout that names them cannot show them again.
    for (const char* field : {"KAYDEDEN", "DUZENLEYEN"}) {
        const int i = ColumnIndexByField(listGrid, QLatin1String(field));
        // A layout without the column gives -1, and it is skipped.
        if (i < 0)
            continue;
        GridColumn c = listGrid->column(i);
        c.visible = false;
        c.fieldName.clear();
        listGrid->setColumn(i, c);
    }
}

void ListScreen::runShowSteps()
{
    // The hooks bracket the common steps: beforeShowSteps first, afterShowSteps after the sort and
    // focus, and openedForPerson last.
    beforeShowSteps();
    FormAyar(this, -1);
    // The header picture comes from the named main-menu item, only when that item has an icon.
    if (!m_options.menuItemName.isEmpty())
        if (QAction* item = MainMenuItem(m_options.menuItemName); item && !item->icon().isNull())
            screenIconLabel->setPixmap(item->icon().pixmap(32, 32));
    filterTabs->setCurrentWidget(filterPage);
    // The users page and the recorder name lists exist only in server mode; otherwise the recorder
    // columns are hidden and unbound.
    filterTabs->setTabVisible(filterTabs->indexOf(usersPage), Login().serverMode);
    RaporGridSakla(listGrid);
    if (Login().serverMode)
        fillUserNameLists();
    else
        hideRecorderColumns();
    // Clear runs before ApplySortChoice, so a saved sort choice wins over Clear's default.
    if (m_options.clearOnShow)
        Clear();
    ApplySortChoice();
    NameEdit->setFocus();
    afterShowSteps();
    // When opened for one person, Filter runs at once on the key range set by OpenScreenForPerson.
    // The flag is lowered on leaving the block, so it does not carry over to screens opened later.
    if (OpenForPerson) {
        struct Reset {
            ~Reset() { OpenForPerson = false; }
        } reset;
        Filter();
        openedForPerson();
    }
}

void ListScreen::kartbulTriggered()
{
    // F5 on the horizontal tree page goes to the diagram hook; anywhere else it opens the person
    // search.
    if (listAndTreeTabs && listAndTreeTabs->currentWidget() == horizontalTreePage)
        diagramPageF5Pressed();
    else
        FindBySearch();
}

bool ListScreen::eventFilter(QObject* watched, QEvent* event)
{
    // A double click on the splitter handle collapses the filter panel, saving its sizes and
    // giving its width to the list, or restores it. For example, {250, 750} becomes {0, 1000}, and
    // the next double click brings back {250, 750}. With no saved sizes, the panel's size hint is
    // used.
    if (m_splitter && watched == m_splitter->handle(1) && event->type() == QEvent::MouseButtonDblClick) {
        const QList<int> sizes = m_splitter->sizes();
        if (sizes.value(0) > 0) {
            m_splitterSizes = sizes;
            m_splitter->setSizes({0, sizes.value(0) + sizes.value(1)});
        } else {
            m_splitter->setSizes(m_splitterSizes.isEmpty() ? QList<int>{filterPanel->sizeHint().width(), sizes.value(1)}
                                                           : m_splitterSizes);
        }
        return true;
    }
    // Diagram keys are offered first, for any watched object.
    if (event->type() == QEvent::KeyPress && diagramKey(static_cast<QKeyEvent*>(event)))
        return true;
    // Enter in the zoom spin box or its inner editor applies the zoom. On the grid it opens the
    // card. On any other widget inside this screen it filters.
    if (isEnter(event)) {
        if (zoomSpinBox && (watched == zoomSpinBox || watched->parent() == zoomSpinBox)) {
            ApplyTypedZoom();
            return true;
        }
        if (watched == listGrid) {
            OpenCard();
            return true;
        }
        if (watched->isWidgetType() && isAncestorOf(static_cast<QWidget*>(watched))) {
            Filter();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
