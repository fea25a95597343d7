/*
 * Shows pairs of person records that a search scores as probably the same person, and lets the
 * user merge a pair or record it as two different persons. DuplicatesWindow runs SearchDuplicates
 * at the spin box's threshold. It keeps the returned persons in a hash by key and the pairs in a
 * vector whose order matches the table rows, so row i is pair i. Selecting a row fills the
 * comparison table from that hash. "Birleştir" builds a MergePlan and runs MergeDialog modally,
 * and "Farklı Kişiler" saves the pair; both search again afterwards. MergeDialog edits the plan's
 * chosen side per column through radio pairs and hands the plan to ApplyMerge once the user
 * confirms.
 */
#include "persons/DuplicatesWindow.h"

#include "core/Messages.h"
#include "core/ProgramIdentity.h"
#include "core/Refusal.h"
#include "data/DataModule.h"
#include "data/LoginState.h"
#include "family/names/PersonName.h"

#include <QButtonGroup>
#include <QDate>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Converts UTF-8 literals, because most of the Turkish texts in this file contain non-ASCII
// letters.
QString u(const char* s) { return QString::fromUtf8(s); }

// Renders one field value as the text of a merge radio button. Invalid or null values give an
// empty string. Dates and date-times both show as dd.MM.yyyy, so any time part is dropped.
QString valueText(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return {};
    switch (v.typeId()) {
    case QMetaType::QDate:
        return v.toDate().toString(u("dd.MM.yyyy"));
    case QMetaType::QDateTime:
        return v.toDateTime().date().toString(u("dd.MM.yyyy"));
    case QMetaType::Double:
        // Doubles are cut toward zero to a whole number: 12345.0 shows "12345" and 2.7 shows "2".
        return QString::number(qint64(v.toDouble()));
    case QMetaType::QByteArray:
        // Binary values show only their size: 2048 bytes gives "(resim, 2048 bayt)", and an empty
        // array gives a blank button text.
        return v.toByteArray().isEmpty() ? QString() : u("(resim, %1 bayt)").arg(v.toByteArray().size());
    default:
        return v.toString().trimmed();
    }
}

// Maps the trimmed gender code: "0" gives Erkek, "1" gives Kadın, and anything else, including
// empty, gives a blank cell.
QString genderText(const QString& g)
{
    return g.trimmed() == QLatin1String("0") ? u("Erkek") : g.trimmed() == QLatin1String("1") ? u("Kadın") : QString();
}

// Every cell in these tables goes through here. Qt::ItemIsEditable is left out, so the user can
// select cells but cannot type into them. The table owns the item once setItem is called.
QTableWidgetItem* item(const QString& text)
{
    auto* i = new QTableWidgetItem(text);
    i->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return i;
}

// An invalid date gives an empty string, so a missing date leaves a blank cell and, in refresh's
// label, also drops the ", " separator.
QString dateText(const QDate& d) { return d.isValid() ? d.toString(u("dd.MM.yyyy")) : QString(); }

} // namespace

// ---------------------------------------------------------------- the merge window

