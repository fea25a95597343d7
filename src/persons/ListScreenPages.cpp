// The diagram pages of the list screens that draw trees: the list page, the tree view page and the
// diagram page with its zoom, picture and rebuild tools, and the full-screen menu. The drawing
// itself belongs to the screens, reached through the virtual hooks.
#include "persons/ListScreen.h"

#include "controls/ZYRXDBGrid.h"
#include "controls/ZySpeedButton.h"
#include "controls/ZyWinButton.h"
#include "ui/DialogService.h"
#include "core/FrontEnd.h"
#include "ui/UiRoutines.h"

#include <QAction>
#include <QApplication>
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

// Fills a message request with the application title as caption, no icon and a single OK button,
// and shows it through the dialog service with the given parent.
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

// Builds three tabs in creation order: the existing grid, the vertical tree and the horizontal
// diagram page with its tool bar and scroll area. It wires the tool buttons and tab changes to
// this screen's hooks, gives all three areas one shared context menu, and registers the tab
// control as the screen's list widget.
void TListScreen::buildDiagramPages()
{
    PageControl2 = new QTabWidget(this);
    PageControl2->setObjectName(QStringLiteral("PageControl2"));
    // Each page is appended as it is created, so the tab indices follow the order of the calls
    // below (0, 1, 2).
    auto page = [this](const char* name, const QString& caption) {
        auto* w = new QWidget(PageControl2);
        w->setObjectName(QLatin1String(name));
        PageControl2->addTab(w, caption);
        return w;
    };

    TabSheet5 = page("TabSheet5", QStringLiteral("Filtrelenen Kayıtlar"));
    auto* v5 = new QVBoxLayout(TabSheet5);
    v5->setContentsMargins(0, 0, 0, 0);
    // Adding the grid to this layout moves it onto the first page with stretch 1, so it fills the
    // page.
    v5->addWidget(ZYRXDBGrid1, 1);

    TabSheet6 = page("TabSheet6", QStringLiteral("Dikey Ağaç Şeması"));
    auto* v6 = new QVBoxLayout(TabSheet6);
    v6->setContentsMargins(0, 0, 0, 0);
    TV1 = new QTreeWidget(TabSheet6);
    TV1->setObjectName(QStringLiteral("TV1"));
    TV1->setHeaderHidden(true);
    TV1->setIndentation(43);
    TV1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    v6->addWidget(TV1, 1);

    TabSheet7 = page("TabSheet7", QStringLiteral("Yatay Ağaç Şeması"));
    auto* v7 = new QVBoxLayout(TabSheet7);
    v7->setContentsMargins(0, 0, 0, 0);
    v7->setSpacing(0);
    Panel8 = new QFrame(TabSheet7);
    Panel8->setObjectName(QStringLiteral("Panel8"));
    auto* bar = new QHBoxLayout(Panel8);
    bar->setContentsMargins(2, 2, 2, 2);
    // A button with an empty caption gets a fixed width of 32 pixels. A captioned one keeps its
    // natural width unless it is set afterwards, as the save button is below.
    auto button = [this](const char* name, const QString& caption, const QString& hint, QStyle::StandardPixmap icon) {
        auto* b = new TZyWinButton(Panel8);
        b->setObjectName(QLatin1String(name));
        b->setCaption(caption);
        b->setToolTip(hint);
        b->setGlpyh(style()->standardIcon(icon).pixmap(16, 16));
        b->setFixedHeight(28);
        if (caption.isEmpty())
            b->setFixedWidth(32);
        return b;
    };
    RebuildButton = button("ZyWinButton9", QString(), QStringLiteral("Şemayı Yeniden Oluştur (F5)"),
                           QStyle::SP_BrowserReload);
    ZoomInButton = button("ZyWinButton2", QString(), QStringLiteral("Yakınlaştır (+)"), QStyle::SP_ArrowUp);
    ZoomOutButton = button("ZyWinButton7", QString(), QStringLiteral("Uzaklaştır (-)"), QStyle::SP_ArrowDown);
    SavePictureButton = button("ZyWinButton8", QStringLiteral("Resim Olarak Kaydet"),
                               QStringLiteral("Resim Olarak Kaydet (*.Jpg, *.Bmp)"), QStyle::SP_DialogSaveButton);
    SavePictureButton->setFixedWidth(150);
    Panel6 = new QFrame(Panel8);
    Panel6->setObjectName(QStringLiteral("Panel6"));
    auto* zoom = new QHBoxLayout(Panel6);
    zoom->setContentsMargins(0, 0, 0, 0);
    RxSpinEdit1 = new QSpinBox(Panel6);
    RxSpinEdit1->setObjectName(QStringLiteral("RxSpinEdit1"));
    // QSpinBox clamps setValue to this range, so ZoomIn at 1000 stays at 1000 and ZoomOut at 10
    // stays at 10. Either way the zoom is applied again with the unchanged value.
    RxSpinEdit1->setRange(10, 1000);
    RxSpinEdit1->setSingleStep(10);
    RxSpinEdit1->setValue(100);
    ZySpeedButton1 = new TZySpeedButton(Panel6);
    ZySpeedButton1->setObjectName(QStringLiteral("ZySpeedButton1"));
    ZySpeedButton1->setText(QStringLiteral("Ayarla"));
    zoom->addWidget(new QLabel(QStringLiteral("%"), Panel6));
    zoom->addWidget(RxSpinEdit1);
    zoom->addWidget(ZySpeedButton1);
    for (QWidget* w : std::initializer_list<QWidget*>{RebuildButton, ZoomInButton, ZoomOutButton, SavePictureButton, Panel6})
        bar->addWidget(w);
    bar->addStretch(1);
    v7->addWidget(Panel8);
    ScrollBox2 = new QScrollArea(TabSheet7);
    ScrollBox2->setObjectName(QStringLiteral("ScrollBox2"));
    ScrollBox2->setFrameShape(QFrame::NoFrame);
    ScrollBox2->setBackgroundRole(QPalette::Base);
    ScrollBox2->setStyleSheet(QStringLiteral("#ScrollBox2 { background: white; }"));
    v7->addWidget(ScrollBox2, 1);

    connect(RebuildButton, &TZyWinButton::OnClick, this, [this] { RebuildDiagram(); });
    connect(ZoomInButton, &TZyWinButton::OnClick, this, [this] { ZoomIn(); });
    connect(ZoomOutButton, &TZyWinButton::OnClick, this, [this] { ZoomOut(); });
    connect(SavePictureButton, &TZyWinButton::OnClick, this, [this] { SaveAsPicture(); });
    connect(ZySpeedButton1, &QToolButton::clicked, this, [this] { ApplyTypedZoom(); });
    // currentChanged fires after the tab has already switched, so pageChanging can only switch
    // back; it cannot veto the change.
    connect(PageControl2, &QTabWidget::currentChanged, this, [this](int index) { pageChanging(index); });
    // The filter is installed on the spin box and on each of its child widgets, such as its inner
    // editor. This object's eventFilter then sees events sent to either.
    RxSpinEdit1->installEventFilter(this);
    for (QObject* child : RxSpinEdit1->children())
        if (child->isWidgetType())
            child->installEventFilter(this);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    TamEkranAction = PopupMenu1->addAction(QStringLiteral("Tam Ekran"), this, [this] { FullScreen(); });
    TamEkranAction->setObjectName(QStringLiteral("TamEkran"));
    NormalEkranAction = PopupMenu1->addAction(QStringLiteral("Normal Ekran"), this, [this] { NormalScreen(); });
    NormalEkranAction->setObjectName(QStringLiteral("NormalEkran"));
    // The screen starts in normal mode. setFullScreen keeps the two actions opposite, so only the
    // mode not in force is offered.
    NormalEkranAction->setEnabled(false);
    for (QWidget* w : std::initializer_list<QWidget*>{PageControl2, TV1, ScrollBox2}) {
        w->setContextMenuPolicy(Qt::CustomContextMenu);
        // mapToGlobal turns the widget-local click point into screen coordinates, so the menu
        // opens at the cursor whichever of the three widgets was clicked.
        connect(w, &QWidget::customContextMenuRequested, this,
                [this, w](const QPoint& pos) { PopupMenu1->popup(w->mapToGlobal(pos)); });
    }

    setListWidget(PageControl2);
}

