/*
 * Builds the speed bar's buttons from the main menus and places them on a grid whose layout is
 * kept in an INI file. SpeedBarSections walks the visible menu tree into sections of button
 * definitions. build turns each definition into a hidden SpeedItem on the canvas, then applyLayout
 * moves and shows the buttons from the saved file or from the default layout. A dragged button
 * reports its drop to moveItem, which snaps it to the grid and swaps it with any button already
 * there; a change of edge transposes every position. User changes go through changedByUser, which
 * refreshes the canvas and writes the file.
 */
#include "shell/SpeedBar.h"

#include "core/IniFile.h"
#include "shell/MainWindow.h"
#include "shell/SpeedBarCustomize.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QMainWindow>
#include <QMenu>
#include <QMouseEvent>

namespace {

const QString kBarSection = QStringLiteral("SpeedBar1");
const QString kKeyPosition = QStringLiteral("Position");
const QString kKeySection = QStringLiteral("Section");
const QString kKeyVisible = QStringLiteral("Visible");
const QString kKeyLeft = QStringLiteral("Left");
const QString kKeyTop = QStringLiteral("Top");
// Positions outside this range come from a damaged file; the button goes back to the edge.
constexpr int kMaxCoordinate = 4000;

// Menus mark entries with a "Tag" property; -1 keeps an entry off the bar, and an entry with no
// Tag reads as 0.
int tagOf(const QAction* a) { return a->property("Tag").toInt(); }

// An entry counts as a submenu only when its menu has at least one action, so an empty submenu is
// treated as a plain button.
bool hasSubItems(const QAction* a) { return a->menu() && !a->menu()->actions().isEmpty(); }

QString positionText(SpeedBarPosition p)
{
    return p == SpeedBarPosition::Top ? QStringLiteral("Top") : QStringLiteral("Right");
}

} // namespace

// ---------------------------------------------------------------- what the menus give

SpeedBarButtonDef SpeedBarButtonFor(QAction* item, const QString& section, int tag)
{
    SpeedBarButtonDef b;
    // The "_SP" suffix ties a button to its menu item's object name; saved layouts and
    // DefaultSpeedBarLayout find buttons by this name, so "Yardim1" becomes "Yardim1_SP".
    b.name = item->objectName() + QStringLiteral("_SP");
    b.section = section;
    b.caption = StripAmpersand(item->text());
    b.text = item->property("Hint").toString();
    b.icon = item->icon();
    b.tag = tag;
    b.action = item;
    return b;
}

// Leaves out separators, hidden entries, entries with Tag -1 and any top menu whose text contains
// "Raporlar". A second-level item with a submenu is flattened: its third-level leaves become
// buttons that carry the second-level item's tag, and deeper levels are never reached. A top-level
// entry with no menu still gives an empty section.
QList<SpeedBarSectionDef> SpeedBarSections(const QList<QAction*>& topLevel)
{
    QList<SpeedBarSectionDef> sections;
    for (QAction* top : topLevel) {
        if (!top || top->isSeparator() || !top->isVisible() || tagOf(top) == -1
            || top->text().contains(QStringLiteral("Raporlar")))
            continue;
        SpeedBarSectionDef section;
        section.name = StripAmpersand(top->text());
        if (QMenu* menu = top->menu()) {
            for (QAction* second : menu->actions()) {
                if (second->isSeparator() || !second->isVisible() || tagOf(second) == -1)
                    continue;
                const int tag = tagOf(second);
                if (!hasSubItems(second)) {
                    section.buttons << SpeedBarButtonFor(second, section.name, tag);
                    continue;
                }
                for (QAction* third : second->menu()->actions())
                    if (!third->isSeparator() && third->isVisible() && tagOf(third) != -1 && !hasSubItems(third))
                        section.buttons << SpeedBarButtonFor(third, section.name, tag);
            }
        }
        sections << section;
    }
    return sections;
}

// ---------------------------------------------------------------- the saved layout

const SpeedBarButtonLayout* SpeedBarLayout::find(const QString& name) const
{
    for (const SpeedBarButtonLayout& b : buttons)
        if (b.name == name)
            return &b;
    return nullptr;
}

