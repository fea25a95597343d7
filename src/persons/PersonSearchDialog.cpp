/*
 * A modal person search that returns the key of the row the user confirms. Search builds its query
 * from criteria() and the spouse, father and mother modes via KisiAraLines, using Kisi_Q as the
 * subject and Ek_Q for the extra key lookups, and opens the result in Q_KisiARA under the grid.
 * OK, Enter and a double-click confirm; Cancel and Escape do not. The namespace-scope flag
 * SearchConfirmed records which happened. An application-wide event filter gives the dialog F2,
 * Enter and Escape before the focused control sees them. PickPersonKey wraps the whole run and
 * reads BLKISIKODU from the current row.
 */
#include "persons/PersonSearchDialog.h"

#include "controls/ModalResult.h"
#include "core/SqlText.h"
#include "controls/GridPopupMenu.h"
#include "controls/FormHeader.h"
#include "controls/DataGrid.h"
#include "controls/FlatButton.h"
#include "data/DataModule.h"
#include "familydb/search/KisiAraSqlDb.h"
#include "persons/PersonFlags.h"
#include "ui/MainWindowAccess.h"
#include "ui/FormAyar.h"
#include "ui/UiRoutines.h"
#include "core/Routines.h"
#include "core/Messages.h"
#include "core/SilentAbort.h"

#include <QApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Sets the object name and hands the widget back, so each control is created and named in one
// expression.
template <class W> W* named(W* w, const char* name)
{
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

} // namespace