// The grid page is always allowed. A diagram page is shown only while QLIST is open and has rows;
// otherwise the screen returns to the grid page and shows kListeKayitYok.
void TListScreen::pageChanging(int index)
{
    if (index == PageControl2->indexOf(TabSheet5))
        return diagramPageShown(TabSheet5);
    if (!QLIST.active() || QLIST.isEmpty()) {
        {
            // The blocker keeps the switch back from firing currentChanged and re-entering this
            // method. diagramPageShown is therefore not called for the grid page on this path.
            const QSignalBlocker block(PageControl2);
            PageControl2->setCurrentWidget(TabSheet5);
        }
        showPlainMessage(this, kListeKayitYok);
        return;
    }
    diagramPageShown(PageControl2->widget(index));
}

void TListScreen::applyZoomValue()
{
    WaitCursor cursor;
    // The value passed is the spin box's value, already clamped to 10–1000.
    ApplyZoom(RxSpinEdit1->value());
}

void TListScreen::ZoomIn()
{
    // One step is 10 percentage points: 100 becomes 110.
    RxSpinEdit1->setValue(RxSpinEdit1->value() + 10);
    applyZoomValue();
}

void TListScreen::ZoomOut()
{
    RxSpinEdit1->setValue(RxSpinEdit1->value() - 10);
    applyZoomValue();
}

