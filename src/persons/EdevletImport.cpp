/*
 * Reads an e-Devlet family register file, previews what each row would become, and writes the
 * result. RunEdevletImport picks the file, reads it, loads the persons already in the database,
 * and shows EdevletPreview modally; it writes preview.plan() only if the preview is accepted.
 * Inside the preview, every user change only updates m_options. replan then recomputes the whole
 * plan from the unchanged report and existing list, and fill rebuilds the tree from it. The plan
 * is never edited directly.
 */
#include "persons/EdevletImport.h"

#include "core/Messages.h"
#include "core/ProgramIdentity.h"
#include "data/DataModule.h"
#include "data/LoginState.h"
#include "edevlet/EdevletFile.h"
#include "family/names/PersonName.h"
#include "familydb/edevlet/EdevletStore.h"
#include "ui/DialogService.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

QString dateText(const QDate& d) { return d.isValid() ? d.toString(u("dd.MM.yyyy")) : QString(); }

} // namespace

// The report and the existing persons are kept as members because each replan reads them again.
EdevletPreview::EdevletPreview(const EdevletReport& report, const QList<EdevletExisting>& existing, QWidget* parent)
    : QDialog(parent), m_report(report), m_existing(existing)
{
    setObjectName(u("EdevletOnizleme"));
    setWindowTitle(ProgramIdentity::mainCaption() + u(" - e-Devlet Soy Belgesi"));
    auto* layout = new QVBoxLayout(this);
    auto* intro = new QLabel(u("Belgedeki her satır ve olacağı kişi. Alınmayacak satırların işaretini kaldırın; "
                               "eşleşmeyi \"Olacağı kişi\" sütunundan değiştirebilirsiniz."),
                             this);
    intro->setWordWrap(true);
    layout->addWidget(intro);
    m_rows = new QTreeWidget(this);
    m_rows->setObjectName(u("Satirlar"));
    m_rows->setRootIsDecorated(false);
    m_rows->setHeaderLabels({u("Al"), u("Sıra"), u("Yakınlık"), u("Kişi"), u("Doğum"), u("Olacağı kişi"),
                             u("Eşleşme / not"), u("Babası"), u("Annesi")});
    m_rows->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    layout->addWidget(m_rows, 3);
    m_capitals = new QCheckBox(u("Adları belgedeki gibi büyük harfle yaz"), this);
    m_capitals->setObjectName(u("BuyukHarf"));
    m_otherParents = new QCheckBox(u("Torunların diğer ebeveynlerini Baba Adı / Ana Adı'ndan ekle"), this);
    m_otherParents->setObjectName(u("DigerEbeveyn"));
    // Ticked before the toggled connection below is made, so this neither changes m_options nor
    // calls replan.
    m_otherParents->setChecked(true);
    layout->addWidget(m_capitals);
    layout->addWidget(m_otherParents);
    layout->addWidget(new QLabel(u("Sorunlar:"), this));
    m_problems = new QListWidget(this);
    m_problems->setObjectName(u("Sorunlar"));
    layout->addWidget(m_problems, 1);
    m_summary = new QLabel(this);
    m_summary->setObjectName(u("Ozet"));
    layout->addWidget(m_summary);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* take = buttons->addButton(u("Aktar"), QDialogButtonBox::AcceptRole);
    take->setObjectName(u("Aktar"));
    QPushButton* cancel = buttons->addButton(u("Vazgeç"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(u("Vazgec"));
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Each checkbox writes its option and rebuilds the plan at once.
    connect(m_capitals, &QCheckBox::toggled, this, [this](bool on) {
        m_options.keepCapitals = on;
        replan();
    });
    connect(m_otherParents, &QCheckBox::toggled, this, [this](bool on) {
        m_options.createOtherParents = on;
        replan();
    });
    connect(m_rows, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int column) {
        // fill's setCheckState also emits itemChanged; m_filling stops those calls from being read
        // as user clicks. Changes in other columns are ignored.
        if (m_filling || column != ColTake)
            return;
        // The row's person id, stored under UserRole of the Al column by fill.
        const QString id = item->data(ColTake, Qt::UserRole).toString();
        // m_options.unticked holds the ids of rows to leave out. Ticking a row removes its id, and
        // unticking adds it.
        if (item->checkState(ColTake) == Qt::Checked)
            m_options.unticked.remove(id);
        else
            m_options.unticked.insert(id);
        // The list is rebuilt after the signal returns: the item is one of its rows.
        QMetaObject::invokeMethod(this, &EdevletPreview::replan, Qt::QueuedConnection);
    });
    resize(1100, 640);
    // Builds the first plan and fills the list before the dialog is shown.
    replan();
}

void EdevletPreview::replan()
{
    // The whole plan is recomputed from the report, the existing persons and the current options.
    m_plan = PlanEdevletImport(m_report, m_existing, m_options);
    fill();
}

void EdevletPreview::fill()
{
    // Raised for the whole rebuild so that itemChanged from setCheckState is ignored.
    m_filling = true;
    m_rows->clear();
    QHash<int, int> father, mother;
    // Maps each child's person index to its parent's index, splitting the plan's links by their
    // father flag.
    for (const EdevletLink& l : m_plan.links)
        (l.father ? father : mother).insert(l.child, l.parent);
    // Existing keys to full names, used for the candidate entries of each match box.
    QHash<qint64, QString> names;
    for (const EdevletExisting& e : m_existing)
        names.insert(e.key, FullName(e.ad, e.soyad));
    // Index -1 means no linked parent and gives an empty cell. An excluded parent still shows,
    // marked "(alınmıyor)".
    auto nameOf = [&](int i) {
        if (i < 0)
            return QString();
        const EdevletPerson& p = m_plan.persons[i];
        return FullName(p.ad, p.soyad) + (p.included ? QString() : u(" (alınmıyor)"));
    };
    for (int i = 0; i < m_plan.persons.size(); ++i) {
        const EdevletPerson& p = m_plan.persons[i];
        auto* item = new QTreeWidgetItem(m_rows);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(ColTake, p.included ? Qt::Checked : Qt::Unchecked);
        item->setData(ColTake, Qt::UserRole, p.id);
        // A person with row -1 was added by the plan rather than read from a document row, and
        // shows "+". Others show the number of their report row.
        item->setText(ColSira, p.row >= 0 ? QString::number(m_report.rows[p.row].number) : u("+"));
        item->setText(ColChain, p.chain);
        item->setText(ColName, FullName(p.ad, p.soyad));
        item->setText(ColBirth, dateText(p.dogTar));
        // A matched person shows why it matched; an unmatched one shows its note.
        item->setText(ColReason, p.matchKey ? p.matchReason : p.note);
        item->setText(ColFather, nameOf(father.value(i, -1)));
        item->setText(ColMother, nameOf(mother.value(i, -1)));
        if (p.origin != EdevletOrigin::Row)
            item->setToolTip(ColName, p.note);
        // The match: a new person or one of the same name already there.
        auto* choice = new QComboBox;
        choice->setObjectName(u("Eslesme_") + p.id);
        // Data 0 stands for a new person; every other item carries an existing person's key.
        choice->addItem(u("Yeni kişi"), 0);
        for (qint64 key : p.candidates)
            choice->addItem(u("%1 (%2)").arg(names.value(key)).arg(key), key);
        // findData gives -1 when matchKey is not among the items, and max turns that into index 0,
        // "Yeni kişi". matchKey 0 finds index 0 directly.
        choice->setCurrentIndex(std::max(0, choice->findData(p.matchKey)));
        m_rows->setItemWidget(item, ColBecomes, choice);
        const QString id = p.id;
        // activated fires only on user choice, not on the setCurrentIndex above, so building the
        // box records nothing. Choosing "Yeni kişi" records 0 explicitly for this id.
        connect(choice, &QComboBox::activated, this, [this, choice, id](int index) {
            m_options.matchChoice.insert(id, choice->itemData(index).toLongLong());
            // Rebuilt after this signal returns: the box is one of the rows' widgets.
            QMetaObject::invokeMethod(this, &EdevletPreview::replan, Qt::QueuedConnection);
        });
    }
    // The problems list and the summary are also rebuilt from the new plan.
    m_problems->clear();
    m_problems->addItems(m_plan.problems);
    m_summary->setText(u("Aktarılınca: ") + m_plan.summary() + u("."));
    m_filling = false;
}

void RunEdevletImport(QWidget* parent)
{
    // Without a connection the menu entry returns silently.
    DataModule* m = CurrentDataModule();
    if (!m || !m->connected())
        return;
    FileRequest r;
    r.caption = u("e-Devlet Soy Belgesinden Al");
    r.filter = u("e-Devlet soy belgesi (*.pdf *.html *.htm *.txt);;Tüm dosyalar (*)");
    const QString file = DialogService::instance().openFile(parent, r);
    // An empty name means the file dialog was cancelled.
    if (file.isEmpty())
        return;
    EdevletReport report;
    try {
        report = ReadEdevletFile(file);
    } catch (const EdevletReadError& e) {
        ShowInfo(u("Soy belgesi okunamadı; veri tabanında değişiklik yapılmadı.\r\n\r\n") + e.text);
        return;
    }
    // The existing persons are loaded once, before the preview opens; replans inside the preview
    // reuse them.
    EdevletPreview preview(report, LoadEdevletExisting(m->DB_KUSAK), parent);
    if (preview.exec() != QDialog::Accepted)
        return;
    EdevletWriteOptions o;
    o.user = Login().currentUser;
    // The plan written is the preview's last replan, together with the logged-in user.
    const EdevletWriteResult result = WriteEdevletPlan(m->DB_KUSAK, preview.plan(), o);
    ShowInfo(result.summary() + u("."));
}
