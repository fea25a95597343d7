/*
 * Implements the list grid as a table view whose model (GridColumnModel) lays the grid's own
 * column collection over a DatasetModel made for the bound dataset. Every column change goes
 * through setColumns, which rebuilds the column-to-field map, resets the model, reapplies widths
 * and visibility to the header and reselects the dataset's current row. The current row is kept in
 * step both ways, guarded by m_syncing: the dataset's currentChanged selects the view row, and a
 * row chosen in the view moves the dataset. Frozen columns are a second table view laid over the
 * left edge that shares the model, selection model and vertical scroll position. m_applying keeps
 * header signals raised by the grid's own changes from being written back into the columns.
 */
#include "controls/DataGrid.h"

#include <QMouseEvent>
#include "controls/GridPopupMenu.h"
#include "controls/DataGridModel.h"
#include "data/DatasetModel.h"

#include <QContextMenuEvent>
#include <QDialog>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyleOptionHeader>
#include <QtMath>
#include <QVBoxLayout>

#include <algorithm>

DataGrid::DataGrid(QWidget* parent) : QTableView(parent)
{
    setVerticalHeader(new IndicatorHeader(this));
    m_model = new GridColumnModel(this);
    setModel(m_model);
    setItemDelegate(new GridDelegate(this));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setWordWrap(false);
    // Row height is the font height plus 4 pixels; the frozen view copies this value when it is
    // created.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    QHeaderView* h = horizontalHeader();
    h->setSectionsMovable(true);
    h->setHighlightSections(false);
    h->setSectionsClickable(false);
    h->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    connect(h, &QHeaderView::sectionResized, this, &DataGrid::sectionResized);
    connect(h, &QHeaderView::sectionMoved, this, &DataGrid::sectionMoved);
    // A logical index equals the column's position in m_columns because sectionMoved reverts every
    // header move and reorders the collection instead.
    connect(h, &QHeaderView::sectionClicked, this, [this](int logical) {
        if (m_titleButtons && onTitleBtnClick && logical >= 0 && logical < columnCount())
            onTitleBtnClick(*this, logical, m_columns[size_t(logical)].fieldName);
    });
}

DataGrid::~DataGrid() = default;

void DataGrid::setDataset(Dataset* ds)
{
    // Binding the same dataset again keeps the current model and columns.
    if (ds == m_ds)
        return;
    // Drops every connection from the old dataset to this grid, the currentChanged handler
    // included.
    if (m_ds)
        disconnect(m_ds, nullptr, this, nullptr);
    // The old model is deleted only after the column model has switched to the new one, so the
    // view never reads from a deleted source.
    DatasetModel* old = m_dsModel;
    m_ds = ds;
    m_dsModel = ds ? new DatasetModel(ds, this) : nullptr;
    if (ds)
        connect(ds, &Dataset::currentChanged, this, [this] {
            // The indicator is repainted even while following is off, so the arrow still tracks
            // the dataset's row.
            if (m_follow)
                syncFromDataset();
            verticalHeader()->viewport()->update();
        });
    // Columns and field map are built before setSource resets the column model, so the reset
    // already sees them.
    datasetReset();
    m_model->setSource(m_dsModel);
    delete old;
    applyColumnsToView();
    syncFromDataset();
}

void DataGrid::datasetReset()
{
    // Only an open dataset has fields; while it is closed the columns and field map stay as they
    // were.
    if (!dataActive())
        return;
    // Automatic columns are rebuilt on every open, so a dataset reopened with other fields gets
    // matching columns.
    if (m_autoColumns)
        buildAutoColumns();
    rebuildFieldMap();
    // Columns made before their field existed still have autoWidth set and are sized here once;
    // clearing the flag keeps a later open from overriding a width set after that.
    for (GridColumn& c : m_columns)
        if (c.autoWidth && m_ds->fieldIndex(c.fieldName) >= 0) {
            c.width = autoWidth(c);
            c.autoWidth = false;
        }
}

