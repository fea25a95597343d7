// The diagram pages of the list screens that draw trees: the list page, the tree view page and the
// diagram page with its zoom, picture and rebuild tools, and the full-screen menu. The drawing
// itself belongs to the screens, reached through the virtual hooks.
#include "lists/ListScreen.h"

#include "controls/DataGrid.h"
#include "controls/SpeedButton.h"
#include "controls/FlatButton.h"
#include "controls/FlowLayout.h"
#include "ui/DialogService.h"
#include "core/FrontEnd.h"
#include "ui/UiRoutines.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStyle>
#include <QTabWidget>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Entries of the picture save dialog; the entry number picks the bitmap's colour depth.
const QString kPictureFilter = QStringLiteral("İki Renkli Bit Eşlem (*.bmp);;16 Renkli Bit Eşlem (*.bmp);;"
                                              "256 Renk Bit Eşlem (*.bmp);;65.536 Renk Bit Eşlem (*.bmp);;"
                                              "24-bit Bit Eşlem (*.bmp)");

// Shows an OK-only message with the application title and no icon.
void showPlainMessage(QWidget* parent, const QString& text)
{
    MessageRequest r;
    r.caption = ApplicationTitle();
    r.text = text;
    r.icon = MsgIcon::None;
    r.buttons = MbOk;
    DialogService::instance().message(parent, r);
}

} // namespace

