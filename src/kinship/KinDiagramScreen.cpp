/*
 * A DiagramScreen that, under its person list, shows one kind of relative of the list's current
 * person in a grid beside a photograph and name, and draws them as a tree. The options decide
 * between second-degree and cousin mode. That choice selects the calculated fields, the grid
 * columns, the SQL statement and the tree builder. Each scroll of QLIST reruns the Relatives query
 * through AfterScroll and renames the caption bar. The photograph follows the current relative.
 * While a navigation button runs, the relatives grid having the focus makes personDataset return
 * Relatives instead of QLIST.
 */
#include "kinship/KinDiagramScreen.h"

#include "controls/DataGrid.h"
#include "core/FrontEnd.h"
#include "core/SqlText.h"
#include "data/DataModule.h"
#include "family/kinship/CousinKin.h"
#include "family/names/PersonName.h"
#include "familydb/search/KisiFilterDb.h"
#include "family/kinship/SecondDegreeKin.h"
#include "kinship/CaptionBar.h"
#include "kinship/KinReport.h"
#include "kinship/RelativesColumns.h"
#include "persons/PersonPicture.h"
#include "ui/NameLabel.h"
#include "reports/ReportLayout.h"
#include "ui/PrintPreview.h"

#include <QAction>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QStyle>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

// True only for key presses of Return or the keypad Enter key.
bool isEnter(QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

ListScreenOptions listOptions(ListScreenOptions o)
{
    o.nameEditName = u("Edit6");
    // The print shortcut is turned off in the list options, and F5 is mapped to Print in withList
    // instead.
    o.printShortcut = false; // F4 does nothing here
    return o;
}

KinScreenOptions withList(KinScreenOptions o)
{
    o.diagram.list = listOptions(o.diagram.list);
    o.diagram.f5 = DiagramScreenOptions::F5::Print;
    return o;
}

} // namespace

KinDiagramScreen::KinDiagramScreen(const KinScreenOptions& options, QWidget* parent)
    : DiagramScreen(withList(options).diagram, parent),
      Relatives(CurrentDataModule()->DB_KUSAK, CurrentDataModule()->TR_KUSAK, this), m_kin(options)
{
    Relatives.setObjectName(m_kin.datasetName);
    AddGenderField(Relatives);
    // DURUMU_C holds the relation label in both modes, and KUZENLIK_STR exists only in cousin
    // mode.
    Relatives.addCalcField(u("DURUMU_C"), fb::SqlType::Text, 20);
    if (m_kin.cousins)
        Relatives.addCalcField(u("KUZENLIK_STR"), fb::SqlType::Text, 100);
    // Run for each row: cousins get a relation from DURUM and a text built from both parents'
    // names, while second-degree rows get a relation from DURUM and CINSIYET.
    Relatives.onCalcFields = [this](Dataset& ds) {
        CalcGenderField(ds);
        if (m_kin.cousins) {
            ds.setValue(u("DURUMU_C"), CousinRelation(ds.value(u("DURUM"))));
            ds.setValue(u("KUZENLIK_STR"),
                        CousinParentText(ds.value(u("DURUM")), ds.value(u("ANNE_ADI")), ds.value(u("ANNE_SOYADI")),
                                         ds.value(u("BABA_ADI")), ds.value(u("BABA_SOYADI"))));
        } else {
            ds.setValue(u("DURUMU_C"), SecondDegreeRelation(ds.value(u("DURUM")), ds.value(u("CINSIYET"))));
        }
    };

    addToolButton(u("BtnKartAc"), u("Kişi Kartını Aç"), u("Kişi Kartını Aç (F8)"),
                  style()->standardIcon(QStyle::SP_FileIcon), [this] { OpenCardFor(QLIST); });
    addToolButton(u("BtnYazdir"), u("Yazdır"), u("Yazdır"), style()->standardIcon(QStyle::SP_FileDialogContentsView),
                  [this] { PrintList(); });
    addToolButton(u("BtnOzellestir"), u("Özelleştir"), u("Özelleştir"),
                  style()->standardIcon(QStyle::SP_FileDialogDetailedView), [this] { Customize(); });
    addNavigationButtons(m_kin.navigation);
    // The same buttons, but on the current relative while the relatives grid has the focus.
    for (const PersonScreen target : m_kin.navigation)
        if (auto* a = commandToolBar->findChild<QAction*>(NavigationActionName(target))) {
            disconnect(a, &QAction::triggered, this, nullptr);
            connect(a, &QAction::triggered, this, [this, target] {
                m_navigating = true;
                struct Reset {
                    bool& f;
                    ~Reset() { f = false; }
                } reset{m_navigating};
                OpenScreenForPerson(target);
            });
        }
    addCloseButton();
    buildRelativesArea();
    QLIST.afterScroll = [this](Dataset&) { AfterScroll(); };
}