// Without a parent the dialog hangs under the main window. All three datasets use the same
// database and transaction of the current data module. Q_KisiARA's first select only serves until
// Search replaces it.
PersonSearchDialog::PersonSearchDialog(QWidget* parent)
    : QDialog(parent ? parent : MainWindowWidget(),
              Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      Q_KisiARA(CurrentDataModule()->DB_KUSAK, CurrentDataModule()->TR_KUSAK),
      Kisi_Q(CurrentDataModule()->DB_KUSAK, CurrentDataModule()->TR_KUSAK),
      Ek_Q(CurrentDataModule()->DB_KUSAK, CurrentDataModule()->TR_KUSAK)
{
    setObjectName(QStringLiteral("A_KisiAraF"));
    setWindowTitle(MainWindowCaption());
    // The shared flag starts false for each new dialog; only done(mrOk) sets it.
    SearchConfirmed = false;
    Q_KisiARA.setSql(QStringLiteral("select BLKISIKODU, KISI_KOD, AD, SOYAD, AILE_AD, GURUP, ADRES,LAKAP from KISI"));
    Kisi_Q.setSql(QStringLiteral("SELECT * FROM KISI"));

    titleHeader = named(new FormHeader(this), "ZYFormHeader1");
    titleHeader->setTitle(QStringLiteral("Kişi Arama"));

    criteriaPanel = named(new QWidget(this), "Panel1");
    criteriaPanel->setFixedWidth(148);
    searchTextLabel = named(new QLabel(QStringLiteral("Arama"), criteriaPanel), "Label1");
    searchTextEdit = named(new QLineEdit(criteriaPanel), "Edit1");
    groupLabel = named(new QLabel(QStringLiteral("Grubu"), criteriaPanel), "Label2");
    groupEdit = named(new QLineEdit(criteriaPanel), "Edit2");
    filterButton = named(new FlatButton(criteriaPanel), "ZyWinButton1");
    filterButton->setCaption(QStringLiteral("Filtrele (F2)"));
    criterionLabel = named(new QLabel(QStringLiteral("Arama Kriteri"), criteriaPanel), "Label3");
    byPersonCodeRadio = named(new QRadioButton(QStringLiteral("Kişi Kodu"), criteriaPanel), "RB1");
    byFirstNameRadio = named(new QRadioButton(QStringLiteral("Kişi Adı"), criteriaPanel), "RB2");
    byFamilyNameRadio = named(new QRadioButton(QStringLiteral("Aile Adı"), criteriaPanel), "RB4");
    allPersonsRadio = named(new QRadioButton(QStringLiteral("Hepsi"), criteriaPanel), "RB5");
    // Kişi Adı is the default, and criteria() also falls back to it when no radio button is
    // checked.
    byFirstNameRadio->setChecked(true);
    searchTextLabel->setBuddy(searchTextEdit);
    groupLabel->setBuddy(groupEdit);

    auto* left = new QVBoxLayout(criteriaPanel);
    left->setContentsMargins(6, 6, 6, 6);
    // The casts give the braced list one element type so it deduces as an initializer_list of
    // QWidget pointers.
    for (QWidget* w :
         {static_cast<QWidget*>(searchTextLabel), static_cast<QWidget*>(searchTextEdit),
          static_cast<QWidget*>(groupLabel), static_cast<QWidget*>(groupEdit), static_cast<QWidget*>(filterButton)})
        left->addWidget(w);
    left->addSpacing(8);
    left->addWidget(criterionLabel);
    for (QRadioButton* rb : {byPersonCodeRadio, byFirstNameRadio, byFamilyNameRadio, allPersonsRadio})
        left->addWidget(rb);
    left->addStretch();

    resultsGrid = named(new DataGrid(this), "ZYRXDBGrid1");
    resultsGrid->setColumns({
        resultsGrid->makeColumn(QStringLiteral("AD"), QStringLiteral("Adı"), 100),
        resultsGrid->makeColumn(QStringLiteral("SOYAD"), QStringLiteral("Soyadı"), 100),
        resultsGrid->makeColumn(QStringLiteral("ANNE_ADI"), QStringLiteral("Anne"), 130),
        resultsGrid->makeColumn(QStringLiteral("BABA_ADI"), QStringLiteral("Baba"), 130),
        resultsGrid->makeColumn(QStringLiteral("AILE_AD"), QStringLiteral("Aile Adı"), 110),
        resultsGrid->makeColumn(QStringLiteral("KISI_KOD"), QStringLiteral("Kişi Kodu"), 80),
        resultsGrid->makeColumn(QStringLiteral("BLKISIKODU"), QStringLiteral("Bl.Kişi.Kd."), 70),
    });
    resultsGrid->setDataset(&Q_KisiARA);
    // The grid's popup menu is the main window's child named "PopupGrid"; with no main window the
    // grid gets none.
    if (QWidget* main = MainWindowWidget())
        resultsGrid->setPopupMenu(main->findChild<QMenu*>(QStringLiteral("PopupGrid")));

    BTNOK = named(new FlatButton(this), "BTNOK");
    BTNOK->setCaption(QStringLiteral("Tamam"));
    BTNOK->setModalResult(mrOk);
    BTNVAZ = named(new FlatButton(this), "BTNVAZ");
    BTNVAZ->setCaption(QStringLiteral("Vazgeç"));
    BTNVAZ->setModalResult(mrCancel);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BTNOK);
    buttons->addWidget(BTNVAZ);
    auto* right = new QVBoxLayout;
    right->addWidget(resultsGrid, 1);
    right->addLayout(buttons);
    auto* body = new QHBoxLayout;
    body->setContentsMargins(4, 4, 4, 4);
    body->addWidget(criteriaPanel);
    body->addLayout(right, 1);
    auto* top = new QVBoxLayout(this);
    top->setContentsMargins(0, 0, 0, 0);
    top->setSpacing(0);
    top->addWidget(titleHeader);
    top->addLayout(body, 1);
    resize(720, 420);

    connect(filterButton, &FlatButton::OnClick, this, [this] { Search(); });
    // A double-click confirms with whatever row is then current in Q_KisiARA.
    connect(resultsGrid, &QAbstractItemView::doubleClicked, this, [this] { done(mrOk); });
    // The form sees its keys before the focused control does.
    qApp->installEventFilter(this);
}

// The filter is on the application object, which outlives the dialog, so it must be removed here.
// The grid is detached from Q_KisiARA before that member dataset is destroyed.
PersonSearchDialog::~PersonSearchDialog()
{
    qApp->removeEventFilter(this);
    resultsGrid->setDataset(nullptr);
}