// Puts the list and two tree views into a tab widget, builds the zoom and picture tools, and sets
// up the full-screen menu. It needs listGrid from buildList, which addWidget moves into the first
// page.
void ListScreen::buildDiagramPages()
{
    listAndTreeTabs = new QTabWidget(this);
    listAndTreeTabs->setObjectName(QStringLiteral("PageControl2"));
    auto page = [this](const char* name, const QString& caption) {
        auto* w = new QWidget(listAndTreeTabs);
        w->setObjectName(QLatin1String(name));
        listAndTreeTabs->addTab(w, caption);
        return w;
    };

    listPage = page("TabSheet5", QStringLiteral("Filtrelenen Kayıtlar"));
    auto* v5 = new QVBoxLayout(listPage);
    v5->setContentsMargins(0, 0, 0, 0);
    v5->addWidget(listGrid, 1);

    verticalTreePage = page("TabSheet6", QStringLiteral("Dikey Ağaç Şeması"));
    auto* v6 = new QVBoxLayout(verticalTreePage);
    v6->setContentsMargins(0, 0, 0, 0);
    verticalTreeView = new QTreeWidget(verticalTreePage);
    verticalTreeView->setObjectName(QStringLiteral("TV1"));
    verticalTreeView->setHeaderHidden(true);
    // Each level of the vertical tree is indented 43 pixels.
    verticalTreeView->setIndentation(43);
    verticalTreeView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    v6->addWidget(verticalTreeView, 1);

    horizontalTreePage = page("TabSheet7", QStringLiteral("Yatay Ağaç Şeması"));
    auto* v7 = new QVBoxLayout(horizontalTreePage);
    v7->setContentsMargins(0, 0, 0, 0);
    v7->setSpacing(0);
    diagramToolsPanel = new QFrame(horizontalTreePage);
    diagramToolsPanel->setObjectName(QStringLiteral("Panel8"));
    // The tools and a screen's legend wrap into a second row on a narrow screen.
    auto* bar = new FlowLayout(diagramToolsPanel);
    bar->setContentsMargins(2, 2, 2, 2);
    auto button = [this](const char* name, const QString& caption, const QString& hint, QStyle::StandardPixmap icon) {
        auto* b = new FlatButton(diagramToolsPanel);
        b->setObjectName(QLatin1String(name));
        b->setCaption(caption);
        b->setToolTip(hint);
        b->setGlpyh(style()->standardIcon(icon).pixmap(16, 16));
        b->setFixedHeight(28);
        // Buttons with no caption show only an icon and are fixed at 32 pixels wide.
        if (caption.isEmpty())
            b->setFixedWidth(32);
        return b;
    };
    RebuildButton =
        button("ZyWinButton9", QString(), QStringLiteral("Şemayı Yeniden Oluştur (F5)"), QStyle::SP_BrowserReload);
    ZoomInButton = button("ZyWinButton2", QString(), QStringLiteral("Yakınlaştır (+)"), QStyle::SP_ArrowUp);
    ZoomOutButton = button("ZyWinButton7", QString(), QStringLiteral("Uzaklaştır (-)"), QStyle::SP_ArrowDown);
    SavePictureButton = button("ZyWinButton8", QStringLiteral("Resim Olarak Kaydet"),
                               QStringLiteral("Resim Olarak Kaydet (*.Jpg, *.Bmp)"), QStyle::SP_DialogSaveButton);
    SavePictureButton->setFixedWidth(150);
    zoomPanel = new QFrame(diagramToolsPanel);
    zoomPanel->setObjectName(QStringLiteral("Panel6"));
    auto* zoom = new QHBoxLayout(zoomPanel);
    zoom->setContentsMargins(0, 0, 0, 0);
    zoomSpinBox = new QSpinBox(zoomPanel);
    zoomSpinBox->setObjectName(QStringLiteral("RxSpinEdit1"));
    // Zoom is a percentage from 10 to 1000 in steps of 10, starting at 100.
    zoomSpinBox->setRange(10, 1000);
    zoomSpinBox->setSingleStep(10);
    zoomSpinBox->setValue(100);
    applyZoomButton = new SpeedButton(zoomPanel);
    applyZoomButton->setObjectName(QStringLiteral("ZySpeedButton1"));
    applyZoomButton->setText(QStringLiteral("Ayarla"));
    zoom->addWidget(new QLabel(QStringLiteral("%"), zoomPanel));
    zoom->addWidget(zoomSpinBox);
    zoom->addWidget(applyZoomButton);
    for (QWidget* w :
         std::initializer_list<QWidget*>{RebuildButton, ZoomInButton, ZoomOutButton, SavePictureButton, zoomPanel})
        bar->addWidget(w);
    v7->addWidget(diagramToolsPanel);
    diagramScrollArea = new QScrollArea(horizontalTreePage);
    diagramScrollArea->setObjectName(QStringLiteral("ScrollBox2"));
    diagramScrollArea->setFrameShape(QFrame::NoFrame);
    diagramScrollArea->setBackgroundRole(QPalette::Base);
    diagramScrollArea->setStyleSheet(QStringLiteral("#ScrollBox2 { background: white; }"));
    v7->addWidget(diagramScrollArea, 1);

    connect(RebuildButton, &FlatButton::OnClick, this, [this] { RebuildDiagram(); });
    connect(ZoomInButton, &FlatButton::OnClick, this, [this] { ZoomIn(); });
    connect(ZoomOutButton, &FlatButton::OnClick, this, [this] { ZoomOut(); });
    connect(SavePictureButton, &FlatButton::OnClick, this, [this] { SaveAsPicture(); });
    connect(applyZoomButton, &QToolButton::clicked, this, [this] { ApplyTypedZoom(); });
    // Every tab change goes through pageChanging, which may refuse it.
    connect(listAndTreeTabs, &QTabWidget::currentChanged, this, [this](int index) { pageChanging(index); });
    // Typing in a spin box reaches its inner line edit child, so the children get the filter as
    // well as the spin box.
    zoomSpinBox->installEventFilter(this);
    for (QObject* child : zoomSpinBox->children())
        if (child->isWidgetType())
            child->installEventFilter(this);

    // Only one of the two entries is enabled at a time; setFullScreen swaps them.
    screenModeMenu = new QMenu(this);
    screenModeMenu->setObjectName(QStringLiteral("PopupMenu1"));
    TamEkranAction = screenModeMenu->addAction(QStringLiteral("Tam Ekran"), this, [this] { FullScreen(); });
    TamEkranAction->setObjectName(QStringLiteral("TamEkran"));
    NormalEkranAction = screenModeMenu->addAction(QStringLiteral("Normal Ekran"), this, [this] { NormalScreen(); });
    NormalEkranAction->setObjectName(QStringLiteral("NormalEkran"));
    NormalEkranAction->setEnabled(false);
    // A right click on the tabs, the vertical tree or the diagram area opens the screen-mode menu
    // at the cursor. The position is mapped from the widget that asked.
    for (QWidget* w : std::initializer_list<QWidget*>{listAndTreeTabs, verticalTreeView, diagramScrollArea}) {
        w->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(w, &QWidget::customContextMenuRequested, this,
                [this, w](const QPoint& pos) { screenModeMenu->popup(w->mapToGlobal(pos)); });
    }

    setListWidget(listAndTreeTabs);
}

