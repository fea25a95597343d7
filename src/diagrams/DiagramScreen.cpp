#include "diagrams/DiagramScreen.h"

#include "controls/ZyWinButton.h"
#include "core/Messages.h"
#include "core/FrontEnd.h"
#include "core/Refusal.h"
#include "core/SqlText.h"
#include "data/DataModule.h"
#include "data/DatasetRoutines.h"
#include "diagrams/LegendShapes.h"
#include "family/BoxCaption.h"
#include "family/DiagramSettings.h"
#include "persons/K_KisiU.h"
#include "ui/DialogService.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QSpinBox>
#include <QStyle>
#include <QFileInfo>
#include <QSignalBlocker>
#include <QTabWidget>

#include <memory>

namespace {

bool settingOn(const QString& field)
{
    TD_Genel* dm = D_Genel();
    return dm && dm->Ayar_Ds.active() && !dm->Ayar_Ds.isEmpty() && dm->Ayar_Ds.value(field).toString() == QLatin1String("True");
}

ListScreenOptions withPages(ListScreenOptions o)
{
    o.diagramPages = true;
    o.diagramNote = true;
    return o;
}

} // namespace

TDiagramScreen::TDiagramScreen(const DiagramScreenOptions& options, QWidget* parent)
    : TListScreen(withPages(options.list), parent), m_diagram(options)
{
    QLIST.addCalcField(QStringLiteral("ADI_SOYADI"), fb::SqlType::Text, 60);
    listAndTreeTabs->setTabVisible(listAndTreeTabs->indexOf(verticalTreePage), false);

    // Beyond the bitmap: other picture files and the printer.
    auto* extra = new TZyWinButton(diagramToolsPanel);
    extra->setObjectName(QStringLiteral("BtnBaskaKaydet"));
    extra->setCaption(QStringLiteral("Başka Biçimde Kaydet"));
    extra->setToolTip(QStringLiteral("SVG, PDF ya da PNG olarak kaydet"));
    extra->setFixedSize(160, 28);
    auto* print = new TZyWinButton(diagramToolsPanel);
    print->setObjectName(QStringLiteral("BtnSemaYazdir"));
    print->setCaption(QStringLiteral("Yazdır"));
    print->setToolTip(QStringLiteral("Şemayı sayfalara bölerek yazdır"));
    print->setFixedSize(90, 28);
    auto* bar = static_cast<QHBoxLayout*>(diagramToolsPanel->layout());
    const int at = bar->indexOf(zoomPanel) + 1;
    bar->insertWidget(at, extra);
    bar->insertWidget(at + 1, print);
    connect(extra, &TZyWinButton::OnClick, this, [this] { SaveAsOtherFile(); });
    connect(print, &TZyWinButton::OnClick, this, [this] { PrintDiagram(); });
    int pos = at + 2;
    for (const auto& [name, label] : m_diagram.legend) {
        auto* shape = new TLegendShape(name, diagramToolsPanel);
        shape->setFixedSize(30, 20);
        if (name == QLatin1String("Shape5"))
            shape->setBrushColor(QColor(0, 128, 128)); // the colour of group boxes
        m_legend << shape;
        bar->insertWidget(pos++, shape);
        auto* l = new QLabel(label, diagramToolsPanel);
        bar->insertWidget(pos++, l);
    }
}

TDiagramScreen::~TDiagramScreen() { delete m_panel; }

QWidget* TDiagramScreen::legendShape(const QString& name) const
{
    for (TLegendShape* f : m_legend)
        if (f->objectName() == name)
            return f;
    return nullptr;
}

void TDiagramScreen::paintLegend()
{
    PaintLegendShapes(m_legend);
}

void TDiagramScreen::beforeShowSteps() { paintLegend(); }

void TDiagramScreen::calcFields(Dataset& dataset)
{
    TListScreen::calcFields(dataset);
    dataset.setValue(QStringLiteral("ADI_SOYADI"), dataset.text(QStringLiteral("AD")) + QLatin1Char(' ') + dataset.text(QStringLiteral("SOYAD")));
}

QString TDiagramScreen::currentKey() const { return KeyValueText(QLIST.value(QStringLiteral("BLKISIKODU"))); }

bool TDiagramScreen::BuildTree()
{
    if (!QLIST.active() || QLIST.isEmpty()) {
        listAndTreeTabs->setCurrentWidget(listPage);
        ShowInfo(kListeKayitYok);
        return false;
    }
    const QString key = currentKey();
    if (!m_force && key == m_treeKey)
        return true;
    m_treeKey = key;
    m_tree.clear();
    DiagramBuildOptions o;
    o.g1 = settingOn(QStringLiteral("G1"));
    o.captionTemplate = CurrentDiagramSettings().panelCaptions;
    m_tree = makeTree(key.toLongLong(), o);
    return true;
}