MergeDialog::MergeDialog(fb::Database& db, MergePlan plan, QWidget* parent)
    : QDialog(parent), m_db(db), m_plan(std::move(plan))
{
    setObjectName(u("KisiBirlestir"));
    setWindowTitle(ProgramIdentity::mainCaption() + u(" - Kişileri Birleştir"));
    auto* layout = new QVBoxLayout(this);
    // The kept person's name and key come first, then those of the person that will be deleted.
    auto* head = new QLabel(u("Tutulan: %1 (%2)   Silinecek: %3 (%4)")
                                .arg(m_plan.keptName)
                                .arg(m_plan.kept)
                                .arg(m_plan.removedName)
                                .arg(m_plan.removed),
                            this);
    layout->addWidget(head);
    fieldsTable = new QTableWidget(this);
    fieldsTable->setObjectName(u("Alanlar"));
    fieldsTable->setColumnCount(3);
    fieldsTable->setHorizontalHeaderLabels(
        {u("Alan"), u("Tutulan kişi (%1)").arg(m_plan.kept), u("Silinecek kişi (%1)").arg(m_plan.removed)});
    fieldsTable->verticalHeader()->hide();
    fieldsTable->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    // Only the fields where the two differ: the others stay as they are.
    for (const MergeField& f : m_plan.fields) {
        if (!f.differs())
            continue;
        // Rows are appended, so table rows follow the plan's field order with equal fields
        // skipped. A row number is therefore not a field index.
        const int row = fieldsTable->rowCount();
        fieldsTable->insertRow(row);
        fieldsTable->setItem(row, 0, item(f.caption));
        if (f.remark) {
            // Remarks are joined, not chosen; the joined text is what stays.
            auto* joined = item(f.joined.text);
            // The tooltip shows only the part of the joined remark that did not fit the column; it
            // is empty when everything fits.
            joined->setToolTip(f.joined.overflow.isEmpty() ? QString() : u("Sığmayan: ") + f.joined.overflow);
            fieldsTable->setItem(row, 1, joined);
            fieldsTable->setItem(
                row, 2, item(f.joined.overflow.isEmpty() ? u("(birleştirilir)") : u("Sığmıyor: ") + f.joined.overflow));
            continue;
        }
        // There is one group per chosen field, parented to the table so it is deleted with it.
        // QButtonGroup is exclusive by default, so checking one side unchecks the other.
        auto* group = new QButtonGroup(fieldsTable);
        // Copied so that the lambda below captures its own string.
        const QString column = f.column;
        for (int side = 0; side < 2; ++side) {
            auto* radio = new QRadioButton(valueText(side == 0 ? f.kept : f.removed), fieldsTable);
            // The name encodes side and column: column X gives "Tutulan_X" and "Silinen_X".
            // choose() finds the buttons by exactly these names.
            radio->setObjectName((side == 0 ? u("Tutulan_") : u("Silinen_")) + column);
            // Side 0 is checked only when the plan's default is Kept, so exactly one of the two
            // buttons starts checked.
            radio->setChecked((side == 0) == (f.side == MergeSide::Kept));
            group->addButton(radio, side);
            fieldsTable->setCellWidget(row, side + 1, radio);
        }
        // Button id 0 means Kept and 1 means Removed. Clicks go through choose(), so a click and a
        // call from code update the plan the same way.
        connect(group, &QButtonGroup::idClicked, this,
                [this, column](int id) { choose(column, id == 0 ? MergeSide::Kept : MergeSide::Removed); });
        m_groups.push_back(group);
    }
    layout->addWidget(fieldsTable, 1);
    // The effects list, followed by the remarks that will not be written, under their own heading.
    QStringList lines = m_plan.effects();
    if (!m_plan.overflow().isEmpty())
        lines << u("Sütuna sığmayan, yazılmayacak notlar:") << m_plan.overflow();
    // A refusal replaces every other line with its reason. Together with the disabled merge button
    // below, this means a refused plan can only be cancelled.
    if (!m_plan.refusal.isEmpty())
        lines = QStringList{m_plan.refusal};
    effectsLabel = new QLabel(lines.join(u("\n")), this);
    effectsLabel->setObjectName(u("Etkiler"));
    effectsLabel->setWordWrap(true);
    layout->addWidget(effectsLabel);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    mergeButton = new QPushButton(u("Birleştir"), this);
    mergeButton->setObjectName(u("Birlestir"));
    mergeButton->setEnabled(m_plan.refusal.isEmpty());
    cancelButton = new QPushButton(u("Vazgeç"), this);
    cancelButton->setObjectName(u("Vazgec"));
    buttons->addWidget(mergeButton);
    buttons->addWidget(cancelButton);
    layout->addLayout(buttons);
    connect(mergeButton, &QPushButton::clicked, this, &MergeDialog::confirm);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    resize(760, 560);
}

