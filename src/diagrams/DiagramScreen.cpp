/*
 * Implements the shared tree screen on top of ListScreen: it adds export, print and share buttons
 * and legend shapes to the diagram bar, builds a TreeNodes tree for the list's current person
 * through the options' builder, and owns a TreePanel that draws it. Two keys track what is
 * current: m_treeKey is the person m_tree was built for, m_panelKey the person the live panel
 * shows. BuildTree skips rebuilding for the same key unless m_force is set, and CreatePanel is
 * called only after BuildTree succeeds, because the panel reads m_tree. Saving goes through
 * AskSaveZoom and SaveZoomScope, and a Refusal is shown as an info message.
 */
#include "diagrams/DiagramScreen.h"

#include "controls/FlatButton.h"
#include "controls/FlowLayout.h"
#include "core/Messages.h"
#include "core/FrontEnd.h"
#include "core/Refusal.h"
#include "core/SqlText.h"
#include "data/DataModule.h"
#include "data/DatasetRoutines.h"
#include "diagrams/DiagramSaveZoom.h"
#include "diagrams/LegendShapes.h"
#include "family/names/PersonName.h"
#include "family/trees/BoxCaption.h"
#include "family/trees/DiagramSettings.h"
#include "persons/PersonCard.h"
#include "persons/ShareDialog.h"
#include "ui/DialogService.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QSpinBox>
#include <QStyle>
#include <QFileInfo>
#include <QSignalBlocker>
#include <QTabWidget>

#include <algorithm>
#include <memory>

namespace {

// True only when a data module exists, its settings dataset is open and has a record, and the
// field holds the text "True"; anything else counts as off.
bool settingOn(const QString& field)
{
    DataModule* dm = CurrentDataModule();
    return dm && dm->Ayar_Ds.active() && !dm->Ayar_Ds.isEmpty()
           && dm->Ayar_Ds.value(field).toString() == QLatin1String("True");
}

// Every diagram screen needs the diagram page and note, so these are forced on before ListScreen
// is built from the options.
ListScreenOptions withPages(ListScreenOptions o)
{
    o.diagramPages = true;
    o.diagramNote = true;
    return o;
}

} // namespace

DiagramScreen::DiagramScreen(const DiagramScreenOptions& options, QWidget* parent)
    : ListScreen(withPages(options.list), parent), m_diagram(options)
{
    // A computed full-name column, filled in calcFields from AD and SOYAD.
    QLIST.addCalcField(QStringLiteral("ADI_SOYADI"), fb::SqlType::Text, 60);
    // These screens use only the horizontal tree page; the vertical one is hidden.
    listAndTreeTabs->setTabVisible(listAndTreeTabs->indexOf(verticalTreePage), false);

    // Beyond the bitmap: other picture files and the printer.
    auto* extra = new FlatButton(diagramToolsPanel);
    extra->setObjectName(QStringLiteral("BtnBaskaKaydet"));
    extra->setCaption(QStringLiteral("Başka Biçimde Kaydet"));
    extra->setToolTip(QStringLiteral("SVG, PDF ya da PNG olarak kaydet"));
    extra->setFixedSize(160, 28);
    auto* print = new FlatButton(diagramToolsPanel);
    print->setObjectName(QStringLiteral("BtnSemaYazdir"));
    print->setCaption(QStringLiteral("Yazdır"));
    print->setToolTip(QStringLiteral("Şemayı sayfalara bölerek yazdır"));
    print->setFixedSize(90, 28);
    auto* share = new FlatButton(diagramToolsPanel);
    share->setObjectName(QStringLiteral("AileSitesiButton"));
    share->setCaption(QStringLiteral("Aile Sitesi..."));
    share->setToolTip(QStringLiteral("Bu ağacın kişilerini tek dosyalık bir web sayfası olarak paylaş"));
    share->setFixedSize(110, 28);
    // The tool panel's layout is used as a FlowLayout; the three buttons go right after the zoom
    // panel, at positions at, at+1 and at+2.
    auto* bar = static_cast<FlowLayout*>(diagramToolsPanel->layout());
    const int at = bar->indexOf(zoomPanel) + 1;
    bar->insertWidget(at, extra);
    bar->insertWidget(at + 1, print);
    bar->insertWidget(at + 2, share);
    connect(extra, &FlatButton::OnClick, this, [this] { SaveAsOtherFile(); });
    connect(print, &FlatButton::OnClick, this, [this] { PrintDiagram(); });
    connect(share, &FlatButton::OnClick, this, [this] { ShareTree(); });
    // Legend entries follow the three buttons, each at the next position, so they keep the order
    // of m_diagram.legend.
    int pos = at + 3;
    for (const auto& [name, label] : m_diagram.legend) {
        // A shape and its text go to a next row together.
        auto* entry = new QWidget(diagramToolsPanel);
        auto* row = new QHBoxLayout(entry);
        row->setContentsMargins(0, 0, 4, 0);
        auto* shape = new LegendShape(name, entry);
        shape->setFixedSize(30, 20);
        // Shape5 gets a fixed teal brush here; PaintLegendShapes leaves it so, since its name
        // matches none of the box-kind patterns.
        if (name == QLatin1String("Shape5"))
            shape->setBrushColor(QColor(0, 128, 128)); // the colour of group boxes
        m_legend << shape;
        row->addWidget(shape);
        row->addWidget(new QLabel(label, entry));
        bar->insertWidget(pos++, entry);
    }
}

