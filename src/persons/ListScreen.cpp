// The list screens' operations: filtering, clearing, the sort choice, the card, the search and
// the screens opened for one person, and the steps when the screen is first shown.
#include "persons/ListScreen.h"

#include "controls/PopupGrid.h"
#include "controls/ZYRXDBGrid.h"
#include "controls/ZyBtnEdit.h"
#include "data/DataModule.h"
#include "data/DatasetRoutines.h"
#include "data/LoginState.h"
#include "core/SqlText.h"
#include "persons/A_KisiAraU.h"
#include "persons/K_KisiU.h"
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

// The registry is a function-local static, created on its first call, so registering and looking
// up do not depend on the order of static initialisation.
QHash<QString, ListScreenFactory>& factories()
{
    static QHash<QString, ListScreenFactory> map;
    return map;
}

// Treats the main Return key and the keypad Enter key alike.
bool isEnter(QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

} // namespace

// A second registration under the same class name replaces the first.
void RegisterListScreen(const QString& className, ListScreenFactory factory) { factories().insert(className, std::move(factory)); }

// An unknown name yields an empty factory, which OpenScreenForPerson checks before calling it.
ListScreenFactory ListScreenFactoryFor(const QString& className) { return factories().value(className); }

// ---------------------------------------------------------------- criteria

int TListScreen::sortIndex() const { return RG1Items->checkedId(); }

// Checks the button with that id. When no button has it, all buttons are unchecked, and then
// sortIndex reports -1. An exclusive group will not let its checked button be unchecked, so
// exclusivity is switched off while clearing.
void TListScreen::setSortIndex(int index)
{
    if (QAbstractButton* b = RG1Items->button(index)) {
        b->setChecked(true);
        return;
    }
    RG1Items->setExclusive(false);
    for (QAbstractButton* b : RG1Items->buttons())
        b->setChecked(false);
    RG1Items->setExclusive(true);
}

// Takes a snapshot of every criterion widget, together with the sort choice, for
// BuildListStatement.
KisiFilterCriteria TListScreen::criteria() const
{
    KisiFilterCriteria c;
    c.blKisiKoduFrom = Edit1->text();
    c.blKisiKoduTo = Edit2->text();
    c.kisiKod = ZyBtnEdit1->text();
    c.aileAd = Edit4->text();
    c.lakap = EditLAKAP->text();
    c.ozelKod1 = Edit5->text();
    c.ozelKod2 = Edit9->text();
    c.ad = NameEdit->text();
    c.soyad = Edit7->text();
    c.dogYer = Edit8->text();
    c.gender = ComboBox1->currentIndex();
    c.kayTarFrom = RxDateEdit1->Text();
    c.kayTarTo = RxDateEdit2->Text();
    c.dogTarFrom = RxDateEdit4->Text();
    c.dogTarTo = RxDateEdit3->Text();
    c.kaydeden = ComboKAYDEDEN->currentText();
    c.duzenleyen = ComboDUZENLEYEN->currentText();
    c.sortIndex = sortIndex();
    c.sortDescending = CH1->isChecked();
    return c;
}

// A panel index outside the range gives an empty string.
QString TListScreen::statusText(int panel) const
{
    return panel >= 0 && panel < m_statusPanels.size() ? m_statusPanels[panel]->text() : QString();
}

// ---------------------------------------------------------------- operations

void TListScreen::checkDates()
{
    // A date the edit cannot hold never reaches the server.
    for (TRxDateEdit* e : {RxDateEdit1, RxDateEdit2, RxDateEdit4, RxDateEdit3})
        if (!e->isEmptyDate() && !e->date().isValid()) {
            // The message and the focus move come before Abort, so the user sees which edit holds
            // the bad date.
            ShowInfo(QStringLiteral("Geçersiz tarih : ") + e->Text());
            e->setFocus();
            Abort();
        }
}

void TListScreen::Filter()
{
    WaitCursor cursor;
    // An empty user combo gets a single space before criteria() reads its text.
    if (ComboKAYDEDEN->currentText().isEmpty())
        ComboKAYDEDEN->setEditText(QStringLiteral(" "));
    if (ComboDUZENLEYEN->currentText().isEmpty())
        ComboDUZENLEYEN->setEditText(QStringLiteral(" "));
    checkDates();
    QLIST.close();
    // The statement is kept in m_statement, so the row count in status panel 1 is taken from the
    // same statement the list opens with.
    m_statement = BuildListStatement(criteria());
    QLIST.setSql(JoinStatement(m_statement));
    m_statusPanels[1]->clear();
    m_statusPanels[1]->setText(CountListRows(QLIST.database(), QLIST.transaction(), m_statement));
    QLIST.open();
    // Some screens have no PageControl2, so the switch to the result page is skipped for them.
    if (PageControl2)
        PageControl2->setCurrentWidget(TabSheet5);
    ZYRXDBGrid1->setFocus();
    afterFilter();
}