void DataGrid::buildAutoColumns()
{
    // One column per visible field, titled with its display label, or with the field name when the
    // label is empty.
    m_columns.clear();
    for (int i = 0; i < m_ds->fieldCount(); ++i) {
        const DatasetField& f = m_ds->field(i);
        if (f.visible)
            m_columns.push_back(makeColumn(f.name, f.displayLabel.isEmpty() ? f.name : f.displayLabel));
    }
}

void DataGrid::rebuildFieldMap()
{
    // Every column starts at -1; a blank field name, or one the dataset lacks, stays -1 so
    // cellText shows nothing for it.
    m_fieldOf.assign(m_columns.size(), -1);
    if (!m_ds)
        return;
    for (size_t i = 0; i < m_columns.size(); ++i)
        if (!m_columns[i].fieldName.trimmed().isEmpty())
            m_fieldOf[i] = m_ds->fieldIndex(m_columns[i].fieldName);
}

int DataGrid::autoWidth(const GridColumn& c) const
{
    // Width is counted in widths of the digit 0: the field's size for sized fields, 19 for
    // timestamps, otherwise 10, capped at 40. A field of size 60 gives 40 digit widths, and 8
    // pixels are added to the larger of that and the title's width.
    int chars = 10;
    const int f = m_ds ? m_ds->fieldIndex(c.fieldName) : -1;
    if (f >= 0) {
        const DatasetField& fd = m_ds->field(f);
        if (fd.size > 0)
            chars = fd.size;
        else if (fd.type == fb::SqlType::Timestamp)
            chars = 19;
    }
    chars = std::min(chars, 40);
    const int data = QFontMetrics(c.font).horizontalAdvance(QLatin1Char('0')) * chars;
    const int title = QFontMetrics(c.titleFont).horizontalAdvance(c.title);
    return std::max(data, title) + 8;
}

int DataGrid::fittingWidth(const GridColumn& c, const QString& sample) const
{
    // The header measures a title as it paints it: its margins around the text.
    QStyleOptionHeader header;
    header.initFrom(horizontalHeader());
    header.fontMetrics = QFontMetrics(c.titleFont);
    header.text = c.title;
    const int title = style()->sizeFromContents(QStyle::CT_HeaderSection, &header, QSize(), horizontalHeader()).width();
    if (sample.isEmpty())
        return title;
    // A cell's text keeps a margin on each side; the grid line takes a pixel of the column.
    const int margin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
    const int data = qCeil(QFontMetricsF(c.font).horizontalAdvance(sample)) + 2 * margin + (showGrid() ? 1 : 0);
    return std::max(title, data);
}

GridColumn DataGrid::makeColumn(const QString& field, const QString& title, int width) const
{
    GridColumn c;
    c.fieldName = field;
    c.title = title;
    c.font = font();
    c.titleFont = font();
    // A negative width is sized from the field now; when the dataset is closed or lacks the field,
    // autoWidth stays set so datasetReset or setColumns resizes the column once the field exists.
    if (width < 0) {
        c.width = autoWidth(c);
        c.autoWidth = !dataActive() || m_ds->fieldIndex(field) < 0;
    } else {
        c.width = width;
    }
    return c;
}

void DataGrid::setColumns(std::vector<GridColumn> columns)
{
    m_columns = std::move(columns);
    // From here on datasetReset keeps these columns instead of rebuilding them from the fields.
    m_autoColumns = false;
    if (dataActive())
        for (GridColumn& c : m_columns)
            if (c.autoWidth && m_ds->fieldIndex(c.fieldName) >= 0) {
                c.width = autoWidth(c);
                c.autoWidth = false;
            }
    rebuildFieldMap();
    // Order matters: the field map must be current before the reset makes the view call cellText,
    // and widths are applied after the reset has recreated the header sections.
    m_model->columnsReset();
    applyColumnsToView();
    syncFromDataset();
    emit columnsChanged();
}

void DataGrid::setColumn(int i, const GridColumn& c)
{
    if (i < 0 || i >= columnCount())
        return;
    // A change to one column goes through setColumns with a full copy, so field map, model, header
    // and frozen view are refreshed together.
    std::vector<GridColumn> copy = m_columns;
    copy[size_t(i)] = c;
    setColumns(std::move(copy));
}