// Deleting a QWidget removes it from its parent's children, so Qt does not free the panel a second
// time.
DiagramScreen::~DiagramScreen() { delete m_panel; }

// Linear search by object name over the shapes made in the constructor; nullptr when none matches.
QWidget* DiagramScreen::legendShape(const QString& name) const
{
    for (LegendShape* f : m_legend)
        if (f->objectName() == name)
            return f;
    return nullptr;
}

void DiagramScreen::paintLegend() { PaintLegendShapes(m_legend); }

// The legend is coloured from the current settings before each showing, so settings saved since
// the last showing appear.
void DiagramScreen::beforeShowSteps() { paintLegend(); }

void DiagramScreen::calcFields(Dataset& dataset)
{
    ListScreen::calcFields(dataset);
    dataset.setValue(QStringLiteral("ADI_SOYADI"),
                     FullName(dataset.text(QStringLiteral("AD")), dataset.text(QStringLiteral("SOYAD"))));
}

QString DiagramScreen::currentKey() const { return KeyValueText(QLIST.value(QStringLiteral("BLKISIKODU"))); }

bool DiagramScreen::BuildTree()
{
    // A closed or empty list sends the user back to the list page with a message; false tells
    // callers not to make a panel.
    if (!QLIST.active() || QLIST.isEmpty()) {
        listAndTreeTabs->setCurrentWidget(listPage);
        ShowInfo(kListeKayitYok);
        return false;
    }
    const QString key = currentKey();
    // Same person and no forced rebuild: m_tree is kept, and true lets callers still make a panel
    // on it.
    if (!m_force && key == m_treeKey)
        return true;
    m_treeKey = key;
    m_tree.clear();
    DiagramBuildOptions o;
    // The G1 switch and the caption template are read from the settings on every build.
    o.g1 = settingOn(QStringLiteral("G1"));
    o.captionTemplate = CurrentDiagramSettings().panelCaptions;
    // The key text becomes a number; text that is not a number gives 0.
    m_tree = makeTree(key.toLongLong(), o);
    return true;
}

TreeNodes DiagramScreen::makeTree(qint64 key, const DiagramBuildOptions& options)
{
    // Without a builder in the options the tree is empty; a subclass may override makeTree
    // instead.
    return m_diagram.build ? m_diagram.build(CurrentDataModule()->DB_KUSAK, CurrentDataModule()->TR_KUSAK, key, options)
                           : TreeNodes();
}

void DiagramScreen::CreatePanel()
{
    // The earlier panel is freed first, so the screen has one panel at a time.
    delete m_panel;
    m_panel = new TreePanel(this);
    const DiagramSettings s = CurrentDiagramSettings();
    m_panel->BoxWidth = s.boxWidth;
    // A fixed boxHeight in the options wins; 0 lets the height follow the font size and caption
    // template.
    m_panel->BoxHeight =
        m_diagram.boxHeight > 0 ? m_diagram.boxHeight : CaptionBoxHeight(s.font.pointSize(), s.panelCaptions);
    m_panel->oddBarEnd = m_diagram.oddBarEnd;
    // The panel reads the tree through a pointer to m_tree, which the destructor outlives since
    // the panel is deleted in its body.
    m_panel->TreeView = &m_tree;
    m_panel->ShowPhotos = settingOn(m_diagram.photoSwitch);
    // Photographs are read only for the box keys the panel asks for, through the current data
    // module's KUSAK database and transaction.
    m_panel->readPhotos = [](const std::vector<qint64>& keys) {
        return ReadPhotos(CurrentDataModule()->DB_KUSAK, CurrentDataModule()->TR_KUSAK, keys);
    };
    connect(m_panel, &TreePanel::openPersonCard, this, [this](qint64 key) { OpenPersonCard(key); });
    m_panel->BuildDiagram(diagramScrollArea);
}

void DiagramScreen::diagramPageShown(QWidget* page)
{
    // Only the horizontal tree page carries a diagram.
    if (page != horizontalTreePage)
        return;
    // The wait cursor exists only for screens that ask for it and goes away on every return path.
    std::unique_ptr<WaitCursor> wait(m_diagram.waitOnPageChange ? new WaitCursor : nullptr);
    const QString key = currentKey();
    if (key == m_panelKey && m_panel)
        return; // the same person's diagram, with its zoom and collapsed boxes
    // A different person's diagram starts again at 100 %.
    zoomSpinBox->setValue(100);
    delete m_panel;
    m_panel = nullptr;
    if (!BuildTree())
        return;
    // Both keys move to the new person only after BuildTree succeeded.
    m_treeKey = m_panelKey = key;
    CreatePanel();
}

