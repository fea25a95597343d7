/*
 * Implements the widget that lays out a TreeNodes tree into boxes and draws it, with zoom,
 * collapse marks, double-click to open a card, tooltips, saving and printing. BuildDiagram runs
 * first: it keeps the settings of the build, makes m_layout, decodes photographs and puts the
 * panel into a scroll area. Scrolling to a box goes through m_pendingCentre, tried again when the
 * scroll bars' ranges change and dropped on a user scroll or click. The screen paints m_layout;
 * saving and printing go through painter(), which uses m_saveLayout while a save zoom is set.
 */
#include "diagrams/TreePanel.h"

#include "core/FrontEnd.h"
#include "core/Messages.h"
#include "data/DataModule.h"
#include "family/trees/BoxCaption.h"
#include "family/trees/DiagramSettings.h"
#include "render/DiagramExport.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QScrollArea>
#include <QScrollBar>
#include <QScreen>
#include <QToolTip>

namespace {

// Read on each call, so a change of RESIM_ORTALA reaches the next build and every paint.
bool photoCentredSetting()
{
    DataModule* dm = CurrentDataModule();
    return dm && dm->Ayar_Ds.active() && !dm->Ayar_Ds.isEmpty()
           && dm->Ayar_Ds.value(QStringLiteral("RESIM_ORTALA")).toString() == QLatin1String("True");
}

} // namespace