KisiAraCriteria PersonSearchDialog::criteria() const
{
    KisiAraCriteria c;
    if (byPersonCodeRadio->isChecked())
        c.field = KisiAraField::KisiKodu;
    else if (byFamilyNameRadio->isChecked())
        c.field = KisiAraField::AileAdi;
    else if (allPersonsRadio->isChecked())
        c.field = KisiAraField::Hepsi;
    else
        c.field = KisiAraField::KisiAdi;
    c.text = searchTextEdit->text();
    c.group = groupEdit->text();
    return c;
}

QStringList PersonSearchDialog::SearchLines()
{
    KisiAraModes modes;
    modes.spouse = EsModu;
    modes.father = BabaModu;
    modes.mother = AnneModu;
    const KisiAraSubject subject = SubjectFrom(Kisi_Q);
    // Without the subject's key every exclusion would compare with an empty text.
    if (modes.any() && subject.P.isEmpty()) {
        ShowInfo(QStringLiteral("Kişi seçiniz ya da kaydı tamamlayınız !"));
        // Abort throws out of Search before the new query is set. Search has already closed
        // Q_KisiARA and emptied its SQL, so the grid is left empty.
        Abort();
    }
    return KisiAraLines(subject, modes, criteria(), [this](const QString& sql) { return JoinedKeys(Ek_Q, sql); });
}

void PersonSearchDialog::Search()
{
    // The wait cursor lasts for the whole of Search.
    WaitCursor wait;
    Q_KisiARA.close();
    Q_KisiARA.setSql(QString());
    // SearchLines runs before setSql, so a failure there leaves Q_KisiARA closed with empty SQL.
    Q_KisiARA.setSql(SearchLines().join(QLatin1Char('\n')));
    Q_KisiARA.open();
    resultsGrid->setFocus();
}

// The flag is set before QDialog::done, so it is already final when exec returns. m_closing is
// true only while QDialog::done runs, which keeps closeEvent from clearing a confirmation made
// from within it.
void PersonSearchDialog::done(int result)
{
    SearchConfirmed = result == mrOk;
    m_closing = true;
    QDialog::done(result);
    m_closing = false;
}

// A close that does not come through done, such as the title bar's close button, counts as a
// cancel.
void PersonSearchDialog::closeEvent(QCloseEvent* event)
{
    if (!m_closing)
        SearchConfirmed = false;
    QDialog::closeEvent(event);
}

// Runs only on the first show. It applies the form settings, centres the dialog on the main window
// when it has no parent, applies RaporGridSakla to the grid, empties both edits and puts focus in
// the search text.
void PersonSearchDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (m_shownOnce)
        return;
    m_shownOnce = true;
    FormAyar(this);
    if (QWidget* main = MainWindowWidget(); !parentWidget() && main)
        move(main->frameGeometry().center() - rect().center());
    RaporGridSakla(resultsGrid);
    searchTextEdit->clear();
    groupEdit->clear();
    searchTextEdit->setFocus();
}

bool PersonSearchDialog::eventFilter(QObject* watched, QEvent* event)
{
    // Only key presses sent to widgets inside this visible dialog are handled. Every other event,
    // including those of other windows, goes on unchanged.
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType() || !isVisible()
        || static_cast<QWidget*>(watched)->window() != this)
        return QDialog::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    switch (key->key()) {
    case Qt::Key_F2:
        Search();
        return true;
    // Enter confirms even while typing in an edit; F2 is the key that runs the search.
    case Qt::Key_Return:
    case Qt::Key_Enter:
        done(mrOk);
        return true;
    case Qt::Key_Escape:
        done(mrCancel);
        return true;
    default:
        return QDialog::eventFilter(watched, event);
    }
}

// Returns the BLKISIKODU of the current result row, or nothing on cancel, on an unopened query or
// when the search found no rows. The dialog lives only in the inner block, so it is gone before
// the shared flag is reset for the next caller.
std::optional<QString> PickPersonKey(QWidget* parent)
{
    std::optional<QString> chosen;
    {
        PersonSearchDialog search(parent);
        search.exec();
        if (SearchConfirmed && search.Q_KisiARA.active() && !search.Q_KisiARA.isEmpty())
            chosen = KeyValueText(search.Q_KisiARA.value(QStringLiteral("BLKISIKODU")));
    }
    SearchConfirmed = false;
    return chosen;
}