// Unknown columns and remark fields leave the plan unchanged, because remarks are joined and have
// no side. The loop then checks the button named for the chosen side in whichever group holds it,
// which also keeps the radios in step when the call comes from code.
void MergeDialog::choose(const QString& column, MergeSide side)
{
    if (MergeField* f = m_plan.field(column); f && !f->remark)
        f->side = side;
    for (QButtonGroup* g : m_groups)
        for (QAbstractButton* b : g->buttons())
            if (b->objectName() == (side == MergeSide::Kept ? u("Tutulan_") : u("Silinen_")) + column)
                b->setChecked(true);
}

void MergeDialog::confirm()
{
    // The question names the removed record first, then the kept one, then the effects computed
    // from the plan as it stands now, including any sides the user changed.
    QString question = u("%1 (%2) kaydı %3 (%4) kaydıyla birleştirilip silinecek.\n\n%5")
                           .arg(m_plan.removedName)
                           .arg(m_plan.removed)
                           .arg(m_plan.keptName)
                           .arg(m_plan.kept)
                           .arg(m_plan.effects().join(u("\n")));
    if (const QStringList overflow = m_plan.overflow(); !overflow.isEmpty())
        question += u("\n\nŞu notlar sütuna sığmadığı için yazılmayacak:\n") + overflow.join(u("\n"));
    question += u("\n\nBirleştirilsin mi?");
    // Any answer other than Yes returns, leaving the plan and the window as they were.
    if (QuestionBox(question, true) != MbYes)
        return;
    // Both failure branches show a message and return without accept(), so the window stays open
    // and the user can change the choices or cancel.
    try {
        ApplyMerge(m_db, m_plan);
    } catch (const Refusal& r) {
        ShowMessage(u("Dikkat"), r.text() + u("\n\nBirleştirilmedi; veritabanında değişiklik yapılmadı."),
                    MsgIcon::Warning);
        return;
    } catch (const std::runtime_error& e) {
        // The server's refusal (a missing right, a row another user holds): nothing was written.
        ShowMessage(u("Dikkat"),
                    u("Veritabanı birleştirmeyi kabul etmedi; hiçbir şey değişmedi.\n\n")
                        + QString::fromStdString(e.what()),
                    MsgIcon::Warning);
        return;
    }
    // Reached only after ApplyMerge returns. The Accepted result is what makes DuplicatesWindow
    // search again.
    accept();
}

// ---------------------------------------------------------------- the pairs window

