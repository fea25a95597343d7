/*
 * Edits a private copy of which speed bar buttons are shown, leaving the bar itself untouched. The
 * constructor copies each button's shownOnBar state into m_shown, keyed by object name. It then
 * fills the left list with the section names and selects the first row, which fills the right list
 * through showSection. A tick the user changes reaches m_shown through buttonChanged, and
 * setButtonShown does the same from code. The caller reads the result from shownButtons. m_filling
 * keeps itemChanged signals that the code raises itself from being taken as user edits.
 */
#include "shell/SpeedBarCustomize.h"

#include "ui/FormAyar.h"
#include "shell/SpeedBar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

SpeedBarCustomizeDialog* SpeedBarCustomizeInstance = nullptr;

namespace {
// Each right-hand list item carries its button's object name under this role, which is the key
// into m_shown.
constexpr int kNameRole = Qt::UserRole;
}

SpeedBarCustomizeDialog::SpeedBarCustomizeDialog(const SpeedBar* bar, QWidget* parent) : QDialog(parent), m_bar(bar)
{
    setObjectName(QStringLiteral("SpeedBarCustomizeF"));
    setWindowTitle(QStringLiteral("Araç Çubuğunu Düzenle"));
    resize(520, 380);

    auto* main = new QVBoxLayout(this);
    auto* title = new QLabel(QStringLiteral("Araç çubuğunda görünecek düğmeleri işaretleyiniz."), this);
    title->setObjectName(QStringLiteral("LabelBaslik"));
    main->addWidget(title);

    auto* lists = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    left->addWidget(new QLabel(QStringLiteral("Bölümler"), this));
    ListSections = new QListWidget(this);
    ListSections->setObjectName(QStringLiteral("ListSections"));
    left->addWidget(ListSections);
    auto* right = new QVBoxLayout;
    right->addWidget(new QLabel(QStringLiteral("Düğmeler"), this));
    ListButtons = new QListWidget(this);
    ListButtons->setObjectName(QStringLiteral("ListButtons"));
    ListButtons->setIconSize(QSize(24, 24));
    right->addWidget(ListButtons);
    lists->addLayout(left, 2);
    lists->addLayout(right, 3);
    main->addLayout(lists, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    BtnTamam = new QPushButton(QStringLiteral("Tamam"), this);
    BtnTamam->setObjectName(QStringLiteral("BtnTamam"));
    BtnTamam->setDefault(true);
    BtnIptal = new QPushButton(QStringLiteral("İptal"), this);
    BtnIptal->setObjectName(QStringLiteral("BtnIptal"));
    buttons->addWidget(BtnTamam);
    buttons->addWidget(BtnIptal);
    main->addLayout(buttons);
    connect(BtnTamam, &QPushButton::clicked, this, &QDialog::accept);
    connect(BtnIptal, &QPushButton::clicked, this, &QDialog::reject);

    // The copy is taken before any list is filled so that showSection can read the ticks from it.
    for (const SpeedItem* item : bar->items())
        m_shown.insert(item->objectName(), item->shownOnBar());
    ListSections->addItems(bar->sectionNames());
    // Connected before row 0 is selected so that the selection fills the button list; with no
    // sections the right list simply stays empty.
    connect(ListSections, &QListWidget::currentRowChanged, this, &SpeedBarCustomizeDialog::showSection);
    connect(ListButtons, &QListWidget::itemChanged, this, &SpeedBarCustomizeDialog::buttonChanged);
    if (ListSections->count() > 0)
        ListSections->setCurrentRow(0);
}

void SpeedBarCustomizeDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormAyar(this);
}

void SpeedBarCustomizeDialog::showSection(int row)
{
    // Inserting an item and calling setData emits itemChanged before setCheckState runs, while the
    // state still reads unchecked; without this flag every listed button would be recorded as
    // hidden.
    m_filling = true;
    ListButtons->clear();
    // row is -1 when the section list has no current row, and then the button list stays empty.
    if (row >= 0) {
        for (const SpeedItem* b : m_bar->sectionItems(ListSections->item(row)->text())) {
            auto* item = new QListWidgetItem(b->icon(), b->Caption, ListButtons);
            item->setData(kNameRole, b->objectName());
            item->setToolTip(b->text());
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
            // Names absent from m_shown read as false and show unticked.
            item->setCheckState(m_shown.value(b->objectName()) ? Qt::Checked : Qt::Unchecked);
        }
    }
    m_filling = false;
}

void SpeedBarCustomizeDialog::buttonChanged(QListWidgetItem* item)
{
    if (!m_filling)
        m_shown.insert(item->data(kNameRole).toString(), item->checkState() == Qt::Checked);
}

void SpeedBarCustomizeDialog::setButtonShown(const QString& name, bool shown)
{
    // Names that are not buttons of the bar are ignored, so the map keeps exactly the bar's
    // buttons.
    if (!m_shown.contains(name))
        return;
    m_shown.insert(name, shown);
    // Only items of the section now listed are ticked here; other sections pick up the new state
    // from m_shown the next time showSection lists them.
    for (int i = 0; i < ListButtons->count(); ++i) {
        QListWidgetItem* item = ListButtons->item(i);
        if (item->data(kNameRole).toString() == name) {
            m_filling = true;
            item->setCheckState(shown ? Qt::Checked : Qt::Unchecked);
            m_filling = false;
        }
    }
}