void DataGrid::addColumn(const QString& field, const QString& title, int width)
{
    // While the columns are still automatic, the first added column replaces them rather than
    // joining them.
    std::vector<GridColumn> copy = m_autoColumns ? std::vector<GridColumn>() : m_columns;
    copy.push_back(makeColumn(field, title, width));
    setColumns(std::move(copy));
}

void DataGrid::moveColumn(int from, int to)
{
    if (from < 0 || from >= columnCount() || to < 0 || to >= columnCount() || from == to)
        return;
    std::vector<GridColumn> copy = m_columns;
    // Erase, then insert at to: moving 0 to 2 in A,B,C,D gives B,C,A,D.
    GridColumn c = copy[size_t(from)];
    copy.erase(copy.begin() + from);
    copy.insert(copy.begin() + to, c);
    setColumns(std::move(copy));
}

void DataGrid::setColumnVisible(int i, bool visible)
{
    if (i < 0 || i >= columnCount())
        return;
    GridColumn c = m_columns[size_t(i)];
    c.visible = visible;
    setColumn(i, c);
}

void DataGrid::setFixedCols(int count)
{
    // A negative count becomes 0, which hides the frozen view.
    m_fixedCols = std::max(0, count);
    updateFrozen();
}

void DataGrid::setTitleButtons(bool on)
{
    m_titleButtons = on;
    horizontalHeader()->setSectionsClickable(on);
    if (m_frozen)
        m_frozen->horizontalHeader()->setSectionsClickable(on);
}

QString DataGrid::cellText(int row, int column) const
{
    const int f = datasetField(column);
    // Columns mapped to no field, or to an index beyond the dataset's fields, show nothing.
    if (f < 0 || !m_ds || f >= m_ds->fieldCount())
        return {};
    const DatasetField& fd = m_ds->field(f);
    if (fd.type == fb::SqlType::Blob)
        return QStringLiteral("(BLOB)"); // never pull pictures for a cell
    return fieldText(m_ds->valueAt(row, f), fd.type);
}

QString DataGrid::currentText(int column) const
{
    // recNo is the view's row number too, so this is the same text the current row's cell shows.
    return m_ds && m_ds->active() ? cellText(m_ds->recNo(), column) : QString();
}

Qt::Alignment DataGrid::columnAlignment(int column) const
{
    if (column < 0 || column >= columnCount())
        return Qt::AlignLeft;
    switch (m_columns[size_t(column)].alignment) {
    case ColumnAlign::Left:
        return Qt::AlignLeft;
    case ColumnAlign::Right:
        return Qt::AlignRight;
    case ColumnAlign::Center:
        return Qt::AlignHCenter;
    case ColumnAlign::Default:
        break;
    }
    // Default alignment puts Integer and Float fields on the right and every other column,
    // unmapped ones included, on the left.
    const int f = datasetField(column);
    if (f >= 0 && m_ds && f < m_ds->fieldCount()) {
        const fb::SqlType t = m_ds->field(f).type;
        if (t == fb::SqlType::Integer || t == fb::SqlType::Float)
            return Qt::AlignRight;
    }
    return Qt::AlignLeft;
}

void DataGrid::setFollowDataset(bool on)
{
    m_follow = on;
    // Turning following back on catches the view up with wherever the dataset moved meanwhile.
    if (on)
        syncFromDataset();
}

