/*
 * Shows the filtered person list with three relatives grids under it, for parents, children and
 * siblings, each with the photograph and first name of its current row beside it. Each move of the
 * list's current row runs AfterScroll, which stores the person's own, father's and mother's keys
 * in m_p, m_f and m_m and reopens the three datasets; their calc-field hooks set DURUM on each row
 * against those keys. A card opened from the list or from a relatives grid comes back through
 * afterCardClosed, which refilters and returns the list and up to two relatives grids to their
 * rows. The navigation buttons go through navigate, so personDataset can answer with the focused
 * parents or siblings grid.
 */
#include "kinship/FirstDegreeScreen.h"

#include "controls/DataGrid.h"
#include "core/SqlText.h"
#include "data/DataModule.h"
#include "family/kinship/FirstDegreeKin.h"
#include "family/names/PersonName.h"
#include "familydb/search/KisiFilterDb.h"
#include "kinship/FirstDegreeReport.h"
#include "kinship/CaptionBar.h"
#include "kinship/RelativesColumns.h"
#include "persons/PersonPicture.h"
#include "ui/NameLabel.h"
#include "reports/ReportLayout.h"
#include "ui/PrintPreview.h"
#include "core/FrontEnd.h"

#include <QAction>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

ListScreenOptions akrOptions()
{
    ListScreenOptions o;
    o.formName = u("F_Akr_1F");
    o.caption = u("Kişiye Göre 1.Derece Akraba Listesi");
    o.headerText = u("Kişiye Göre 1.Derece Akraba Listesi");
    o.nameEditName = u("EditAdi");
    o.clearOnShow = true;
    o.printShortcut = true;
    o.menuItemName = u("Derece1");
    return o;
}

bool isEnter(QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

// The joined names are as long as first name, blank and surname; the fields keep 60 and 40.
void fitParentNames(Dataset& ds)
{
    ds.setValue(u("ANNE_ADI_2"), FitParentName(ds.value(u("ANNE_ADI_2")), kAnneAdi2Width));
    ds.setValue(u("BABA_ADI_2"), FitParentName(ds.value(u("BABA_ADI_2")), kBabaAdi2Width));
}

// True for the grid or any widget inside it, such as its viewport; a null focus widget never
// matches.
bool within(const QWidget* w, const QWidget* grid) { return w && (w == grid || grid->isAncestorOf(w)); }

} // namespace