void KinDiagramScreen::buildRelativesArea()
{
    auto* v = static_cast<QVBoxLayout*>(listPage->layout());
    relativesCaption = CaptionBar("Panel13", m_kin.designCaption, listPage);
    v->addWidget(relativesCaption);
    // The photograph with two lines of name below it, so that a name of several words shows whole.
    auto* row = new QWidget(listPage);
    // The row is at least 158 px high. Otherwise its height is the photo, two text lines and 4 px
    // of border; for example, 125 + 2 * 16 + 4 = 161 px.
    row->setFixedHeight(std::max(158, 2 + m_kin.photoSize.height() + 2 * fontMetrics().lineSpacing() + 2));
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(0);
    relativesGrid = new DataGrid(row);
    relativesGrid->setObjectName(u("ZYRXDBGrid2"));
    relativesGrid->setContextMenuPolicy(Qt::NoContextMenu);
    relativesGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    relativesGrid->setDataset(&Relatives);
    if (m_kin.cousins) {
        relativesGrid->addColumn(u("DURUMU_C"), u("Kuzenlik"));
        relativesGrid->addColumn(u("AD"), u("Adı"));
        relativesGrid->addColumn(u("SOYAD"), u("Soyadı"));
        relativesGrid->addColumn(u("KUZENLIK_STR"), u("Kuzenlik Ebeveyn"));
        relativesGrid->addColumn(u("AILE_AD"), u("Aile Adı"));
        relativesGrid->addColumn(u("GURUP"), u("Grubu"));
        bool on = false;
        // In cousin mode only the run of kRelativesColumns from OZEL_KOD1 through S_NOT inclusive
        // is added. If S_NOT comes first, the loop stops with none of them added.
        for (const auto& c : kRelativesColumns) {
            on = on || qstrcmp(c[0], "OZEL_KOD1") == 0;
            if (on)
                relativesGrid->addColumn(u(c[0]), u(c[1]));
            if (qstrcmp(c[0], "S_NOT") == 0)
                break;
        }
        relativesGrid->addColumn(u("KAYDEDEN"), u("Kaydeden"));
        relativesGrid->addColumn(u("DUZENLEYEN"), u("Düzenleyen"));
        relativesGrid->addColumn(u("BLKISIKODU"), u("Bl.Kişi Kodu"));
        relativesGrid->addColumn(u("KISI_KOD"), u("Kişi Kodu"));
    } else {
        for (const auto& c : kRelativesColumns)
            relativesGrid->addColumn(qstrcmp(c[0], "DURUM") == 0 ? u("DURUMU_C") : u(c[0]), u(c[1]));
    }
    relativesGrid->installEventFilter(this);
    connect(relativesGrid, &QAbstractItemView::doubleClicked, this, [this] { OpenRelativeCard(); });
    h->addWidget(relativesGrid, 1);

    auto* side = new QFrame(row);
    side->setObjectName(u("PanelResim"));
    side->setFixedWidth(105);
    side->setFrameShape(QFrame::Panel);
    auto* sv = new QVBoxLayout(side);
    sv->setContentsMargins(1, 1, 1, 1);
    sv->setSpacing(0);
    m_picture = new PersonPicture(side);
    m_picture->setFixedSize(m_kin.photoSize);
    m_name = new NameLabel(side);
    sv->addWidget(m_picture, 0, Qt::AlignHCenter);
    sv->addWidget(m_name, 1);
    h->addWidget(side);
    v->addWidget(row);
    // The picture is refreshed on each move of the current relative and cleared when the dataset
    // closes.
    connect(&Relatives, &Dataset::currentChanged, this, [this] { showPicture(); });
    connect(&Relatives, &Dataset::closed, this, [this] { showPicture(); });
}

void KinDiagramScreen::showPicture()
{
    if (!Relatives.active() || Relatives.isEmpty()) {
        m_picture->clear();
        m_name->clear();
        return;
    }
    m_picture->setData(Relatives.value(u("RESIM")).toByteArray());
    m_name->setText(Relatives.text(u("AD")));
}