// Clearing first and then filtering lists every row, as no criterion is left.
void TListScreen::Hepsi()
{
    Clear();
    Filter();
    ZYRXDBGrid1->setFocus();
}

void TListScreen::Clear()
{
    for (QLineEdit* e : {Edit1, Edit2, static_cast<QLineEdit*>(ZyBtnEdit1), Edit4, Edit5, NameEdit, Edit7, Edit8, Edit9,
                         EditLAKAP})
        e->clear();
    ComboBox1->setCurrentIndex(-1);
    for (TRxDateEdit* e : {RxDateEdit1, RxDateEdit2, RxDateEdit4, RxDateEdit3})
        e->clear();
    // Resets the sort to the first item in ascending order, and the user combos to the same single
    // space that Filter uses.
    setSortIndex(0);
    CH1->setChecked(false);
    ComboKAYDEDEN->setEditText(QStringLiteral(" "));
    ComboDUZENLEYEN->setEditText(QStringLiteral(" "));
    PageControl1->setCurrentWidget(TabSheet1);
    NameEdit->setFocus();
}

void TListScreen::ApplySortChoice()
{
    // The saved choice is looked up by the screen's object name. A load error is shown, but a
    // choice that was found is still applied.
    const SortChoice s = LoadSortChoice(objectName());
    if (!s.error.isEmpty())
        ShowInfo(s.error);
    if (s.found) {
        setSortIndex(s.itemIndex);
        CH1->setChecked(s.descending);
    }
}

Dataset& TListScreen::personDataset() { return QLIST; }

void TListScreen::showNoRows() { ShowInfo(kListeKayitYok); }

void TListScreen::calcFields(Dataset& dataset) { CalcGenderField(dataset); }

void TListScreen::OpenCard() { OpenCardFor(personDataset()); }

void TListScreen::OpenCardFor(Dataset& from)
{
    if (!from.active() || from.isEmpty()) {
        showNoRows();
        return;
    }
    // Both keys are taken before the card opens, because the Filter that follows reopens QLIST and
    // loses the current rows.
    const QVariant fromKey = from.value(QStringLiteral("BLKISIKODU"));
    const QVariant listKey =
        QLIST.active() && !QLIST.isEmpty() ? QLIST.value(QStringLiteral("BLKISIKODU")) : QVariant();
    bool edited = false;
    {
        // The card is destroyed when this block ends, before afterCardClosed refreshes the list.
        std::unique_ptr<TK_KisiF> card(new TK_KisiF(this));
        // The card's dataset is reopened on just the row with the chosen key.
        ReopenDataset(card->KISI_DS, QStringLiteral("KISI"),
                      QStringLiteral("BLKISIKODU=") + QuotedStr(from.text(QStringLiteral("BLKISIKODU"))));
        card->exec();
        edited = card->Edited;
    }
    afterCardClosed(from, listKey, fromKey, edited);
}

void TListScreen::afterCardClosed(Dataset& from, const QVariant& listKey, const QVariant& fromKey, bool edited)
{
    // The list is always refiltered, and then moved back to the row that was current, when that
    // row still exists.
    Filter();
    if (listKey.isValid() && !QLIST.isEmpty())
        QLIST.locate(QStringLiteral("BLKISIKODU"), listKey);
    // When the card was opened from another dataset, that dataset is moved back to its own row
    // too.
    if (&from != &QLIST && fromKey.isValid() && from.active() && !from.isEmpty())
        from.locate(QStringLiteral("BLKISIKODU"), fromKey);
}

void TListScreen::PrintList()
{
    if (!QLIST.active() || QLIST.isEmpty()) {
        ShowInfo(kListeBos);
        return;
    }
    showListReport();
}

void TListScreen::Customize()
{
    // As a right click into the grid's cells, which is where the grid takes its menu from.
    QWidget* cells = ZYRXDBGrid1->viewport();
    const QPoint pos = cells->rect().center();
    // Simulates a right click at the centre of the grid's cells, so the grid opens the same menu
    // as a real click there.
    QContextMenuEvent event(QContextMenuEvent::Mouse, pos, cells->mapToGlobal(pos));
    QApplication::sendEvent(cells, &event);
}

void TListScreen::FindBySearch()
{
    std::unique_ptr<TA_KisiAraF> search(new TA_KisiAraF(this));
    // Cleared before exec, so only a confirmation made during this search counts.
    SearchConfirmed = false;
    search->exec();
    Dataset& result = search->Q_KisiARA;
    if (SearchConfirmed && result.active() && !result.isEmpty()) {
        // The chosen person's KISI_KOD becomes the filter criterion, and Filter lists it.
        ZyBtnEdit1->setText(result.text(QStringLiteral("KISI_KOD")));
        Filter();
    }
}