FirstDegreeScreen::FirstDegreeScreen(QWidget* parent)
    : ListScreen(akrOptions(), parent), Q_AB(CurrentDataModule()->DB_KUSAK, CurrentDataModule()->TR_KUSAK, this),
      Cocuk_Q(CurrentDataModule()->DB_KUSAK, CurrentDataModule()->TR_KUSAK, this),
      Q_Kardes(CurrentDataModule()->DB_KUSAK, CurrentDataModule()->TR_KUSAK, this)
{
    Q_AB.setObjectName(u("Q_AB"));
    Cocuk_Q.setObjectName(u("Cocuk_Q"));
    Q_Kardes.setObjectName(u("Q_Kardes"));
    // Each of the three datasets gets the gender field and a 10-character DURUM calc field, which
    // its own hook below fills.
    for (Dataset* ds : {&Q_AB, &Cocuk_Q, &Q_Kardes}) {
        AddGenderField(*ds);
        ds->addCalcField(u("DURUM"), fb::SqlType::Text, 10);
    }
    // The hooks compare each row with m_p, m_f and m_m, so those must hold the current person's
    // keys before a dataset opens, as AfterScroll ensures.
    Q_AB.onCalcFields = [this](Dataset& ds) {
        CalcGenderField(ds);
        ds.setValue(u("DURUM"), ParentRelation(ds.value(u("CINSIYET")), ds.value(u("BLKISIKODU")), m_f, m_m));
    };
    Cocuk_Q.onCalcFields = [this](Dataset& ds) {
        CalcGenderField(ds);
        fitParentNames(ds);
        ds.setValue(u("DURUM"), ChildRelation(ds.value(u("BABA_KOD")), ds.value(u("ANNE_KOD")), m_p));
    };
    Q_Kardes.onCalcFields = [this](Dataset& ds) {
        CalcGenderField(ds);
        fitParentNames(ds);
        ds.setValue(u("DURUM"), SiblingRelation(ds.value(u("BABA_KOD")), ds.value(u("ANNE_KOD")), m_f, m_m));
    };

    ToolKartAc = addToolButton(u("BtnKartAc"), u("Kişi Kartını Aç"), u("Kişi Kartını Aç (F8)"),
                               style()->standardIcon(QStyle::SP_FileIcon), [this] { OpenCardFor(QLIST); });
    ToolYazdir = addToolButton(u("BtnYazdir"), u("Yazdır"), u("Yazdır (F4)"),
                               style()->standardIcon(QStyle::SP_FileDialogContentsView), [this] { PrintList(); });
    ToolOzellestir = addToolButton(u("BtnOzellestir"), u("Özelleştir"), u("Özelleştir"),
                                   style()->standardIcon(QStyle::SP_FileDialogDetailedView), [this] { Customize(); });
    const QList<PersonScreen> targets{PersonScreen::Descendants, PersonScreen::Ancestors, PersonScreen::BySpouse,
                                      PersonScreen::Cousins, PersonScreen::SecondDegree};
    addNavigationButtons(targets);
    // The same buttons, but their person comes from the focused grid.
    for (const PersonScreen target : targets)
        if (auto* a = commandToolBar->findChild<QAction*>(NavigationActionName(target))) {
            // Only connections from this action to this screen are dropped, so the handler this
            // screen had gives way to navigate while other receivers stay.
            disconnect(a, &QAction::triggered, this, nullptr);
            connect(a, &QAction::triggered, this, [this, target] { navigate(target); });
        }
    addCloseButton();

    // The list area: the list on top, the three relatives grids under it.
    auto* area = new QWidget(this);
    area->setObjectName(u("PanelListe"));
    auto* col = new QVBoxLayout(area);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    setListWidget(area);
    // The list takes all spare height; each relatives row below has the fixed height set in
    // buildRelatives.
    col->addWidget(listGrid, 1);
    parentsCaption = CaptionBar("Panel13", u("Seçili Olan Kişi İçin Anne - Baba Listesi"), area);
    col->addWidget(parentsCaption);
    // Only the parents grid goes without the mother and father name columns.
    col->addWidget(buildRelatives(Q_AB, "ZYRXDBGrid2", false, m_parents));
    childrenCaption = CaptionBar("Panel15", u("Seçili Olan Kişi İçin Çocuk Listesi"), area);
    col->addWidget(childrenCaption);
    col->addWidget(buildRelatives(Cocuk_Q, "ZYRXDBGrid4", true, m_children));
    siblingsCaption = CaptionBar("Panel7", u("Seçili Olan Kişi İçin Kardeş Listesi"), area);
    col->addWidget(siblingsCaption);
    col->addWidget(buildRelatives(Q_Kardes, "ZYRXDBGrid3", true, m_siblings));
    parentsGrid = m_parents.grid;
    childrenGrid = m_children.grid;
    siblingsGrid = m_siblings.grid;

    QLIST.afterScroll = [this](Dataset&) { AfterScroll(); };
}