void DataGrid::syncFromDataset()
{
    // m_syncing keeps the selection change made here from reaching currentChanged and moving the
    // dataset again.
    if (m_syncing || !m_follow || !selectionModel())
        return;
    m_syncing = true;
    const int row = dataActive() ? m_ds->recNo() : -1;
    // A closed dataset, or a row the view has not fetched yet, clears the selection instead.
    if (row < 0 || row >= m_model->rowCount()) {
        selectionModel()->clear();
    } else {
        // The current column is kept; when it is invalid or hidden the first visible column is
        // taken, falling back to the last column when every column is hidden.
        int col = currentIndex().isValid() ? currentIndex().column() : -1;
        if (col < 0 || col >= columnCount() || isColumnHidden(col)) {
            col = 0;
            while (col < columnCount() - 1 && isColumnHidden(col))
                ++col;
        }
        const QModelIndex idx = m_model->index(row, col);
        if (idx.isValid()) {
            selectionModel()->setCurrentIndex(idx, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
            scrollTo(idx);
        }
    }
    m_syncing = false;
    verticalHeader()->viewport()->update();
}

void DataGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    // The base call runs first so the view's own bookkeeping is done even when the dataset refuses
    // to move.
    QTableView::currentChanged(current, previous);
    verticalHeader()->viewport()->update();
    // Rows the dataset is already on are skipped, so a sync coming from the dataset does not loop
    // back into moveTo.
    if (m_syncing || !dataActive() || !current.isValid() || current.row() == m_ds->recNo())
        return;
    m_syncing = true;
    try {
        m_ds->moveTo(current.row());
    } catch (...) {
        // m_syncing is cleared first, or syncFromDataset would return at once and the view would
        // stay on the refused row; the exception then goes on to the caller.
        m_syncing = false;
        syncFromDataset(); // the dataset stayed where it was (a failed post)
        throw;
    }
    m_syncing = false;
}

void DataGrid::applyColumnsToView()
{
    // m_applying tells sectionResized and sectionMoved that these header changes come from the
    // columns and must not be written back.
    m_applying = true;
    for (int i = 0; i < columnCount(); ++i) {
        setColumnHidden(i, !m_columns[size_t(i)].visible);
        setColumnWidth(i, m_columns[size_t(i)].width);
    }
    m_applying = false;
    updateFrozen();
}

void DataGrid::sectionResized(int logical, int, int newSize)
{
    // Hidden columns report size 0 and are ignored, so hiding a column keeps its stored width.
    if (m_applying || logical < 0 || logical >= columnCount() || isColumnHidden(logical) || newSize <= 0)
        return;
    m_columns[size_t(logical)].width = newSize;
    // A width set by hand clears autoWidth, so datasetReset does not overwrite it.
    m_columns[size_t(logical)].autoWidth = false;
    // Only a frozen column's width changes the frozen view's width.
    if (logical < m_fixedCols)
        updateFrozen();
}

void DataGrid::sectionMoved(int, int oldVisual, int newVisual)
{
    if (m_applying)
        return;
    // Column order lives in the collection: undo the header's move, then move the column.
    QMetaObject::invokeMethod(
        this,
        [this, oldVisual, newVisual] {
            // Runs later from the event loop, after the header has finished its own move;
            // m_applying keeps the reverse move from entering sectionMoved again.
            m_applying = true;
            horizontalHeader()->moveSection(newVisual, oldVisual);
            m_applying = false;
            // Visual positions equal column indices because every earlier move was reverted the
            // same way: dragging the section at visual 3 to 1 moves column 3 to index 1.
            moveColumn(oldVisual, newVisual);
        },
        Qt::QueuedConnection);
}

// ---------------------------------------------------------------- frozen columns

int DataGrid::frozenWidth() const
{
    // Sums the widths of the visible columns among the first m_fixedCols; hidden ones add nothing.
    int w = 0;
    for (int i = 0; i < std::min(m_fixedCols, columnCount()); ++i)
        if (m_columns[size_t(i)].visible)
            w += columnWidth(i);
    return w;
}