void TListScreen::ApplyTypedZoom()
{
    // interpretText commits digits still being typed, so value() reads what the user sees. Focus
    // returns to the spin box because clicking the button took it.
    RxSpinEdit1->interpretText();
    applyZoomValue();
    RxSpinEdit1->setFocus();
}

void TListScreen::SaveAsPicture()
{
    // chosen starts at the remembered entry, and the dialog writes the user's entry back through
    // chosenFilterIndex. The entry is kept for next time only when a file name came back; an empty
    // name means the dialog was cancelled.
    int chosen = m_pictureFilterIndex;
    FileRequest r;
    r.filter = kPictureFilter;
    r.filterIndex = m_pictureFilterIndex;
    r.chosenFilterIndex = &chosen;
    const QString name = DialogService::instance().saveFile(this, r);
    if (name.isEmpty())
        return;
    m_pictureFilterIndex = chosen;
    // ".Bmp" is always appended, and the entry number goes to CanvasToBitmap as the colour depth.
    CanvasToBitmap(name + QStringLiteral(".Bmp"), chosen);
}

void TListScreen::setFullScreen(bool on)
{
    // Panel4 is always hidden in full screen. The option decides whether the tool bar or Panel2
    // goes with it.
    Panel4->setVisible(!on);
    if (m_options.fullScreenHidesToolbar)
        ToolBar1->setVisible(!on);
    else
        Panel2->setVisible(!on);
    TamEkranAction->setEnabled(!on);
    NormalEkranAction->setEnabled(on);
}

void TListScreen::FullScreen() { setFullScreen(true); }

void TListScreen::NormalScreen() { setFullScreen(false); }

bool TListScreen::diagramKey(QKeyEvent* event)
{
    // Only the horizontal diagram page reacts, and only to keys carrying KeypadModifier, so the
    // main-keyboard + and - keep their usual meaning. The null check covers keys arriving before
    // buildDiagramPages has run.
    if (!PageControl2 || PageControl2->currentWidget() != TabSheet7 || !(event->modifiers() & Qt::KeypadModifier))
        return false;
    if (event->key() == Qt::Key_Plus)
        ZoomIn();
    else if (event->key() == Qt::Key_Minus)
        ZoomOut();
    else
        return false;
    // True tells keyPressEvent the key was used, so QDialog never sees it.
    return true;
}

void TListScreen::keyPressEvent(QKeyEvent* event)
{
    if (diagramKey(event))
        return;
    QDialog::keyPressEvent(event);
}