QWidget* FirstDegreeScreen::buildRelatives(Dataset& ds, const char* gridName, bool parentNames, Relatives& out)
{
    // The photograph with two lines of name below it, so that a name of several words shows whole.
    constexpr QSize photo(77, 92);
    // With a line spacing of 16 the photo and two lines need 2 + 92 + 32 + 2 = 128 pixels; with 9
    // they need 114, and the 115 floor wins.
    const int height = std::max(115, 2 + photo.height() + 2 * fontMetrics().lineSpacing() + 2);
    auto* row = new QWidget(this);
    row->setFixedHeight(height);
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(0);

    auto* grid = new DataGrid(row);
    grid->setObjectName(u(gridName));
    grid->setContextMenuPolicy(Qt::NoContextMenu);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setFixedHeight(height);
    grid->setDataset(&ds);
    for (const auto& c : kRelativesColumns) {
        grid->addColumn(u(c[0]), u(c[1]));
        // The mother and father name columns go right after SOYAD, in that order.
        if (parentNames && qstrcmp(c[0], "SOYAD") == 0) {
            grid->addColumn(u("ANNE_ADI_2"), u("Anne Adı"));
            grid->addColumn(u("BABA_ADI_2"), u("Baba Adı"));
        }
    }
    // Lets eventFilter take Enter on this grid and open the relative's card.
    grid->installEventFilter(this);
    connect(grid, &QAbstractItemView::doubleClicked, this, [this, grid] { OpenRelativeCard(grid); });
    h->addWidget(grid, 1);

    auto* side = new QFrame(row);
    side->setObjectName(u(gridName) + u("Resim"));
    side->setFixedWidth(79);
    side->setFrameShape(QFrame::Panel);
    auto* v = new QVBoxLayout(side);
    v->setContentsMargins(1, 1, 1, 1);
    v->setSpacing(0);
    out.picture = new PersonPicture(side);
    out.picture->setFixedSize(photo);
    out.name = new NameLabel(side);
    v->addWidget(out.picture);
    v->addWidget(out.name, 1);
    h->addWidget(side);

    out.grid = grid;
    // out is always one of the three Relatives members, so the captured pointer stays valid as
    // long as this screen and its connections exist.
    const Relatives* r = &out;
    connect(&ds, &Dataset::currentChanged, this, [this, r] { showPicture(*r); });
    // Closing a dataset clears its picture and name through showPicture's empty branch.
    connect(&ds, &Dataset::closed, this, [this, r] { showPicture(*r); });
    return row;
}

void FirstDegreeScreen::showPicture(const Relatives& r)
{
    Dataset* ds = r.grid ? r.grid->dataset() : nullptr;
    // No dataset, a closed one or an empty one all clear the photograph and the name.
    if (!ds || !ds->active() || ds->isEmpty()) {
        r.picture->clear();
        r.name->clear();
        return;
    }
    r.picture->setData(ds->value(u("RESIM")).toByteArray());
    r.name->setText(ds->text(u("AD")));
}

PersonPicture* FirstDegreeScreen::picture(const DataGrid* grid) const
{
    const Relatives* r = relativesOf(grid);
    return r ? r->picture : nullptr;
}

QLabel* FirstDegreeScreen::pictureName(const DataGrid* grid) const
{
    const Relatives* r = relativesOf(grid);
    return r ? r->name : nullptr;
}

const FirstDegreeScreen::Relatives* FirstDegreeScreen::relativesOf(const DataGrid* grid) const
{
    // Null for any other grid, the main list grid included.
    for (const Relatives* r : {&m_parents, &m_children, &m_siblings})
        if (r->grid == grid)
            return r;
    return nullptr;
}

void FirstDegreeScreen::closeRelatives()
{
    Q_AB.close();
    Cocuk_Q.close();
    Q_Kardes.close();
}

void FirstDegreeScreen::AfterScroll()
{
    // With no current person the relatives close and the captions keep their last text.
    if (!QLIST.active() || QLIST.isEmpty()) {
        closeRelatives();
        return;
    }
    const QString name = FullName(QLIST.text(u("AD")), QLIST.text(u("SOYAD")));
    parentsCaption->setText(name + u(" için Anne - Baba Listesi"));
    siblingsCaption->setText(name + u(" için Kardeş Listesi"));
    // A link stored as 0 names nobody, like a missing one.
    m_p = KeyValueText(QLIST.value(u("BLKISIKODU")));
    // Set before any dataset opens, because every calc-field hook reads them for each row.
    m_f = KeyText(QLIST.value(u("BABA_KOD")));
    m_m = KeyText(QLIST.value(u("ANNE_KOD")));
    WaitCursor cursor;
    // Closed first, so a grid whose statement is skipped below shows nothing instead of the
    // previous person's rows.
    closeRelatives();
    // Each dataset is opened on its own so that a refused statement leaves only its grid empty.
    const QStringList parents = ParentsStatement(m_f, m_m);
    // Without a parents statement Q_AB stays closed; the children statement always runs, and the
    // siblings one only when it is built.
    if (!parents.isEmpty()) {
        Q_AB.setSql(JoinStatement(parents));
        Q_AB.open();
    }
    Cocuk_Q.setSql(JoinStatement(ChildrenStatement(m_p)));
    Cocuk_Q.open();
    const QStringList siblings = SiblingsStatement(m_p, m_f, m_m);
    if (!siblings.isEmpty()) {
        Q_Kardes.setSql(JoinStatement(siblings));
        Q_Kardes.open();
    }
}

