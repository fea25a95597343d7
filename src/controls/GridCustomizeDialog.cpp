/*
 * Lets the user edit a copy of a grid's columns. GridCustomization holds that copy and the
 * frozen-column count, and the dialog mirrors the copy in a checkable list. Each tick, reorder,
 * font or colour edit changes only the copy. fillList rebuilds the list from the copy after
 * reorders and bulk ticks, and m_filling keeps the rebuild's own check changes from being written
 * back. BtnTamam stores the spin box value and applies the copy only while at least one column
 * stays ticked; BtnVazgec rejects the dialog and discards the copy.
 */
#include "controls/GridCustomizeDialog.h"
#include "ui/DialogService.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QVBoxLayout>

// ---------------------------------------------------------------- GridCustomization

GridCustomization::GridCustomization(const DataGrid& grid) : fixedCols(grid.fixedCols()), m_cols(grid.columns()) {}

QString GridCustomization::entryText(int i) const
{
    // Precondition: i lies in 0..count()-1; the callers pass list rows that were built from this
    // same copy.
    const GridColumn& c = m_cols[size_t(i)];
    return c.title + QLatin1Char('-') + c.fieldName;
}

void GridCustomization::setAllTicked(bool on)
{
    for (GridColumn& c : m_cols)
        c.visible = on;
}

bool GridCustomization::anyTicked() const
{
    for (const GridColumn& c : m_cols)
        if (c.visible)
            return true;
    return false;
}

bool GridCustomization::moveUp(int i)
{
    // With 3 entries, moveUp(0) and moveUp(3) return false, while moveUp(2) swaps entries 2 and 1.
    if (i <= 0 || i >= count())
        return false;
    std::swap(m_cols[size_t(i)], m_cols[size_t(i - 1)]);
    return true;
}

bool GridCustomization::moveDown(int i)
{
    // With 3 entries, moveDown(2) returns false because entry 2 is last; on an empty copy count()
    // - 1 is -1, so every i is rejected.
    if (i < 0 || i >= count() - 1)
        return false;
    std::swap(m_cols[size_t(i)], m_cols[size_t(i + 1)]);
    return true;
}

bool GridCustomization::applyTo(DataGrid& grid) const
{
    // When nothing is ticked, the grid's columns and its frozen count are both left untouched.
    if (!anyTicked())
        return false;
    grid.setColumns(m_cols);
    if (fixedCols != grid.fixedCols())
        grid.setFixedCols(fixedCols);
    return true;
}

// ---------------------------------------------------------------- GridCustomizeDialog

GridCustomizeDialog::GridCustomizeDialog(DataGrid* grid, QWidget* parent)
    : QDialog(parent), m_grid(grid), m_state(*grid)
{
    setObjectName(QStringLiteral("DBGCustomizeF"));
    setWindowTitle(QStringLiteral("Tablo Özelleştirme"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    columnList = new QListWidget(this);
    columnList->setObjectName(QStringLiteral("CheckListBox1"));
    auto button = [this](const char* name, const QString& text) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QLatin1String(name));
        // With autoDefault off, a side button that gets focus does not take the Enter key away
        // from BtnTamam, which is the default button.
        b->setAutoDefault(false);
        return b;
    };
    BtnYukari = button("BtnYukari", QStringLiteral("Yukarı"));
    BtnAsagi = button("BtnAsagi", QStringLiteral("Aşağı"));
    BtnFont = button("BtnFont", QStringLiteral("Font"));
    BtnRenk = button("BtnRenk", QStringLiteral("Renk"));
    CheckHepsi = new QCheckBox(QStringLiteral("Hepsini Kaldır"), this);
    CheckHepsi->setObjectName(QStringLiteral("CheckHepsi"));
    // The box starts checked with the caption for clearing every tick, so its first click unticks
    // all columns; hepsiClicked swaps the caption to match.
    CheckHepsi->setChecked(true);
    SpinSabit = new QSpinBox(this);
    SpinSabit->setObjectName(QStringLiteral("SpinSabit"));
    SpinSabit->setRange(0, std::max(0, m_state.count()));
    // A grid value above the column count starts the box at the count; 5 frozen columns over 3
    // columns shows 3.
    SpinSabit->setValue(std::min(m_state.fixedCols, m_state.count()));
    auto* label = new QLabel(QStringLiteral("Sabit Sütun Sayısı"), this);
    label->setBuddy(SpinSabit);
    columnCountStatusBar = new QStatusBar(this);
    columnCountStatusBar->setObjectName(QStringLiteral("StatusBar1"));
    columnCountStatusBar->setSizeGripEnabled(false);
    columnCountStatusBar->addWidget(
        new QLabel(QStringLiteral("Toplam Sütun Sayısı : %1").arg(m_state.count()), columnCountStatusBar));
    BtnTamam = button("BtnTamam", QStringLiteral("Tamam"));
    BtnVazgec = button("BtnVazgec", QStringLiteral("Vazgeç"));
    BtnTamam->setDefault(true);

    auto* side = new QVBoxLayout;
    for (QWidget* w : {static_cast<QWidget*>(BtnYukari), static_cast<QWidget*>(BtnAsagi),
                       static_cast<QWidget*>(BtnFont), static_cast<QWidget*>(BtnRenk)})
        side->addWidget(w);
    side->addSpacing(12);
    side->addWidget(CheckHepsi);
    side->addWidget(label);
    side->addWidget(SpinSabit);
    side->addStretch();
    auto* top = new QHBoxLayout;
    top->addWidget(columnList, 1);
    top->addLayout(side);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(BtnTamam);
    bottom->addWidget(BtnVazgec);
    auto* all = new QVBoxLayout(this);
    all->addLayout(top, 1);
    all->addLayout(bottom);
    all->addWidget(columnCountStatusBar);
    resize(420, 400);

    // Passing -1 leaves no row current, so the four side buttons start disabled.
    fillList(-1);
    // Both signals are connected because a row can be current without being selected, and
    // selectedRow requires both.
    connect(columnList, &QListWidget::currentRowChanged, this, [this] { updateButtons(); });
    connect(columnList, &QListWidget::itemSelectionChanged, this, [this] { updateButtons(); });
    connect(columnList, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        // Without this guard, the setCheckState calls made while fillList builds items would raise
        // itemChanged and be written back into the copy.
        if (!m_filling)
            m_state.setTicked(columnList->row(item), item->checkState() == Qt::Checked);
    });
    connect(BtnYukari, &QPushButton::clicked, this, [this] { moveEntry(true); });
    connect(BtnAsagi, &QPushButton::clicked, this, [this] { moveEntry(false); });
    connect(BtnFont, &QPushButton::clicked, this, &GridCustomizeDialog::chooseFont);
    connect(BtnRenk, &QPushButton::clicked, this, &GridCustomizeDialog::chooseColor);
    connect(CheckHepsi, &QCheckBox::clicked, this, &GridCustomizeDialog::hepsiClicked);
    connect(BtnTamam, &QPushButton::clicked, this, &GridCustomizeDialog::tamamClicked);
    connect(BtnVazgec, &QPushButton::clicked, this, &QDialog::reject);

    // Centres the dialog on the grid's top-level window; rect() already holds the 420x400 size set
    // by resize above.
    if (QWidget* main = grid ? grid->window() : nullptr)
        move(main->geometry().center() - rect().center());
}