// Only the four Help buttons start on the bar, stacked down the right edge at x 2. Their y values
// run 4, 4 + one cell, 4 + two cells and 4 + three cells, which matches the Right grid origin of
// (2, 4).
SpeedBarLayout DefaultSpeedBarLayout()
{
    SpeedBarLayout layout;
    layout.position = SpeedBarPosition::Right;
    const QString section = QStringLiteral("Yardım");
    const char* names[] = {"Yardim1_SP", "Hakkinda1_SP", "WebSite1_SP", "Kapat1_SP"};
    int top = 4;
    for (const char* name : names) {
        layout.buttons << SpeedBarButtonLayout{QString::fromLatin1(name), section, true, QPoint(2, top)};
        top += kSpeedButtonSize;
    }
    return layout;
}

// Returns nullopt for an empty path, a missing file or a file without button sections, so the
// caller falls back to the default layout. Every section except SpeedBar1 that has a Visible key
// counts as a button. Position is Top only for the text "Top" in any case; any other value means
// Right.
std::optional<SpeedBarLayout> LoadSpeedBarLayout(const QString& path)
{
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return std::nullopt;
    IniFile ini(path);
    SpeedBarLayout layout;
    layout.position =
        ini.readString(kBarSection, kKeyPosition).trimmed().compare(QStringLiteral("Top"), Qt::CaseInsensitive) == 0
            ? SpeedBarPosition::Top
            : SpeedBarPosition::Right;
    for (const QString& name : ini.sections()) {
        if (name.compare(kBarSection, Qt::CaseInsensitive) == 0 || !ini.hasKey(name, kKeyVisible))
            continue;
        SpeedBarButtonLayout b;
        b.name = name;
        b.section = ini.readString(name, kKeySection);
        b.visible = ini.readBool(name, kKeyVisible);
        b.pos = QPoint(std::clamp(ini.readInt(name, kKeyLeft), 0, kMaxCoordinate),
                       std::clamp(ini.readInt(name, kKeyTop), 0, kMaxCoordinate));
        layout.buttons << b;
    }
    if (layout.buttons.isEmpty())
        return std::nullopt;
    return layout;
}

bool SaveSpeedBarLayout(const QString& path, const SpeedBarLayout& layout)
{
    // Every existing section is erased first, so buttons that are no longer listed leave no stale
    // entries behind.
    IniFile ini(path);
    for (const QString& s : ini.sections())
        ini.eraseSection(s);
    ini.writeString(kBarSection, kKeyPosition, positionText(layout.position));
    for (const SpeedBarButtonLayout& b : layout.buttons) {
        ini.writeString(b.name, kKeySection, b.section);
        ini.writeBool(b.name, kKeyVisible, b.visible);
        ini.writeInt(b.name, kKeyLeft, b.pos.x());
        ini.writeInt(b.name, kKeyTop, b.pos.y());
    }
    return ini.save();
}

QPoint SpeedBarGridOrigin(SpeedBarPosition position)
{
    // The Top origin (4, 2) is the Right origin (2, 4) transposed, so swapping a button's x and y
    // at an edge change maps cell to cell.
    return position == SpeedBarPosition::Right ? QPoint(2, 4) : QPoint(4, 2);
}

// Rounds each axis to the nearest cell counted from the origin, with cells below 0 clamped to 0.
// For example, a y that is 1.6 cells past the origin snaps to 2 cells past it, and any point above
// or left of the origin snaps onto the origin.
QPoint SnapToSpeedBarGrid(QPoint topLeft, SpeedBarPosition position)
{
    const QPoint o = SpeedBarGridOrigin(position);
    auto snap = [](int v, int origin) {
        const int cell = qRound(double(v - origin) / kSpeedButtonSize);
        return origin + std::max(0, cell) * kSpeedButtonSize;
    };
    return QPoint(snap(topLeft.x(), o.x()), snap(topLeft.y(), o.y()));
}

// ---------------------------------------------------------------- a button

SpeedItem::SpeedItem(const SpeedBarButtonDef& def, QWidget* parent)
    : QToolButton(parent), Caption(def.caption), Section(def.section), Tag(def.tag), Action(def.action)
{
    setObjectName(def.name);
    setProperty("Tag", def.tag);
    setProperty("Caption", def.caption);
    setText(def.text);
    setIcon(def.icon);
    setIconSize(QSize(32, 32));
    setToolTip(def.caption);
    setStatusTip(def.caption);
    setCursor(Qt::PointingHandCursor);
    setFixedSize(kSpeedButtonSize, kSpeedButtonSize);
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    setAutoRaise(true);
    setFocusPolicy(Qt::NoFocus);
    // A click triggers the menu item's action, so the button always does what the menu item does;
    // with a null action the click does nothing.
    connect(this, &QToolButton::clicked, this, [this] {
        if (Action)
            Action->trigger();
    });
}