void KinDiagramScreen::RunRelatives()
{
    // The query is closed first, so it stays closed when the list is empty or no statement is
    // produced.
    Relatives.close();
    if (!QLIST.active() || QLIST.isEmpty())
        return;
    const QString p = KeyValueText(QLIST.value(u("BLKISIKODU")));
    const QString f = KeyText(QLIST.value(u("BABA_KOD"))), m = KeyText(QLIST.value(u("ANNE_KOD")));
    // The statement is built from the person's key and the father's and mother's keys taken from
    // QLIST.
    const QStringList statement = m_kin.cousins ? CousinsStatement(p, f, m) : SecondDegreeStatement(p, f, m);
    if (statement.isEmpty())
        return;
    Relatives.setSql(JoinStatement(statement));
    Relatives.open();
}

void KinDiagramScreen::AfterScroll()
{
    WaitCursor cursor;
    RunRelatives();
    const QString name =
        QLIST.active() && !QLIST.isEmpty() ? FullName(QLIST.text(u("AD")), QLIST.text(u("SOYAD"))) : u(" ");
    relativesCaption->setText(name + m_kin.captionTail);
}

void KinDiagramScreen::afterFilter()
{
    AfterScroll();
    listAndTreeTabs->setCurrentWidget(listPage);
    listGrid->setFocus();
}

void KinDiagramScreen::afterShowSteps()
{
    // This screen hides the vertical tree page and opens on the list page with the filter page in
    // front.
    listAndTreeTabs->setTabVisible(listAndTreeTabs->indexOf(verticalTreePage), false);
    listAndTreeTabs->setCurrentWidget(listPage);
    filterTabs->setCurrentWidget(filterPage);
    NameEdit->setFocus();
}

// Both parameters are ignored; the tree always comes from QLIST's current person and the Relatives
// rows.
TreeNodes KinDiagramScreen::makeTree(qint64, const DiagramBuildOptions&)
{
    // The rows of the list's current person, in the order the server gives them.
    RunRelatives();
    KinTreeRoot root;
    root.ad = QLIST.text(u("AD"));
    root.soyad = QLIST.text(u("SOYAD"));
    root.cinsiyet = QLIST.value(u("CINSIYET"));
    root.key = QLIST.value(u("BLKISIKODU")).toLongLong();
    std::vector<KinTreeRow> rows;
    if (Relatives.active()) {
        // The record number is saved before the walk and restored afterwards, so the grid keeps
        // its current relative and photograph. A negative value skips the restore.
        const int keep = Relatives.recNo();
        for (Relatives.first(); !Relatives.eof(); Relatives.next()) {
            KinTreeRow r;
            r.durum = Relatives.value(u("DURUM")).toInt();
            r.cinsiyet = Relatives.value(u("CINSIYET"));
            r.ad = Relatives.text(u("AD"));
            r.soyad = Relatives.text(u("SOYAD"));
            r.key = Relatives.value(u("BLKISIKODU")).toLongLong();
            r.label = Relatives.text(u("DURUMU_C"));
            rows.push_back(std::move(r));
        }
        if (keep >= 0)
            Relatives.moveTo(keep);
    }
    return m_kin.cousins ? CousinTree(root, rows) : SecondDegreeTree(root, rows);
}

Dataset& KinDiagramScreen::personDataset()
{
    // Relatives is returned only while a navigation handler runs and the focus is on the relatives
    // grid or one of its children.
    if (m_navigating) {
        const QWidget* w = focusWidget();
        if (w && (w == relativesGrid || relativesGrid->isAncestorOf(w)))
            return Relatives;
    }
    return QLIST;
}

void KinDiagramScreen::OpenRelativeCard() { OpenCardFor(Relatives); }

void KinDiagramScreen::afterCardClosed(Dataset&, const QVariant& listKey, const QVariant&, bool)
{
    // Whatever happened in the card: the list again, on the same person and relative.
    const QVariant relativeKey =
        Relatives.active() && !Relatives.isEmpty() ? Relatives.value(u("BLKISIKODU")) : QVariant();
    Filter();
    if (listKey.isValid() && !QLIST.isEmpty())
        QLIST.locate(u("BLKISIKODU"), listKey);
    if (relativeKey.isValid() && Relatives.active() && !Relatives.isEmpty())
        Relatives.locate(u("BLKISIKODU"), relativeKey);
}

bool KinDiagramScreen::eventFilter(QObject* watched, QEvent* event)
{
    // Enter on the relatives grid opens the card and is consumed here; every other event goes to
    // the base filter.
    if (watched == relativesGrid && isEnter(event)) {
        OpenRelativeCard();
        return true;
    }
    return DiagramScreen::eventFilter(watched, event);
}

rpt::Report KinDiagramScreen::listReport()
{
    return KinListReport(QLIST, Relatives, m_kin.reportTitle, m_kin.subListHeader);
}

void KinDiagramScreen::showListReport() { rpt::showPreview(rpt::layoutReport(listReport()), this); }