void FirstDegreeScreen::afterShowSteps()
{
    filterTabs->setCurrentWidget(filterPage);
    NameEdit->setFocus();
}

void FirstDegreeScreen::afterFilter()
{
    // An empty list has no current person, so the relatives are closed here too.
    if (QLIST.isEmpty())
        closeRelatives();
}

Dataset& FirstDegreeScreen::personDataset()
{
    // Outside navigate the list always answers.
    if (!m_navigating)
        return QLIST;
    const QWidget* focused = focusWidget();
    if (within(focused, parentsGrid))
        return Q_AB;
    if (within(focused, siblingsGrid))
        return Q_Kardes;
    // The children grid and any other focus fall back to the list.
    return QLIST;
}

void FirstDegreeScreen::navigate(PersonScreen screen)
{
    m_navigating = true;
    // Clears m_navigating on every way out of this function, an exception from OpenScreenForPerson
    // included.
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{m_navigating};
    OpenScreenForPerson(screen);
}

void FirstDegreeScreen::OpenRelativeCard(DataGrid* grid)
{
    if (Dataset* ds = grid->dataset())
        OpenCardFor(*ds);
}

void FirstDegreeScreen::afterCardClosed(Dataset& from, const QVariant& listKey, const QVariant&, bool edited)
{
    // The list's own card brings the rows back only when something was saved; a relative's
    // card always does.
    if (&from == &QLIST && !edited)
        return;
    // The third grid to restore is the siblings grid when the list's card closed, otherwise the
    // grid the card came from, which may be Q_AB itself.
    Dataset& third = &from == &QLIST ? Q_Kardes : from;
    // Keys are read before Filter, while each dataset still sits on the row the user had.
    auto keyOf = [](Dataset& ds) { return ds.active() && !ds.isEmpty() ? ds.value(u("BLKISIKODU")) : QVariant(); };
    const QVariant parentKey = keyOf(Q_AB);
    const QVariant thirdKey = keyOf(third);
    Filter();
    // The list is located before the relatives, whose contents depend on the list's current row.
    if (listKey.isValid() && !QLIST.isEmpty())
        QLIST.locate(u("BLKISIKODU"), listKey);
    if (parentKey.isValid() && Q_AB.active() && !Q_AB.isEmpty())
        Q_AB.locate(u("BLKISIKODU"), parentKey);
    if (thirdKey.isValid() && third.active() && !third.isEmpty())
        third.locate(u("BLKISIKODU"), thirdKey);
}

bool FirstDegreeScreen::eventFilter(QObject* watched, QEvent* event)
{
    // Enter in one of the three relatives grids opens that row's card and is consumed; anything
    // else goes to ListScreen.
    if (isEnter(event))
        for (DataGrid* grid : {parentsGrid, childrenGrid, siblingsGrid})
            if (watched == grid) {
                OpenRelativeCard(grid);
                return true;
            }
    return ListScreen::eventFilter(watched, event);
}

rpt::Report FirstDegreeScreen::listReport() { return Akr1ListReport(QLIST, Q_AB, Q_Kardes, Cocuk_Q); }

void FirstDegreeScreen::showListReport() { rpt::showPreview(rpt::layoutReport(listReport()), this); }