TreeNodes TDiagramScreen::makeTree(qint64 key, const DiagramBuildOptions& options)
{
    return m_diagram.build ? m_diagram.build(D_Genel()->DB_KUSAK, D_Genel()->TR_KUSAK, key, options) : TreeNodes();
}

void TDiagramScreen::CreatePanel()
{
    delete m_panel;
    m_panel = new TTreePanel(this);
    const DiagramSettings s = CurrentDiagramSettings();
    m_panel->BoxWidth = s.boxWidth;
    m_panel->BoxHeight = m_diagram.boxHeight > 0 ? m_diagram.boxHeight : CaptionBoxHeight(s.font.pointSize(), s.panelCaptions);
    m_panel->oddBarEnd = m_diagram.oddBarEnd;
    m_panel->TreeView = &m_tree;
    m_panel->ShowPhotos = settingOn(m_diagram.photoSwitch);
    m_panel->readPhotos = [](const std::vector<qint64>& keys) {
        return ReadPhotos(D_Genel()->DB_KUSAK, D_Genel()->TR_KUSAK, keys);
    };
    connect(m_panel, &TTreePanel::openPersonCard, this, [this](qint64 key) { OpenPersonCard(key); });
    m_panel->BuildDiagram(diagramScrollArea);
}

void TDiagramScreen::diagramPageShown(QWidget* page)
{
    if (page != horizontalTreePage)
        return;
    std::unique_ptr<WaitCursor> wait(m_diagram.waitOnPageChange ? new WaitCursor : nullptr);
    const QString key = currentKey();
    if (key == m_panelKey && m_panel)
        return; // the same person's diagram, with its zoom and collapsed boxes
    zoomSpinBox->setValue(100);
    delete m_panel;
    m_panel = nullptr;
    if (!BuildTree())
        return;
    m_treeKey = m_panelKey = key;
    CreatePanel();
}

void TDiagramScreen::RebuildDiagram()
{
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
    m_panel->ApplyZoom(zoomSpinBox->value());
}

void TDiagramScreen::ApplyZoom(int percent)
{
    if (m_panel)
        m_panel->ApplyZoom(percent);
}

void TDiagramScreen::diagramPageF5Pressed()
{
    switch (m_diagram.f5) {
    case DiagramScreenOptions::F5::Rebuild: RebuildDiagram(); break;
    case DiagramScreenOptions::F5::Print: PrintList(); break;
    case DiagramScreenOptions::F5::ZoomIn: ZoomIn(); break;
    }
}

void TDiagramScreen::openedForPerson()
{
    if (!BuildTree())
        return;
    m_treeKey = m_panelKey = currentKey();
    CreatePanel();
    const QSignalBlocker block(listAndTreeTabs); // the page change would build it again
    listAndTreeTabs->setCurrentWidget(horizontalTreePage);
}

void TDiagramScreen::CanvasToBitmap(const QString& fileName, int formatIndex)
{
    if (!m_panel)
        return;
    try {
        m_panel->CanvasToBitmap(fileName, formatIndex);
    } catch (const Refusal& r) {
        ShowInfo(r.text());
    }
}

void TDiagramScreen::SaveAsOtherFile()
{
    if (!m_panel)
        return;
    FileRequest r;
    r.filter = QStringLiteral("SVG Çizim (*.svg);;PDF Belgesi (*.pdf);;PNG Resim (*.png);;24-bit Bit Eşlem (*.bmp)");
    int chosen = 1;
    r.chosenFilterIndex = &chosen;
    QString name = DialogService::instance().saveFile(this, r);
    if (name.isEmpty())
        return;
    static const char* const kExt[] = {".svg", ".pdf", ".png", ".bmp"};
    if (QFileInfo(name).suffix().isEmpty())
        name += QLatin1String(kExt[std::clamp(chosen, 1, 4) - 1]);
    try {
        m_panel->SaveAs(name);
    } catch (const Refusal& e) {
        ShowInfo(e.text());
    }
}

void TDiagramScreen::PrintDiagram()
{
    if (m_panel)
        m_panel->PrintPreview();
}

void TDiagramScreen::OpenPersonCard(qint64 key)
{
    if (key <= 0)
        return;
    std::unique_ptr<TK_KisiF> card(new TK_KisiF(this));
    ReopenDataset(card->KISI_DS, QStringLiteral("KISI"), QStringLiteral("BLKISIKODU=") + QuotedStr(QString::number(key)));
    card->exec();
}

void TDiagramScreen::afterCardClosed(Dataset& from, const QVariant& listKey, const QVariant& fromKey, bool edited)
{
    // The list's card: Filter again and find the person; the diagram stays as it was.
    TListScreen::afterCardClosed(from, listKey, fromKey, edited);
}