void TListScreen::OpenScreenForPerson(const QString& className)
{
    Dataset& ds = personDataset();
    if (!ds.active() || ds.isEmpty()) {
        ShowInfo(kListeKayitYok);
        return;
    }
    const QString key = ds.text(QStringLiteral("BLKISIKODU"));
    const ListScreenFactory make = ListScreenFactoryFor(className);
    // A class that was never registered does nothing, and no message is shown.
    if (!make)
        return;
    // The local struct's destructor resets OpenForPerson even if exec throws. It can reach the
    // flag only because the flag is not an instance member.
    struct Reset {
        ~Reset() { OpenForPerson = false; }
    } reset;
    OpenForPerson = true;
    std::unique_ptr<TListScreen> screen(make(this));
    // The same key as both the low and high bound limits the new screen to this one person.
    screen->Edit1->setText(key);
    screen->Edit2->setText(key);
    screen->exec();
}

// ---------------------------------------------------------------- showing

void TListScreen::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // m_shown makes the show steps run only on the first show, not every time the dialog is shown
    // again.
    if (m_shown)
        return;
    m_shown = true;
    runShowSteps();
}

void TListScreen::fillUserNameLists()
{
    const QStringList names = D_Genel()->UserNameList();
    for (QComboBox* box : {ComboKAYDEDEN, ComboDUZENLEYEN}) {
        box->clear();
        box->addItems(names);
    }
}

void TListScreen::hideRecorderColumns()
{
    // Unbound, so a saved layout that names them cannot show them again.
    for (const char* field : {"KAYDEDEN", "DUZENLEYEN"}) {
        const int i = ColumnIndexByField(ZYRXDBGrid1, QLatin1String(field));
        if (i < 0)
            continue;
        GridColumn c = ZYRXDBGrid1->column(i);
        c.visible = false;
        c.fieldName.clear();
        ZYRXDBGrid1->setColumn(i, c);
    }
}

void TListScreen::runShowSteps()
{
    beforeShowSteps();
    FormAyar(this, -1);
    if (!m_options.menuItemName.isEmpty())
        if (QAction* item = MainMenuItem(m_options.menuItemName); item && !item->icon().isNull())
            ImageTOP->setPixmap(item->icon().pixmap(32, 32));
    PageControl1->setCurrentWidget(TabSheet1);
    // The TabSheet4 page and the user-name lists apply only in server mode. Outside server mode,
    // the recorder columns are hidden instead.
    PageControl1->setTabVisible(PageControl1->indexOf(TabSheet4), Login().serverMode);
    RaporGridSakla(ZYRXDBGrid1);
    if (Login().serverMode)
        fillUserNameLists();
    else
        hideRecorderColumns();
    if (m_options.clearOnShow)
        Clear();
    ApplySortChoice();
    NameEdit->setFocus();
    afterShowSteps();
    // For a screen opened for one person, Edit1/Edit2 already hold that person's key, so the list
    // is filtered right away. The flag is reset even if Filter throws.
    if (OpenForPerson) {
        struct Reset {
            ~Reset() { OpenForPerson = false; }
        } reset;
        Filter();
        openedForPerson();
    }
}

void TListScreen::kartbulTriggered()
{
    // F5 acts on the diagram when its page is showing, and opens the person search otherwise.
    if (PageControl2 && PageControl2->currentWidget() == TabSheet7)
        diagramPageF5();
    else
        FindBySearch();
}

bool TListScreen::eventFilter(QObject* watched, QEvent* event)
{
    // A double-click on the splitter handle collapses the first pane into the second, e.g. sizes
    // {300,700} become {0,1000} and {300,700} is saved. The next double-click restores the saved
    // sizes, or uses Panel4's preferred width when none are saved.
    if (m_splitter && watched == m_splitter->handle(1) && event->type() == QEvent::MouseButtonDblClick) {
        const QList<int> sizes = m_splitter->sizes();
        if (sizes.value(0) > 0) {
            m_splitterSizes = sizes;
            m_splitter->setSizes({0, sizes.value(0) + sizes.value(1)});
        } else {
            m_splitter->setSizes(m_splitterSizes.isEmpty() ? QList<int>{Panel4->sizeHint().width(), sizes.value(1)} : m_splitterSizes);
        }
        return true;
    }
    // Keys go to the diagram first. A key it handles goes no further.
    if (event->type() == QEvent::KeyPress && diagramKey(static_cast<QKeyEvent*>(event)))
        return true;
    if (isEnter(event)) {
        // Enter inside the zoom spin box, or inside its child editor, applies the typed zoom.
        if (RxSpinEdit1 && (watched == RxSpinEdit1 || watched->parent() == RxSpinEdit1)) {
            ApplyTypedZoom();
            return true;
        }
        if (watched == ZYRXDBGrid1) {
            OpenCard();
            return true;
        }
        // Enter in the grid opens the card. Enter in any other widget on this screen runs Filter.
        if (watched->isWidgetType() && isAncestorOf(static_cast<QWidget*>(watched))) {
            Filter();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