void DiagramScreen::RebuildDiagram()
{
    // m_force makes BuildTree rebuild even for the same person; the Reset guard clears it on every
    // exit, including the early return and an exception.
    m_force = true;
    struct Reset {
        bool& f;
        ~Reset() { f = false; }
    } reset{m_force};
    WaitCursor wait;
    delete m_panel;
    m_panel = nullptr;
    if (!BuildTree())
        return;
    m_treeKey = m_panelKey = currentKey();
    CreatePanel();
    diagramScrollArea->update();
    // Unlike a page change, a rebuild keeps the zoom the spin box shows.
    m_panel->ApplyZoom(zoomSpinBox->value());
}

void DiagramScreen::ApplyZoom(int percent)
{
    if (m_panel)
        m_panel->ApplyZoom(percent);
}

void DiagramScreen::diagramPageF5Pressed()
{
    // Each screen picks its F5 action in its options; the default is ZoomIn.
    switch (m_diagram.f5) {
    case DiagramScreenOptions::F5::Rebuild:
        RebuildDiagram();
        break;
    case DiagramScreenOptions::F5::Print:
        PrintList();
        break;
    case DiagramScreenOptions::F5::ZoomIn:
        ZoomIn();
        break;
    }
}

void DiagramScreen::openedForPerson()
{
    if (!BuildTree())
        return;
    m_treeKey = m_panelKey = currentKey();
    CreatePanel();
    // The panel is made before the tab changes, so the page opens with the diagram ready.
    const QSignalBlocker block(listAndTreeTabs); // the page change would build it again
    listAndTreeTabs->setCurrentWidget(horizontalTreePage);
}

void DiagramScreen::CanvasToBitmap(const QString& fileName, int formatIndex)
{
    if (!m_panel)
        return;
    // The question compares against the panel's on-screen zoom; Cancel stops the save.
    const std::optional<int> zoom = AskSaveZoom(this, m_panel->layout().zoom());
    if (!zoom)
        return;
    // The scope holds the save zoom for this save and sets 0 again when the function leaves, even
    // if the save throws.
    const SaveZoomScope atZoom(*m_panel, *zoom);
    try {
        m_panel->CanvasToBitmap(fileName, formatIndex);
    } catch (const Refusal& r) {
        ShowInfo(r.text());
    }
}

void DiagramScreen::SaveAsOtherFile()
{
    if (!m_panel)
        return;
    FileRequest r;
    r.filter = QStringLiteral("SVG Çizim (*.svg);;PDF Belgesi (*.pdf);;PNG Resim (*.png);;24-bit Bit Eşlem (*.bmp)");
    // The filter index is 1-based, SVG is preselected, and the dialog writes back the filter the
    // user chose.
    int chosen = 1;
    r.chosenFilterIndex = &chosen;
    QString name = DialogService::instance().saveFile(this, r);
    if (name.isEmpty())
        return;
    static const char* const kExt[] = {".svg", ".pdf", ".png", ".bmp"};
    // A name without an extension gets the chosen filter's: chosen 3 gives kExt[2], ".png";
    // indices outside 1..4 are clamped into it.
    if (QFileInfo(name).suffix().isEmpty())
        name += QLatin1String(kExt[std::clamp(chosen, 1, 4) - 1]);
    // The zoom is asked after the file name, so Cancel here writes no file.
    const std::optional<int> zoom = AskSaveZoom(this, m_panel->layout().zoom());
    if (!zoom)
        return;
    const SaveZoomScope atZoom(*m_panel, *zoom);
    try {
        m_panel->SaveAs(name);
    } catch (const Refusal& e) {
        ShowInfo(e.text());
    }
}

void DiagramScreen::PrintDiagram()
{
    if (m_panel)
        m_panel->PrintPreview();
}

int DiagramScreen::treeGenerations() const
{
    int deepest = 0;
    for (const TreeNode* n : m_tree.preOrder())
        deepest = std::max(deepest, n->level());
    // The deepest level is divided by levelsPerGeneration, at least 1: deepest 5 on the spouse
    // screen with 2 levels per generation gives 2; an empty tree gives 0.
    return deepest / std::max(1, m_diagram.levelsPerGeneration);
}

void DiagramScreen::ShareTree()
{
    ShareDialogPreset preset;
    preset.selection = m_diagram.share;
    // The person the panel shows; before any panel exists, the list's current person.
    preset.person = (m_panelKey.isEmpty() ? currentKey() : m_panelKey).toLongLong();
    preset.generations = treeGenerations();
    RunShareFamily(this, preset);
}

void DiagramScreen::OpenPersonCard(qint64 key)
{
    // Boxes without a person key (0 or less) open nothing.
    if (key <= 0)
        return;
    // The card is modal and freed on return; its KISI dataset is reopened filtered to this one
    // person.
    std::unique_ptr<PersonCard> card(new PersonCard(this));
    ReopenDataset(card->KISI_DS, QStringLiteral("KISI"),
                  QStringLiteral("BLKISIKODU=") + QuotedStr(QString::number(key)));
    card->exec();
}

void DiagramScreen::afterCardClosed(Dataset& from, const QVariant& listKey, const QVariant& fromKey, bool edited)
{
    // The list's card: Filter again and find the person; the diagram stays as it was.
    ListScreen::afterCardClosed(from, listKey, fromKey, edited);
}