DuplicatesWindow::DuplicatesWindow(fb::Database& db, QWidget* parent) : QDialog(parent), m_db(db)
{
    setObjectName(u("MukerrerKayitlar"));
    setWindowTitle(ProgramIdentity::mainCaption() + u(" - Mükerrer Kayıtları Bul"));
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(u("En düşük puan:"), this));
    thresholdBox = new QSpinBox(this);
    thresholdBox->setObjectName(u("EsikPuan"));
    // The threshold can be 1 to 100 and starts at the program's default minimum score.
    thresholdBox->setRange(1, 100);
    thresholdBox->setValue(kDefaultDuplicateMinScore);
    top->addWidget(thresholdBox);
    auto* findButton = new QPushButton(u("Listele"), this);
    findButton->setObjectName(u("Listele"));
    top->addWidget(findButton);
    top->addStretch();
    layout->addLayout(top);

    pairsTable = new QTableWidget(this);
    pairsTable->setObjectName(u("Ciftler"));
    pairsTable->setColumnCount(4);
    pairsTable->setHorizontalHeaderLabels({u("Puan"), u("Birinci kişi"), u("İkinci kişi"), u("Neden")});
    // Whole-row, single selection: currentRow() then identifies exactly one pair.
    pairsTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    pairsTable->setSelectionMode(QAbstractItemView::SingleSelection);
    pairsTable->verticalHeader()->hide();
    pairsTable->horizontalHeader()->setStretchLastSection(true);
    // The stretch factors 2 and 1 give the pairs table two thirds of any extra height and the
    // comparison table one third.
    layout->addWidget(pairsTable, 2);

    compareTable = new QTableWidget(this);
    compareTable->setObjectName(u("Karsilastirma"));
    compareTable->setColumnCount(3);
    compareTable->setHorizontalHeaderLabels({QString(), u("Birinci kişi"), u("İkinci kişi")});
    compareTable->verticalHeader()->hide();
    compareTable->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    layout->addWidget(compareTable, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    mergeButton = new QPushButton(u("Birleştir"), this);
    mergeButton->setObjectName(u("Birlestir"));
    notSameButton = new QPushButton(u("Farklı Kişiler"), this);
    notSameButton->setObjectName(u("FarkliKisiler"));
    closeButton = new QPushButton(u("Kapat"), this);
    closeButton->setObjectName(u("Kapat"));
    for (QPushButton* b : {mergeButton, notSameButton, closeButton})
        buttons->addWidget(b);
    layout->addLayout(buttons);

    connect(findButton, &QPushButton::clicked, this, &DuplicatesWindow::refresh);
    connect(pairsTable, &QTableWidget::itemSelectionChanged, this, &DuplicatesWindow::showSelected);
    connect(mergeButton, &QPushButton::clicked, this, &DuplicatesWindow::mergeSelected);
    connect(notSameButton, &QPushButton::clicked, this, &DuplicatesWindow::markSelectedNotSame);
    // "Kapat" accepts; OpenDuplicatesWindow ignores the result.
    connect(closeButton, &QPushButton::clicked, this, &QDialog::accept);
    resize(900, 600);
    // The search runs once here, before the window is shown, so it opens already listing pairs at
    // the default threshold.
    refresh();
}

void DuplicatesWindow::refresh()
{
    DuplicateSearch found = SearchDuplicates(m_db, thresholdBox->value());
    // Cleared first so that persons from an earlier search at another threshold do not linger in
    // the hash.
    m_persons.clear();
    for (const DuplicatePerson& p : found.persons)
        m_persons.insert(p.key, p);
    // From here on, table row i shows m_pairs[i]. selectedPair depends on this.
    m_pairs = std::move(found.pairs);

    pairsTable->clearContents();
    pairsTable->setRowCount(int(m_pairs.size()));
    // Builds "name (key)", adding ", dd.MM.yyyy" when the birth date is known. Key 42 born on 3
    // January 1950 gives "... (42), 03.01.1950".
    auto label = [&](qint64 key) {
        const DuplicatePerson& p = m_persons[key];
        const QString born = dateText(p.birth);
        return u("%1 (%2)").arg(FullName(p.ad, p.soyad)).arg(key) + (born.isEmpty() ? QString() : u(", ") + born);
    };
    for (int row = 0; row < int(m_pairs.size()); ++row) {
        const DuplicatePair& p = m_pairs[size_t(row)];
        pairsTable->setItem(row, 0, item(QString::number(p.score)));
        pairsTable->setItem(row, 1, item(label(p.first)));
        pairsTable->setItem(row, 2, item(label(p.second)));
        pairsTable->setItem(row, 3, item(p.reasonText()));
    }
    pairsTable->resizeColumnsToContents();
    // With no pairs nothing is selected, so the comparison table is emptied here instead.
    if (!m_pairs.empty())
        pairsTable->selectRow(0);
    else
        compareTable->setRowCount(0);
    // The merge and "not the same" buttons are enabled only when at least one pair is listed.
    mergeButton->setEnabled(!m_pairs.empty());
    notSameButton->setEnabled(!m_pairs.empty());
}