void DataGrid::updateFrozen()
{
    // A fixed count above the column count is clamped; zero hides the frozen view but keeps it for
    // later use.
    const int n = std::min(m_fixedCols, columnCount());
    if (n <= 0) {
        if (m_frozen)
            m_frozen->hide();
        return;
    }
    // Created once and reused. Sharing the model, selection model and delegate makes the frozen
    // cells show the same rows, selection and cell colours as the grid beneath.
    if (!m_frozen) {
        m_frozen = new QTableView(this);
        m_frozen->setObjectName(QStringLiteral("FrozenColumns"));
        m_frozen->setModel(m_model);
        m_frozen->setSelectionModel(selectionModel());
        m_frozen->setItemDelegate(itemDelegate());
        m_frozen->setFocusPolicy(Qt::NoFocus);
        m_frozen->verticalHeader()->hide();
        m_frozen->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        m_frozen->verticalHeader()->setDefaultSectionSize(verticalHeader()->defaultSectionSize());
        m_frozen->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        m_frozen->horizontalHeader()->setHighlightSections(false);
        m_frozen->horizontalHeader()->setDefaultAlignment(horizontalHeader()->defaultAlignment());
        m_frozen->horizontalHeader()->setSectionsClickable(m_titleButtons);
        m_frozen->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_frozen->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_frozen->setSelectionBehavior(selectionBehavior());
        m_frozen->setSelectionMode(selectionMode());
        m_frozen->setEditTriggers(QAbstractItemView::NoEditTriggers);
        m_frozen->setWordWrap(false);
        m_frozen->setFrameShape(QFrame::NoFrame);
        m_frozen->setVerticalScrollMode(verticalScrollMode());
        // The grid's viewport goes under the frozen view so the overlay stays above the scrolling
        // cells.
        viewport()->stackUnder(m_frozen);
        // Each scroll bar drives the other, so scrolling either keeps the rows aligned; setting a
        // slider to its current value emits nothing, which ends the echo.
        connect(m_frozen->verticalScrollBar(), &QAbstractSlider::valueChanged, verticalScrollBar(),
                &QAbstractSlider::setValue);
        connect(verticalScrollBar(), &QAbstractSlider::valueChanged, m_frozen->verticalScrollBar(),
                &QAbstractSlider::setValue);
        // Title clicks on the frozen header are re-emitted by the main header and so reach the
        // same onTitleBtnClick handler.
        connect(m_frozen->horizontalHeader(), &QHeaderView::sectionClicked, horizontalHeader(),
                &QHeaderView::sectionClicked);
        // Screens open the current person on a double-click wherever it lands.
        m_frozen->viewport()->installEventFilter(this);
    }
    for (int i = 0; i < columnCount(); ++i) {
        // The frozen view shows only the first n columns, and of those only the visible ones, at
        // the grid's current widths.
        m_frozen->setColumnHidden(i, i >= n || !m_columns[size_t(i)].visible);
        if (i < n)
            m_frozen->setColumnWidth(i, columnWidth(i));
    }
    // Placed right of the row indicator and inside the frame, as tall as header plus viewport, so
    // it covers the same columns of the grid below.
    m_frozen->setGeometry(verticalHeader()->width() + frameWidth(), frameWidth(), frozenWidth(),
                          viewport()->height() + horizontalHeader()->height());
    // Matching header heights keeps the frozen rows level with the grid's rows.
    m_frozen->horizontalHeader()->setFixedHeight(horizontalHeader()->height());
    m_frozen->verticalScrollBar()->setValue(verticalScrollBar()->value());
    m_frozen->show();
}

void DataGrid::resizeEvent(QResizeEvent* event)
{
    QTableView::resizeEvent(event);
    // The overlay's height follows the grid's viewport.
    if (m_frozen && m_frozen->isVisible())
        updateFrozen();
}

void DataGrid::updateGeometries()
{
    QTableView::updateGeometries();
    // Header and viewport sizes can change here without a resize event, so the overlay is placed
    // again too.
    if (m_frozen && m_frozen->isVisible())
        m_frozen->setGeometry(verticalHeader()->width() + frameWidth(), frameWidth(), frozenWidth(),
                              viewport()->height() + horizontalHeader()->height());
}

void DataGrid::scrollTo(const QModelIndex& index, ScrollHint hint)
{
    // n is how many leading columns the visible frozen view covers.
    const int n = m_frozen && m_frozen->isVisible() ? std::min(m_fixedCols, columnCount()) : 0;
    if (n == 0 || !index.isValid()) {
        QTableView::scrollTo(index, hint);
        return;
    }
    // The horizontal position is saved so the base call's sideways scroll can be undone for a
    // frozen column.
    const int h = horizontalScrollBar()->value();
    QTableView::scrollTo(index, hint);
    if (index.column() < n) {
        horizontalScrollBar()->setValue(h); // frozen cells are always in view
        return;
    }
    // A scrolled-in column may still lie under the overlay; scrolling left by the overlap uncovers
    // it. With a frozen width of 120 and the cell's left edge at 80, the view scrolls 40 pixels
    // back.
    const int left = visualRect(index).left();
    if (left < frozenWidth())
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() - (frozenWidth() - left));
}