void SpeedItem::mousePressEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton) {
        m_pressed = true;
        m_dragging = false;
        m_pressPos = e->position().toPoint();
        m_startPos = pos();
    }
    QToolButton::mousePressEvent(e);
}

void SpeedItem::mouseMoveEvent(QMouseEvent* e)
{
    if (m_pressed && (e->buttons() & Qt::LeftButton)) {
        const QPoint p = e->position().toPoint();
        // Dragging starts only after the press moves at least the platform's start-drag distance.
        // setDown(false) drops the pressed look, and raise draws the button above its neighbours
        // while it follows the mouse.
        if (!m_dragging && (p - m_pressPos).manhattanLength() >= QApplication::startDragDistance()) {
            m_dragging = true;
            setDown(false);
            raise();
        }
        if (m_dragging) {
            // The event position is in the button's own coordinates, so adding p - m_pressPos
            // keeps the grabbed point under the cursor.
            move(pos() + p - m_pressPos);
            return;
        }
    }
    QToolButton::mouseMoveEvent(e);
}

void SpeedItem::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton || !m_dragging) {
        m_pressed = false;
        QToolButton::mouseReleaseEvent(e);
        return;
    }
    // The bar decides where a dropped button ends up; until then it stands where it started.
    const QPoint target = pos() + e->position().toPoint() - m_pressPos;
    move(m_startPos);
    m_pressed = false;
    m_dragging = false;
    setDown(false);
    QToolButton::mouseReleaseEvent(e); // not down any more, so no click
    // build connects this signal to SpeedBar::moveItem, which places the button on the grid.
    emit dropped(this, target);
}

// ---------------------------------------------------------------- the canvas

SpeedBarCanvas::SpeedBarCanvas(SpeedBar* bar) : QWidget(bar), m_bar(bar)
{
    setObjectName(QStringLiteral("SpeedBarCanvas"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

QSize SpeedBarCanvas::sizeHint() const
{
    int right = 0;
    int bottom = 0;
    for (const SpeedItem* item : m_bar->items()) {
        if (item->shownOnBar()) {
            right = std::max(right, item->x() + item->width());
            bottom = std::max(bottom, item->y() + item->height());
        }
    }
    // The hint covers the farthest shown button plus a 4-pixel margin and is never smaller than
    // kSpeedBarThickness in either direction, so an empty bar keeps its width.
    return QSize(std::max(kSpeedBarThickness, right + 4), std::max(kSpeedBarThickness, bottom + 4));
}

void SpeedBarCanvas::mouseDoubleClickEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton)
        emit m_bar->customizeRequested();
}

// ---------------------------------------------------------------- the bar

SpeedBar::SpeedBar(QMainWindow* parent) : QToolBar(parent), m_window(parent)
{
    setObjectName(QStringLiteral("SpeedBar1"));
    setWindowTitle(QStringLiteral("Araç Çubuğu"));
    setMovable(true);
    setFloatable(false);
    setAllowedAreas(Qt::RightToolBarArea | Qt::TopToolBarArea);
    // Keeps the bar's show/hide toggle out of Qt's toolbar context menus.
    toggleViewAction()->setVisible(false);
    setStyleSheet(QStringLiteral("QToolBar#SpeedBar1 { background: white; border: 0; }"));
    m_canvas = new SpeedBarCanvas(this);
    addWidget(m_canvas);
    // A custom context menu replaces Qt's toolbar menu; with no m_popup set, a right click shows
    // nothing.
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
        if (m_popup)
            m_popup->exec(mapToGlobal(p));
    });
    // Qt also changes the orientation when the user drags the bar to the other edge; the
    // m_applyingPosition flag set in applyPosition screens out the changes the code makes itself.
    connect(this, &QToolBar::orientationChanged, this, &SpeedBar::orientationChangedByLayout);
    applyPosition(SpeedBarPosition::Right);
}

SpeedItem* SpeedBar::item(const QString& name) const
{
    for (SpeedItem* i : m_items)
        if (i->objectName() == name)
            return i;
    return nullptr;
}

QList<SpeedItem*> SpeedBar::sectionItems(const QString& section) const
{
    QList<SpeedItem*> out;
    for (SpeedItem* i : m_items)
        if (i->Section == section)
            out << i;
    return out;
}