// The list page is always allowed. Any other page needs an open, non-empty list; otherwise the
// list page is brought back and a message is shown. Signals are blocked during that switch so
// pageChanging is not run again for it.
void ListScreen::pageChanging(int index)
{
    if (index == listAndTreeTabs->indexOf(listPage))
        return diagramPageShown(listPage);
    if (!QLIST.active() || QLIST.isEmpty()) {
        {
            const QSignalBlocker block(listAndTreeTabs);
            listAndTreeTabs->setCurrentWidget(listPage);
        }
        showPlainMessage(this, kListeKayitYok);
        return;
    }
    diagramPageShown(listAndTreeTabs->widget(index));
}

// Passes the spin box percentage to ApplyZoom with a wait cursor shown.
void ListScreen::applyZoomValue()
{
    WaitCursor cursor;
    ApplyZoom(zoomSpinBox->value());
}

void ListScreen::ZoomIn()
{
    // The spin box clamps to its range. At 1000, setValue(1010) keeps 1000, and ApplyZoom is still
    // called with 1000.
    zoomSpinBox->setValue(zoomSpinBox->value() + 10);
    applyZoomValue();
}

void ListScreen::ZoomOut()
{
    zoomSpinBox->setValue(zoomSpinBox->value() - 10);
    applyZoomValue();
}

void ListScreen::ApplyTypedZoom()
{
    // Commits text typed but not yet accepted into the value, so "150" typed without Enter is
    // applied as 150. Focus then returns to the spin box.
    zoomSpinBox->interpretText();
    applyZoomValue();
    zoomSpinBox->setFocus();
}

// Adds ".Bmp" unless the name already ends in a bmp suffix of any case. "agac" becomes "agac.Bmp",
// "agac.BMP" stays as it is, and "agac.jpg" becomes "agac.jpg.Bmp".
QString BitmapFileName(const QString& typed)
{
    if (QFileInfo(typed).suffix().compare(QLatin1String("bmp"), Qt::CaseInsensitive) == 0)
        return typed;
    return typed + QStringLiteral(".Bmp");
}

// The dialog opens on the last filter entry used. The entry chosen is remembered only when a name
// is returned, and it is passed on to CanvasToBitmap as the colour-depth choice.
void ListScreen::SaveAsPicture()
{
    int chosen = m_pictureFilterIndex;
    FileRequest r;
    r.filter = kPictureFilter;
    r.filterIndex = m_pictureFilterIndex;
    r.chosenFilterIndex = &chosen;
    const QString name = DialogService::instance().saveFile(this, r);
    if (name.isEmpty())
        return;
    m_pictureFilterIndex = chosen;
    CanvasToBitmap(BitmapFileName(name), chosen);
}

// Full screen always hides the filter panel. It then hides either the command tool bar or the
// header, as the options say, and swaps which menu entry is enabled.
void ListScreen::setFullScreen(bool on)
{
    filterPanel->setVisible(!on);
    if (m_options.fullScreenHidesToolbar)
        commandToolBar->setVisible(!on);
    else
        headerPanel->setVisible(!on);
    TamEkranAction->setEnabled(!on);
    NormalEkranAction->setEnabled(on);
}

void ListScreen::FullScreen() { setFullScreen(true); }

void ListScreen::NormalScreen() { setFullScreen(false); }

bool ListScreen::diagramKey(QKeyEvent* event)
{
    // Only keypad plus and minus on the horizontal tree page are taken. Everything else returns
    // false and goes on to normal key handling.
    if (!listAndTreeTabs || listAndTreeTabs->currentWidget() != horizontalTreePage
        || !(event->modifiers() & Qt::KeypadModifier))
        return false;
    if (event->key() == Qt::Key_Plus)
        ZoomIn();
    else if (event->key() == Qt::Key_Minus)
        ZoomOut();
    else
        return false;
    return true;
}

void ListScreen::keyPressEvent(QKeyEvent* event)
{
    // Keys not used by the diagram go to QDialog, which keeps its default key handling.
    if (diagramKey(event))
        return;
    QDialog::keyPressEvent(event);
}