void GridCustomizeDialog::fillList(int select)
{
    m_filling = true;
    columnList->clear();
    for (int i = 0; i < m_state.count(); ++i) {
        auto* item = new QListWidgetItem(m_state.entryText(i), columnList);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(m_state.ticked(i) ? Qt::Checked : Qt::Unchecked);
    }
    columnList->setCurrentRow(select);
    m_filling = false;
    updateButtons();
}

void GridCustomizeDialog::updateButtons()
{
    const bool selected = selectedRow() >= 0;
    for (QPushButton* b : {BtnYukari, BtnAsagi, BtnFont, BtnRenk})
        b->setEnabled(selected);
}

int GridCustomizeDialog::selectedRow() const
{
    QListWidgetItem* item = columnList->currentItem();
    // A current item that has been deselected, for example by a control-click, still counts as no
    // selection.
    return item && item->isSelected() ? columnList->row(item) : -1;
}

void GridCustomizeDialog::moveEntry(bool up)
{
    const int row = selectedRow();
    if (row < 0)
        return;
    if (up ? m_state.moveUp(row) : m_state.moveDown(row))
        fillList(up ? row - 1 : row + 1);
}

void GridCustomizeDialog::chooseFont()
{
    const int row = selectedRow();
    if (row < 0)
        return;
    QFont f = m_state.column(row).font;
    // The font is written back only when the service reports a confirmed choice; otherwise the
    // column keeps its font.
    if (DialogService::instance().chooseFont(this, f))
        m_state.column(row).font = f;
}

void GridCustomizeDialog::chooseColor()
{
    const int row = selectedRow();
    if (row < 0)
        return;
    const QColor c = DialogService::instance().chooseColor(this, TColorToQColor(m_state.column(row).color, palette()));
    // An invalid colour means no colour was chosen, and the column keeps its colour.
    if (c.isValid())
        m_state.column(row).color = QColorToTColor(c);
}

void GridCustomizeDialog::hepsiClicked(bool on)
{
    m_state.setAllTicked(on);
    CheckHepsi->setText(on ? QStringLiteral("Hepsini Kaldır") : QStringLiteral("Hepsini İşaretle"));
    // Rebuilding with the current row selected keeps the side buttons enabled after the bulk
    // change.
    fillList(selectedRow());
}

void GridCustomizeDialog::tamamClicked()
{
    // The spin box value is stored before the check, so it stays in the copy when the message
    // sends the user back to the dialog.
    m_state.fixedCols = SpinSabit->value();
    if (!m_state.anyTicked()) {
        MessageRequest r;
        r.caption = QStringLiteral("Bilgi");
        r.text = QStringLiteral("En az bir tane alan seçmelisiniz");
        r.icon = MsgIcon::Information;
        r.buttons = MbOk;
        DialogService::instance().message(this, r);
        return;
    }
    // The return value needs no check here because anyTicked was tested just above.
    m_state.applyTo(*m_grid);
    accept();
}

void CustomizeGrid(DataGrid* grid)
{
    // No dialog is shown for a null grid or for a grid without an active dataset.
    if (!grid || !grid->dataActive())
        return;
    GridCustomizeDialog dlg(grid, grid->window());
    // Modal; the result is not needed because tamamClicked applies the changes itself before
    // accepting.
    dlg.exec();
}