const DuplicatePair* DuplicatesWindow::selectedPair() const
{
    // currentRow() is -1 when no row is current, and the upper bound guards against a row beyond
    // the vector. The pointer stays valid only until the next refresh replaces m_pairs.
    const int row = pairsTable->currentRow();
    return row >= 0 && row < int(m_pairs.size()) ? &m_pairs[size_t(row)] : nullptr;
}

void DuplicatesWindow::showSelected()
{
    // Emptied first, so the comparison stays blank when there is no valid selection.
    compareTable->setRowCount(0);
    const DuplicatePair* p = selectedPair();
    if (!p)
        return;
    const DuplicatePerson& a = m_persons[p->first];
    const DuplicatePerson& b = m_persons[p->second];
    // Parent key 0 means no parent and gives an empty cell. Other keys are looked up among the
    // persons the last search returned.
    auto parentName = [&](qint64 key) { return key ? FullName(m_persons[key].ad, m_persons[key].soyad) : QString(); };
    // Each tuple is a caption, then the first person's value, then the second's, in the column
    // order of compareTable.
    const std::vector<std::tuple<QString, QString, QString>> rows = {
        {u("Anahtar"), QString::number(a.key), QString::number(b.key)},
        {u("Adı"), a.ad, b.ad},
        {u("Soyadı"), a.soyad, b.soyad},
        {u("Cinsiyet"), genderText(a.gender), genderText(b.gender)},
        {u("Doğum Tarihi"), dateText(a.birth), dateText(b.birth)},
        {u("Doğum Yeri"), a.birthPlace, b.birthPlace},
        {u("Ölüm Tarihi"), dateText(a.death), dateText(b.death)},
        {u("Babası"), parentName(a.father), parentName(b.father)},
        {u("Annesi"), parentName(a.mother), parentName(b.mother)},
    };
    compareTable->setRowCount(int(rows.size()));
    for (int r = 0; r < int(rows.size()); ++r) {
        compareTable->setItem(r, 0, item(std::get<0>(rows[size_t(r)])));
        compareTable->setItem(r, 1, item(std::get<1>(rows[size_t(r)])));
        compareTable->setItem(r, 2, item(std::get<2>(rows[size_t(r)])));
    }
}

void DuplicatesWindow::mergeSelected()
{
    const DuplicatePair* p = selectedPair();
    if (!p)
        return;
    MergePlan plan;
    try {
        // The pair's first person is the one kept and the second is the one removed.
        plan = PlanMerge(m_db, p->first, p->second);
    } catch (const Refusal& r) {
        ShowMessage(u("Dikkat"), r.text(), MsgIcon::Warning);
        // After a refusal the list is searched again before returning.
        refresh();
        return;
    }
    MergeDialog dialog(m_db, std::move(plan), this);
    // The list is refreshed only after a merge actually ran; cancelling the merge window leaves
    // the list as it was.
    if (dialog.exec() == QDialog::Accepted)
        refresh();
}

void DuplicatesWindow::markSelectedNotSame()
{
    const DuplicatePair* p = selectedPair();
    if (!p)
        return;
    try {
        // The pair is saved together with the logged-in user. A search runs again only if saving
        // succeeded.
        SaveNotSamePair(m_db, p->first, p->second, Login().currentUser);
    } catch (const Refusal& r) {
        ShowMessage(u("Dikkat"), r.text(), MsgIcon::Warning);
        return;
    } catch (const std::runtime_error& e) {
        ShowMessage(u("Dikkat"), u("Veritabanı kaydı kabul etmedi.\n\n") + QString::fromStdString(e.what()),
                    MsgIcon::Warning);
        return;
    }
    refresh();
}

void OpenDuplicatesWindow(QWidget* parent)
{
    // Without a data module or a live connection, the menu entry does nothing and shows no
    // message.
    DataModule* m = CurrentDataModule();
    if (!m || !m->connected())
        return;
    // Modal, on the stack, and on the program's DB_KUSAK connection.
    DuplicatesWindow window(m->DB_KUSAK, parent);
    window.exec();
}