QList<SpeedItem*> SpeedBar::shownItems() const
{
    QList<SpeedItem*> out;
    for (SpeedItem* i : m_items)
        if (i->shownOnBar())
            out << i;
    const bool vertical = m_position == SpeedBarPosition::Right;
    // A right bar orders by column and then row, and a top bar by row and then column; stable_sort
    // keeps m_items order for equal positions.
    std::stable_sort(out.begin(), out.end(), [vertical](const SpeedItem* a, const SpeedItem* b) {
        const auto ka = vertical ? std::pair(a->x(), a->y()) : std::pair(a->y(), a->x());
        const auto kb = vertical ? std::pair(b->x(), b->y()) : std::pair(b->y(), b->x());
        return ka < kb;
    });
    return out;
}

void SpeedBar::clearItems()
{
    // A button may be deleting the bar from its own click (the reset item), so old buttons go
    // away once their events are done.
    for (SpeedItem* i : std::as_const(m_items)) {
        i->hide();
        i->disconnect(this);
        // Clearing the name and unparenting the button keeps item(name) and the canvas from
        // finding a button that is still waiting for deletion.
        i->setObjectName(QString());
        i->setParent(nullptr);
        i->deleteLater();
    }
    m_items.clear();
    m_sectionNames.clear();
}

void SpeedBar::build(const QList<QAction*>& topLevel, const QString& iniFile)
{
    // Mark sets m_building for the whole build and clears it on every exit, including exceptions,
    // so changedByUser never saves a half-built bar.
    struct Mark {
        bool& flag;
        explicit Mark(bool& f) : flag(f) { flag = true; }
        ~Mark() { flag = false; }
    } mark(m_building);

    clearItems();
    m_iniFile = iniFile;
    QList<SpeedBarSectionDef> sections;
    // A failure while reading the menus is swallowed and leaves a bar with no buttons.
    try {
        sections = SpeedBarSections(topLevel);
    } catch (...) {}
    for (const SpeedBarSectionDef& section : std::as_const(sections)) {
        try {
            m_sectionNames << section.name;
            for (const SpeedBarButtonDef& def : section.buttons) {
                try {
                    auto* b = new SpeedItem(def, m_canvas);
                    b->hide();
                    connect(b, &SpeedItem::dropped, this, &SpeedBar::moveItem);
                    m_items << b;
                } catch (...) {
                    // One button that cannot be made leaves the rest of the bar intact.
                }
            }
        } catch (...) {}
    }

    // Without a saved layout, the default is applied and written at once, so the next build reads
    // it from the file.
    if (const std::optional<SpeedBarLayout> saved = LoadSpeedBarLayout(iniFile)) {
        applyLayout(*saved);
    } else {
        applyLayout(DefaultSpeedBarLayout());
        if (!iniFile.isEmpty() && !saveLayout())
            qWarning("Araç çubuğu dosyası yazılamadı: %s", qPrintable(iniFile));
    }
}

void SpeedBar::applyLayout(const SpeedBarLayout& layout)
{
    applyPosition(layout.position);
    for (SpeedItem* i : std::as_const(m_items)) {
        const SpeedBarButtonLayout* b = layout.find(i->objectName());
        // Buttons the layout does not name stay hidden at the grid origin; setShown later moves a
        // button to a free cell before showing it.
        i->move(b ? b->pos : SpeedBarGridOrigin(m_position));
        i->setVisible(b && b->visible);
    }
    updateCanvas();
}

void SpeedBar::applyPosition(SpeedBarPosition position)
{
    // addToolBar on a bar that is already in the window moves it to the new area and may emit
    // orientationChanged, which this flag makes orientationChangedByLayout ignore.
    m_applyingPosition = true;
    m_position = position;
    if (m_window)
        m_window->addToolBar(position == SpeedBarPosition::Right ? Qt::RightToolBarArea : Qt::TopToolBarArea, this);
    m_applyingPosition = false;
    updateCanvas();
}

void SpeedBar::orientationChangedByLayout(Qt::Orientation orientation)
{
    if (m_applyingPosition)
        return;
    // The user dragged the bar to the other edge.
    const SpeedBarPosition p = orientation == Qt::Vertical ? SpeedBarPosition::Right : SpeedBarPosition::Top;
    if (p == m_position)
        return;
    // Swapping x and y transposes the layout: on a right bar (2, 4 + k cells) becomes (4 + k
    // cells, 2), which is cell k of the first row on top.
    for (SpeedItem* i : std::as_const(m_items))
        i->move(i->y(), i->x());
    m_position = p;
    updateCanvas();
    changedByUser();
}