TreePanel::TreePanel(QWidget* owner) : QWidget(owner)
{
    setObjectName(QStringLiteral("TreePanel"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    const QScreen* screen = owner && owner->screen() ? owner->screen() : nullptr;
    // The first height is the screen height plus 20; BuildDiagram takes the 20 off again to give
    // the layout the screen height, and 768 stands in without a screen.
    resize(width(), (screen ? screen->size().height() : 768) + 20);
}

void TreePanel::BuildDiagram(QScrollArea* area)
{
    m_area = area;
    // Without a tree only the scroll area is kept; nothing is laid out.
    if (!TreeView)
        return;
    // The settings at build time are kept in m_built; paintState passes them together with the
    // current ones.
    m_built = CurrentDiagramSettings();
    DiagramBuildParams p;
    p.boxWidth = BoxWidth;
    p.boxHeight = BoxHeight;
    p.showPhotos = ShowPhotos;
    p.photoCentred = photoCentredSetting();
    p.fontSize = m_built.font.pointSize();
    // The viewport's size, or the panel's own size without a scroll area.
    p.area = area ? area->viewport()->size() : size();
    p.screenHeight = height() - 20;
    // Hidden while it is laid out and resized, then shown again below.
    hide();
    m_layout.build(*TreeView, p);
    m_photos = DiagramPhotos();
    if (ShowPhotos && readPhotos && !m_layout.isEmpty()) {
        std::vector<qint64> keys;
        keys.reserve(m_layout.boxes().size());
        // Boxes without a person key (0 or less) ask for no photograph.
        for (const DiagramBox& b : m_layout.boxes())
            if (b.key > 0)
                keys.push_back(b.key);
        // Sharp up to three times the first size; beyond that the picture is stretched.
        m_photos = DecodeDiagramPhotos(readPhotos(keys), m_layout.photoSize() * 3);
        // An unreadable photograph leaves its box without a picture; the build goes on.
        if (!m_photos.unreadable.isEmpty()) {
            QStringList keysText;
            // At most ten keys are listed and more add ", ...": 12 unreadable photographs give the
            // count 12, ten keys, then the ellipsis.
            for (qint64 k : m_photos.unreadable.mid(0, 10))
                keysText << QString::number(k);
            ShowInfo(QStringLiteral("%1 kişinin fotoğrafı okunamadı (resim değil ya da bozuk); kutuları fotoğrafsız "
                                    "çizildi. Bl.Kişi Kodları: %2%3")
                         .arg(m_photos.unreadable.size())
                         .arg(keysText.join(QStringLiteral(", ")),
                              m_photos.unreadable.size() > 10 ? QStringLiteral(", ...") : QString()));
        }
    }
    if (area) {
        // The panel keeps the fixed size resizeToContent gives it instead of following the
        // viewport.
        area->setWidgetResizable(false);
        // The scroll bars are connected only the first time this panel enters the area, so a
        // rebuild adds no duplicate connections.
        if (area->widget() != this) {
            area->setWidget(this);
            // The ranges change once the area has its real size, which a page not yet shown
            // gets only later: the pending centring waits for that.
            for (QScrollBar* bar : {area->horizontalScrollBar(), area->verticalScrollBar()}) {
                connect(bar, &QScrollBar::rangeChanged, this, [this] { applyPendingCentre(); });
                // A user scroll cancels the pending centring, so later range changes do not pull
                // the view back.
                connect(bar, &QScrollBar::actionTriggered, this, [this] { m_pendingCentre = -1; });
            }
        }
    }
    resizeToContent();
    show();
    // A new build starts with box 0 chosen and centred.
    m_chosen = 0;
    centreOnBox(0);
    update();
}

QRect TreePanel::visibleRect() const
{
    // Without a scroll area the whole panel counts as visible.
    if (!m_area)
        return rect();
    return QRect(QPoint(m_area->horizontalScrollBar()->value(), m_area->verticalScrollBar()->value()),
                 m_area->viewport()->size());
}

void TreePanel::centreOnBox(int box)
{
    // An index out of range is ignored and leaves any pending centring as it was.
    if (box < 0 || box >= int(m_layout.boxes().size()))
        return;
    m_pendingCentre = box;
    applyPendingCentre();
}

void TreePanel::applyPendingCentre()
{
    // The pending box stays set after it is applied, so each later range change centres it again
    // until a click or scroll clears it.
    if (!m_area || m_pendingCentre < 0 || m_pendingCentre >= int(m_layout.boxes().size()))
        return;
    const QPoint c = m_layout.boxRect(m_pendingCentre).center();
    const QSize view = m_area->viewport()->size();
    // Puts the box centre at the viewport centre; a scroll bar clamps values outside its range,
    // which is why this runs again when the ranges grow.
    m_area->horizontalScrollBar()->setValue(c.x() - view.width() / 2);
    m_area->verticalScrollBar()->setValue(c.y() - view.height() / 2);
}

int TreePanel::boxNearestViewCentre() const
{
    const QPoint centre = visibleRect().center();
    // -1 when no box is visible; hidden boxes are skipped.
    int best = -1;
    qint64 bestDistance = 0;
    for (int i = 0; i < int(m_layout.boxes().size()); ++i) {
        if (!m_layout.boxes()[size_t(i)].visible)
            continue;
        const QPoint d = m_layout.boxRect(i).center() - centre;
        // Squared distance in 64 bits needs no square root and cannot overflow on large zoomed
        // layouts; on a tie the first box wins, since only a smaller distance replaces it.
        const qint64 distance = qint64(d.x()) * d.x() + qint64(d.y()) * d.y();
        if (best < 0 || distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

void TreePanel::resizeToContent()
{
    // The size depends on the zoom and the collapsed boxes, so it is taken again after a build and
    // a zoom, at least 1×1.
    const QSize content = DiagramPainter(m_layout, paintState()).contentSize();
    setFixedSize(std::max(1, content.width()), std::max(1, content.height()));
}

void TreePanel::ApplyZoom(int percent)
{
    // An empty layout has nothing to anchor or zoom.
    if (m_layout.isEmpty())
        return;
    // Kept scroll positions would land on white space far from any box at a large zoom: the
    // anchor box keeps its place in the view instead.
    const QRect view = visibleRect();
    const int boxCount = int(m_layout.boxes().size());
    const bool chosenInView = m_chosen >= 0 && m_chosen < boxCount && m_layout.boxes()[size_t(m_chosen)].visible
                              && m_layout.boxRect(m_chosen).intersects(view);
    // Anchor order: a centring still pending, then the chosen box if it is visible in the view,
    // else the visible box nearest the view centre.
    const int anchor = m_pendingCentre >= 0 ? m_pendingCentre : chosenInView ? m_chosen : boxNearestViewCentre();
    // The anchor's place inside the view, clamped to it: a box centre at (500, 300) with the view
    // at (400, 200) gives (100, 100).
    QPoint place = anchor >= 0 ? m_layout.boxRect(anchor).center() - view.topLeft() : QPoint();
    place = QPoint(std::clamp(place.x(), 0, view.width()), std::clamp(place.y(), 0, view.height()));

    // Zoom is limited to 10–1000 %.
    m_layout.applyZoom(std::clamp(percent, 10, 1000));
    resizeToContent();
    // A pending centring, or a view not shown yet, centres the anchor; otherwise the scroll bars
    // keep its centre at the same place: a new centre at (1000, 600) with place (100, 100) scrolls
    // to (900, 500).
    if (m_pendingCentre >= 0 || (anchor >= 0 && (!m_area || !m_area->isVisible()))) {
        centreOnBox(anchor);
    } else if (anchor >= 0 && m_area) {
        const QPoint c = m_layout.boxRect(anchor).center();
        m_area->horizontalScrollBar()->setValue(c.x() - place.x());
        m_area->verticalScrollBar()->setValue(c.y() - place.y());
    }
    update();
}

DiagramPaintState TreePanel::paintState() const
{
    DiagramPaintState s;
    // The painter gets both the build-time and the current settings.
    s.built = m_built;
    s.current = CurrentDiagramSettings();
    s.photoCentred = photoCentredSetting();
    s.oddBarEnd = oddBarEnd;
    s.background = BackColor;
    // The painter reads the photographs through this pointer, so the state is only good while the
    // panel lives.
    s.photos = &m_photos;
    return s;
}

DiagramPainter TreePanel::painter() const
{
    // While a save zoom is set, pictures and prints use the rescaled copy; the screen keeps
    // m_layout.
    return DiagramPainter(m_saveLayout ? *m_saveLayout : m_layout, paintState());
}

void TreePanel::setSaveZoom(int percent)
{
    // Each call first drops the earlier copy; 0, the current zoom or an empty layout leave none,
    // so painter() falls back to m_layout.
    m_saveLayout.reset();
    if (percent <= 0 || percent == m_layout.zoom() || m_layout.isEmpty())
        return;
    m_saveLayout = m_layout; // collapsed boxes stay collapsed
    m_saveLayout->applyZoom(std::clamp(percent, 10, 1000));
}

void TreePanel::paintEvent(QPaintEvent* event)
{
    QPainter p(this);
    // The screen paints only the damaged rectangle, always from m_layout.
    DiagramPainter(m_layout, paintState()).paint(p, event->rect());
}

int TreePanel::FindShape(const TreeNode* node) const
{
    const auto& boxes = m_layout.boxes();
    for (int i = 0; i < int(boxes.size()); ++i)
        if (boxes[size_t(i)].node == node)
            return i;
    return -1;
}

void TreePanel::pressAt(QPoint p)
{
    const int box = m_layout.boxAt(p);
    // A click cancels a pending centring; a click on a box makes it the zoom anchor even when it
    // misses the collapse mark.
    m_pendingCentre = -1;
    if (box >= 0)
        m_chosen = box;
    // Only a press inside the box's collapse mark toggles it.
    if (box < 0 || !m_layout.toggleRect(box).contains(p))
        return;
    m_layout.toggle(box);
    update();
}

void TreePanel::doubleClickAt(QPoint p)
{
    const int box = m_layout.boxAt(p);
    // A double click on the collapse mark opens no card; its first press has already toggled the
    // box.
    if (box < 0 || m_layout.toggleRect(box).contains(p))
        return;
    const qint64 key = m_layout.boxes()[size_t(box)].key;
    if (key > 0)
        emit openPersonCard(key);
}

void TreePanel::mousePressEvent(QMouseEvent* event) { pressAt(event->position().toPoint()); }

void TreePanel::mouseDoubleClickEvent(QMouseEvent* event) { doubleClickAt(event->position().toPoint()); }

bool TreePanel::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        // The whole caption too: a name longer than the box is drawn shortened.
        if (const int box = m_layout.boxAt(help->pos()); box >= 0)
            QToolTip::showText(help->globalPos(),
                               CaptionLines(m_layout.boxes()[size_t(box)].description).join(QLatin1Char('\n'))
                                   + QStringLiteral("\n\nKişi kartını açmak için çift tıklayınız.."),
                               this);
        else
            QToolTip::hideText();
        // Tooltip events are taken here whether a box is under the cursor or not.
        return true;
    }
    return QWidget::event(event);
}

QStringList TreePanel::CanvasToBitmap(const QString& fileName, int formatIndex)
{
    WaitCursor cursor;
    const DiagramSettings s = CurrentDiagramSettings();
    // The piece size for splitting the picture comes from the centimetre settings, converted at 96
    // pixels per inch.
    const QSize piece(CmToPixels(96, s.pieceWidthCm), CmToPixels(96, s.pieceHeightCm));
    // The picture is saved on white whatever the background on screen.
    const QColor back = BackColor;
    BackColor = Qt::white;
    // The guard puts the screen background back when the function leaves, also when saving throws.
    struct Restore {
        QColor& c;
        QColor v;
        ~Restore() { c = v; }
    } restore{BackColor, back};
    // painter() uses the save layout when a SaveZoomScope has set one.
    return SaveDiagramBitmap(painter(), fileName, BmpDepthForFilterIndex(formatIndex), piece);
}

void TreePanel::SaveAs(const QString& fileName)
{
    WaitCursor cursor;
    // Goes through painter() like the bitmap, so the save zoom applies; the screen background is
    // kept here.
    SaveDiagramFile(painter(), fileName);
}

void TreePanel::PrintPreview()
{
    QPrinter printer(QPrinter::HighResolution);
    QPrintPreviewDialog dialog(&printer, window());
    dialog.setWindowTitle(QStringLiteral("Baskı Önizleme"));
    // Qt's own size shows a page too small to read; the reports' preview opens maximised too.
    dialog.setWindowState(dialog.windowState() | Qt::WindowMaximized);
    connect(&dialog, &QPrintPreviewDialog::paintRequested, this,
            [this](QPrinter* pr) { PaintDiagramPages(painter(), *pr); });
    dialog.exec();
}