void DataGrid::keyPressEvent(QKeyEvent* event)
{
    // The view knows only the rows fetched so far; the list's first and last rows are the
    // dataset's.
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    if (ctrl && dataActive() && (event->key() == Qt::Key_End || event->key() == Qt::Key_Home)) {
        // The view then follows the dataset through currentChanged while following is on.
        if (event->key() == Qt::Key_End)
            m_ds->last();
        else
            m_ds->first();
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

void DataGrid::contextMenuEvent(QContextMenuEvent* event)
{
    // Without a popup menu the view's default handling applies.
    if (!m_popup) {
        QTableView::contextMenuEvent(event);
        return;
    }
    // A GridPopupMenu is told which grid it opened for; any other menu just pops up at the cursor.
    if (auto* p = qobject_cast<GridPopupMenu*>(m_popup.data()))
        p->popupFor(this, event->globalPos());
    else
        m_popup->popup(event->globalPos());
    event->accept();
}

// ---------------------------------------------------------------- shared routines

bool DataGrid::eventFilter(QObject* watched, QEvent* event)
{
    // The frozen view takes no focus and would keep the double-click to itself; only a left-button
    // double-click on a cell is taken over, and every other event goes on to the base filter.
    if (m_frozen && watched == m_frozen->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        const auto* me = static_cast<QMouseEvent*>(event);
        const QModelIndex index = m_frozen->indexAt(me->position().toPoint());
        if (me->button() == Qt::LeftButton && index.isValid()) {
            // setCurrentIndex moves the dataset through currentChanged before doubleClicked is
            // emitted, so handlers see the clicked row as current.
            setCurrentIndex(index);
            emit doubleClicked(index);
            return true;
        }
    }
    return QTableView::eventFilter(watched, event);
}

int ColumnIndexByField(const DataGrid* grid, const QString& field)
{
    // A null grid gives -1, as for a missing field.
    if (!grid)
        return -1;
    for (int i = 0; i < grid->columnCount(); ++i)
        if (grid->column(i).fieldName == field)
            return i;
    return -1;
}

void ShowGridFullScreen(DataGrid* grid)
{
    // Nothing is shown for a null grid or a closed dataset.
    if (!grid || !grid->dataActive())
        return;
    // The form lives on the stack: exec blocks until it is rejected, and the copied grid is
    // destroyed with it.
    QDialog form(grid->window(), Qt::Dialog | Qt::FramelessWindowHint);
    form.setObjectName(QStringLiteral("TamEkranF"));
    if (QScreen* s = grid->screen())
        form.setGeometry(s->geometry());
    auto* layout = new QVBoxLayout(&form);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* full = new DataGrid(&form);
    full->setObjectName(QStringLiteral("RxDBGrid1"));
    full->setFont(grid->font());
    full->setPalette(grid->palette());
    // The copy binds the same dataset, so moving in it moves the dataset, and the original grid
    // follows through currentChanged.
    full->setDataset(grid->dataset());
    // Columns are copied after binding, so setColumns replaces the automatic columns that binding
    // an open dataset built.
    full->setColumns(grid->columns());
    full->setFixedCols(grid->fixedCols());
    // Title buttons are on here whatever the source grid has.
    full->setTitleButtons(true);
    full->onGetCellParams = grid->onGetCellParams;
    full->onTitleBtnClick = grid->onTitleBtnClick;
    layout->addWidget(full);
    // Outside the visible area; it only gives Esc something to press.
    auto* cancel = new QPushButton(QStringLiteral("Kapat"), &form);
    cancel->setObjectName(QStringLiteral("BtnKapat"));
    cancel->setGeometry(-200, -200, 75, 25);
    cancel->setShortcut(Qt::Key_Escape);
    QObject::connect(cancel, &QPushButton::clicked, &form, &QDialog::reject);
    // Focus on the grid sends keys to it.
    full->setFocus();
    form.exec();
}