void SpeedBar::setPositionByUser(SpeedBarPosition position)
{
    if (position == m_position)
        return;
    // The same transpose as a dragged edge change, done before applyPosition, whose own
    // orientation signal is ignored.
    for (SpeedItem* i : std::as_const(m_items))
        i->move(i->y(), i->x());
    applyPosition(position);
    changedByUser();
}

SpeedBarLayout SpeedBar::currentLayout() const
{
    SpeedBarLayout layout;
    layout.position = m_position;
    for (const SpeedItem* i : m_items)
        layout.buttons << SpeedBarButtonLayout{i->objectName(), i->Section, i->shownOnBar(), i->pos()};
    return layout;
}

bool SpeedBar::saveLayout() const
{
    if (m_iniFile.isEmpty())
        return false;
    return SaveSpeedBarLayout(m_iniFile, currentLayout());
}

void SpeedBar::changedByUser()
{
    updateCanvas();
    // The canvas is refreshed even when saving is skipped, both during a build and while
    // m_autoSaveAllowed is set and returns false.
    if (m_building || (m_autoSaveAllowed && !m_autoSaveAllowed()))
        return;
    if (!m_iniFile.isEmpty() && !saveLayout())
        qWarning("Araç çubuğu dosyası yazılamadı: %s", qPrintable(m_iniFile));
}

SpeedItem* SpeedBar::itemAt(QPoint topLeft, const SpeedItem* except) const
{
    // The cell is shrunk by 8 pixels on each side, so a button that only touches or slightly
    // overlaps the cell does not count as occupying it.
    const QRect cell(topLeft, QSize(kSpeedButtonSize, kSpeedButtonSize));
    for (SpeedItem* i : m_items)
        if (i != except && i->shownOnBar() && i->geometry().intersects(cell.adjusted(8, 8, -8, -8)))
            return i;
    return nullptr;
}

QPoint SpeedBar::firstFreeCell(const SpeedItem* except) const
{
    const bool vertical = m_position == SpeedBarPosition::Right;
    const QPoint o = SpeedBarGridOrigin(m_position);
    // Fill along the bar as far as the window reaches, then start the next row.
    const int length = m_window ? (vertical ? m_window->height() : m_window->width()) - 120 : 0;
    const int perLine = std::max(4, length / kSpeedButtonSize);
    for (int line = 0;; ++line) {
        for (int k = 0; k < perLine; ++k) {
            const QPoint cell = vertical ? QPoint(o.x() + line * kSpeedButtonSize, o.y() + k * kSpeedButtonSize)
                                         : QPoint(o.x() + k * kSpeedButtonSize, o.y() + line * kSpeedButtonSize);
            if (!itemAt(cell, except))
                return cell;
        }
    }
}

void SpeedBar::moveItem(SpeedItem* item, QPoint topLeft)
{
    if (!item || !m_items.contains(item))
        return;
    // The drop point is snapped first, and a drop back into its own cell changes nothing and saves
    // nothing.
    const QPoint target = SnapToSpeedBarGrid(topLeft, m_position);
    const QPoint old = item->pos();
    if (target == old)
        return;
    // A button already in that cell takes the place the moved one left.
    if (SpeedItem* other = itemAt(target, item))
        other->move(old);
    item->move(target);
    changedByUser();
}

void SpeedBar::setShown(const QHash<QString, bool>& shown)
{
    // Hidden ones first, so that the buttons coming in can take the cells they leave.
    for (bool show : {false, true}) {
        for (SpeedItem* i : std::as_const(m_items)) {
            const auto it = shown.constFind(i->objectName());
            // Skips names missing from the hash, names whose wanted state belongs to the other
            // pass, and buttons already in the wanted state.
            if (it == shown.constEnd() || *it != show || i->shownOnBar() == show)
                continue;
            if (show) {
                // The button excludes itself, so its old hidden position does not block a free
                // cell.
                i->move(firstFreeCell(i));
                i->show();
            } else {
                i->hide();
            }
        }
    }
    updateCanvas();
}

void SpeedBar::customize()
{
    // SpeedBarCustomizeInstance points at the dialog only while exec runs and is reset before the
    // result is used.
    SpeedBarCustomizeDialog form(this, parentWidget());
    SpeedBarCustomizeInstance = &form;
    const int result = form.exec();
    SpeedBarCustomizeInstance = nullptr;
    if (result != QDialog::Accepted)
        return;
    // Applies the dialog's choices and then saves them through changedByUser; a cancelled dialog
    // changes nothing.
    setShown(form.shownButtons());
    changedByUser();
}

void SpeedBar::updateCanvas()
{
    m_canvas->updateGeometry();
    m_canvas->update();
}
