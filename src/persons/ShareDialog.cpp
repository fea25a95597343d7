/*
 * Builds the share window and turns its widgets into ShareOptions. The constructor indexes the
 * family's persons by key into m_rows, lays out the person choice, the handling of the living, the
 * remark flags and the page fields, applies the preset, and only then connects the radios, spins
 * and list, so that setting up the preset sets off no handler. Every later change to the
 * selection, the generations, the living mode or the years ends in refreshLiving. refreshLiving
 * asks ShareSelectedKeys for the persons in the present selection and lists those that
 * ShareIsLiving counts as living. Unchecking a listed person stores the key in m_deceased, which
 * options() passes on so that person is shown in full.
 */
#include "persons/ShareDialog.h"

#include "core/ProgramIdentity.h"
#include "family/names/PersonName.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// The captions hold Turkish letters, so they are read as UTF-8; a Latin-1 reading would garble
// them.
QString u(const char* s) { return QString::fromUtf8(s); }

// Sets the object name and hands the same widget back, so each widget is created, named and stored
// in one expression.
template <class T> T* named(T* w, const char* name)
{
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

} // namespace

ShareDialog::ShareDialog(ShareFamily family, const ShareDialogPreset& preset, QWidget* parent)
    : QDialog(parent), m_family(std::move(family)), m_listed(preset.listed)
{
    setObjectName(u("AileSitesiF"));
    setWindowTitle(ProgramIdentity::mainCaption() + u(" - Aile Sitesi Olarak Paylaş"));
    // m_rows points into m_family.persons, which has already been moved in, so these pointers stay
    // valid only as long as that container is not changed. If two persons share a key,
    // QHash::insert keeps the later one.
    for (const SharePerson& p : m_family.persons)
        m_rows.insert(p.key, &p);

    // Persons
    auto* persons = new QGroupBox(u("Paylaşılacak kişiler"), this);
    allRadio = named(new QRadioButton(u("Tüm kişiler"), persons), "RadioTumu");
    // The count shows how many persons the caller's list holds. With none, the radio is disabled
    // on the next line, and a Keys preset falls back to all persons.
    listedRadio = named(new QRadioButton(u("Listelenen kişiler (%1)").arg(m_listed.size()), persons), "RadioListe");
    descendantsRadio = named(new QRadioButton(u("Kişinin alt kuşağı"), persons), "RadioAlt");
    ancestorsRadio = named(new QRadioButton(u("Kişinin üst kuşağı"), persons), "RadioUst");
    bothRadio = named(new QRadioButton(u("Kişinin alt ve üst kuşağı"), persons), "RadioAltUst");
    listedRadio->setEnabled(!m_listed.isEmpty());
    // The group gives one buttonToggled signal for all five radios, which is connected at the end
    // of the constructor.
    auto* selection = new QButtonGroup(this);
    for (QRadioButton* r : {allRadio, listedRadio, descendantsRadio, ancestorsRadio, bothRadio})
        selection->addButton(r);
    personEdit = named(new QLineEdit(persons), "EditKisi");
    personEdit->setReadOnly(true);
    personEdit->setPlaceholderText(u("(seçilmedi)"));
    personButton = named(new QPushButton(u("Seç..."), persons), "BtnKisiSec");
    generationsSpin = named(new QSpinBox(persons), "SpinKusak");
    // 0 appears as "Tümü" through the special value text and means every generation, the same as
    // ShareDialogPreset.generations.
    generationsSpin->setRange(0, 99);
    generationsSpin->setSpecialValueText(u("Tümü"));
    auto* personRow = new QHBoxLayout;
    personRow->addWidget(personEdit, 1);
    personRow->addWidget(personButton);
    auto* pv = new QVBoxLayout(persons);
    for (QRadioButton* r : {allRadio, listedRadio, descendantsRadio, ancestorsRadio, bothRadio})
        pv->addWidget(r);
    auto* pf = new QFormLayout;
    pf->addRow(u("Kişi :"), personRow);
    pf->addRow(u("Kuşak sayısı :"), generationsSpin);
    pv->addLayout(pf);
    auto* personNote = new QLabel(u("Akrabalıklar bu kişiye göre adlandırılır."), persons);
    personNote->setWordWrap(true);
    pv->addWidget(personNote);

    // The living
    auto* living = new QGroupBox(u("Yaşayan kişiler"), this);
    showLivingRadio = named(new QRadioButton(u("Tam göster"), living), "RadioYasayanTam");
    initialsRadio = named(new QRadioButton(u("Yalnızca adı (soyadının baş harfi)"), living), "RadioYasayanAd");
    hideLivingRadio = named(new QRadioButton(u("Yaşayanları gizle"), living), "RadioYasayanGizle");
    auto* livingGroup = new QButtonGroup(this);
    for (QRadioButton* r : {showLivingRadio, initialsRadio, hideLivingRadio})
        livingGroup->addButton(r);
    livingYearsSpin = named(new QSpinBox(living), "SpinYasayanYil");
    // A person with no death date counts as living while fewer than this many years have passed
    // since birth: 100 by default, from 1 to 150.
    livingYearsSpin->setRange(1, 150);
    livingYearsSpin->setValue(100);
    livingYearsSpin->setSuffix(u(" yıl"));
    auto* yearsRow = new QHBoxLayout;
    yearsRow->addWidget(new QLabel(u("Ölüm tarihi yok ve doğumundan bu yana geçen süre"), living));
    yearsRow->addWidget(livingYearsSpin);
    yearsRow->addWidget(new QLabel(u("altında: yaşıyor"), living));
    yearsRow->addStretch(1);
    // The text is set by refreshLiving, and it depends on the living mode and on the number of
    // persons listed.
    livingLabel = named(new QLabel(living), "LabelYasayan");
    livingLabel->setWordWrap(true);
    livingList = named(new QListWidget(living), "ListYasayan");
    livingList->setMinimumHeight(90);
    auto* lv = new QVBoxLayout(living);
    auto* livingRadios = new QHBoxLayout;
    for (QRadioButton* r : {showLivingRadio, initialsRadio, hideLivingRadio})
        livingRadios->addWidget(r);
    livingRadios->addStretch(1);
    lv->addLayout(livingRadios);
    lv->addLayout(yearsRow);
    lv->addWidget(livingLabel);
    lv->addWidget(livingList, 1);

    // Remarks, photographs, title, sharer
    auto* remarks = new QGroupBox(u("Paylaşılacak açıklamalar"), this);
    personalRemarks = named(new QCheckBox(u("Kişisel"), remarks), "CheckKisisel");
    educationRemarks = named(new QCheckBox(u("Eğitim"), remarks), "CheckEgitim");
    healthRemarks = named(new QCheckBox(u("Sağlık"), remarks), "CheckSaglik");
    tradeRemarks = named(new QCheckBox(u("İş"), remarks), "CheckIs");
    marriageRemarks = named(new QCheckBox(u("Evlilik"), remarks), "CheckEvlilik");
    auto* rv = new QVBoxLayout(remarks);
    for (QCheckBox* c : {personalRemarks, educationRemarks, healthRemarks, tradeRemarks, marriageRemarks})
        rv->addWidget(c);
    photosCheck = named(new QCheckBox(u("Fotoğraflar da konsun"), this), "CheckFotograf");
    titleEdit = named(new QLineEdit(this), "EditBaslik");
    titleEdit->setPlaceholderText(u("Aile Ağacı"));
    titleEdit->setMaxLength(120);
    // Prefilled with the logged-in user's name from DefaultSharer. The user may change it, and
    // options() trims it.
    sharedByEdit = named(new QLineEdit(DefaultSharer(), this), "EditPaylasan");
    sharedByEdit->setMaxLength(120);
    auto* page = new QFormLayout;
    page->addRow(u("Başlık :"), titleEdit);
    page->addRow(u("Paylaşan :"), sharedByEdit);

    saveButton = named(new QPushButton(u("Kaydet..."), this), "BtnKaydet");
    // As the default button, Enter in the dialog's fields starts save().
    saveButton->setDefault(true);
    cancelButton = named(new QPushButton(u("Vazgeç"), this), "BtnVazgec");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(saveButton);
    buttons->addWidget(cancelButton);

    auto* right = new QVBoxLayout;
    right->addWidget(remarks);
    right->addWidget(photosCheck);
    right->addLayout(page);
    right->addStretch(1);
    auto* columns = new QHBoxLayout;
    columns->addWidget(persons, 1);
    columns->addLayout(right, 1);
    auto* main = new QVBoxLayout(this);
    main->addLayout(columns);
    main->addWidget(living, 1);
    main->addLayout(buttons);

    // The preset
    switch (preset.selection) {
    case ShareSelection::All:
        allRadio->setChecked(true);
        break;
    case ShareSelection::Keys:
        (m_listed.isEmpty() ? allRadio : listedRadio)->setChecked(true);
        break;
    case ShareSelection::Descendants:
        descendantsRadio->setChecked(true);
        break;
    case ShareSelection::Ancestors:
        ancestorsRadio->setChecked(true);
        break;
    case ShareSelection::Both:
        bothRadio->setChecked(true);
        break;
    }
    generationsSpin->setValue(preset.generations);
    // Persons counted as living start in the mode that shows the name with only the surname's
    // initial, whatever the preset says.
    initialsRadio->setChecked(true);
    // A preset person who is not in the family becomes 0, meaning no person. The refreshLiving
    // that setPerson runs comes before any connection exists, so it causes no further signals.
    setPerson(m_rows.contains(preset.person) ? preset.person : 0);

    // buttonToggled fires for the button turned off as well as for the one turned on. Reacting
    // only to on runs selectionChanged once for each change.
    connect(selection, &QButtonGroup::buttonToggled, this, [this](QAbstractButton*, bool on) {
        if (on)
            selectionChanged();
    });
    connect(livingGroup, &QButtonGroup::buttonToggled, this, [this](QAbstractButton*, bool on) {
        if (on)
            refreshLiving();
    });
    // A spin value change goes straight to refreshLiving. The generations spin only has an effect
    // for the descendant and ancestor choices.
    connect(generationsSpin, &QSpinBox::valueChanged, this, [this] { refreshLiving(); });
    connect(livingYearsSpin, &QSpinBox::valueChanged, this, [this] { refreshLiving(); });
    // A checked item counts as living, and an unchecked one is recorded in m_deceased. Keys stay
    // in m_deceased even after they leave the list, so they come back unchecked when the selection
    // brings them back. refreshLiving blocks this signal while it rebuilds, so filling the list
    // leaves the set as it is.
    connect(livingList, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        const qint64 key = item->data(Qt::UserRole).toLongLong();
        if (item->checkState() == Qt::Checked)
            m_deceased.remove(key);
        else
            m_deceased.insert(key);
    });
    connect(personButton, &QPushButton::clicked, this, [this] { pickPerson(); });
    connect(saveButton, &QPushButton::clicked, this, [this] { save(); });
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    // Sets the enabled state of the generations spin for the preset choice and fills the living
    // list again, now that the handlers are connected.
    selectionChanged();
    resize(720, 600);
}

QString ShareDialog::nameOf(qint64 key) const
{
    // An unknown key or 0 yields an empty name, so personEdit shows its "(seçilmedi)" placeholder.
    const SharePerson* p = m_rows.value(key);
    return p ? FullName(p->ad, p->soyad) : QString();
}

void ShareDialog::setPerson(qint64 key)
{
    // Any key not in the family, such as one from a search on a different list, resets the person
    // to 0.
    m_person = m_rows.contains(key) ? key : 0;
    personEdit->setText(nameOf(m_person));
    refreshLiving();
}

void ShareDialog::selectionChanged()
{
    // Generations matter only for the three choices built around a person; for all or listed
    // persons the spin is disabled.
    const bool around = descendantsRadio->isChecked() || ancestorsRadio->isChecked() || bothRadio->isChecked();
    generationsSpin->setEnabled(around);
    refreshLiving();
}

ShareOptions ShareDialog::options() const
{
    ShareOptions o;
    // The tests run in order, and All is the fallback when none of the other four is checked. For
    // example, with bothRadio checked the first three tests fail and Both is chosen.
    o.selection = listedRadio->isChecked()        ? ShareSelection::Keys
                  : descendantsRadio->isChecked() ? ShareSelection::Descendants
                  : ancestorsRadio->isChecked()   ? ShareSelection::Ancestors
                  : bothRadio->isChecked()        ? ShareSelection::Both
                                                  : ShareSelection::All;
    if (o.selection == ShareSelection::Keys)
        o.keys = m_listed;
    o.center = m_person;
    // For All and Keys, generations keeps the value ShareOptions gives it, whatever the spin
    // shows.
    if (o.selection != ShareSelection::All && o.selection != ShareSelection::Keys)
        o.generations = generationsSpin->value();
    o.living = showLivingRadio->isChecked()   ? ShareLiving::Show
               : hideLivingRadio->isChecked() ? ShareLiving::Hide
                                              : ShareLiving::Initials;
    o.livingYears = livingYearsSpin->value();
    // Passes every unchecked key, including keys of persons outside the present selection.
    o.deceased = m_deceased;
    const std::pair<QCheckBox*, int> remarks[] = {{personalRemarks, RemarkPersonal},
                                                  {educationRemarks, RemarkEducation},
                                                  {healthRemarks, RemarkHealth},
                                                  {tradeRemarks, RemarkTrade},
                                                  {marriageRemarks, RemarkMarriage}};
    // ORs one flag for each checked box. With Kişisel and Sağlık checked, for example, remarks
    // becomes RemarkPersonal | RemarkHealth.
    for (const auto& [box, flag] : remarks)
        if (box->isChecked())
            o.remarks |= flag;
    o.sharedBy = sharedByEdit->text().trimmed();
    // Stamped at each call. The value written is the one from the options() call that save makes.
    o.sharedAt = QDateTime::currentDateTime();
    o.title = titleEdit->text().trimmed();
    return o;
}

bool ShareDialog::withPhotos() const { return photosCheck->isChecked(); }

void ShareDialog::refreshLiving()
{
    // Uses the present widget state but clears the deceased set, so the list is built without the
    // user's unchecks. Those are then brought back below as check states, so unchecked persons
    // stay visible and can be checked again.
    ShareOptions o = options();
    o.deceased.clear();
    QList<qint64> keys;
    // Only ShareError is caught, which leaves keys empty; any other exception propagates to the
    // caller.
    try {
        keys = ShareSelectedKeys(m_family, o);
    } catch (const ShareError&) {
        // No person chosen yet for descendants or ancestors: nobody to list.
    }
    const QDate today = QDate::currentDate();
    // Without the blocker, each setCheckState below would fire itemChanged and rewrite m_deceased
    // while the list is being rebuilt. The blocker lifts when the function returns.
    const QSignalBlocker block(livingList);
    livingList->clear();
    for (qint64 key : keys) {
        const SharePerson* p = m_rows.value(key);
        // Skips keys missing from m_rows and persons that ShareIsLiving, given the years from the
        // spin and today's date, does not count as living.
        if (!p || !ShareIsLiving(*p, o, today))
            continue;
        // Shows the full name with the birth date as dd.MM.yyyy. A person with no valid birth date
        // gets empty parentheses.
        auto* item = new QListWidgetItem(
            FullName(p->ad, p->soyad) + u("  (") + p->dogTar.toString(u("dd.MM.yyyy")) + u(")"), livingList);
        item->setData(Qt::UserRole, key);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(m_deceased.contains(key) ? Qt::Unchecked : Qt::Checked);
    }
    // When the living are shown in full, whether someone is alive changes nothing. The list is
    // still filled but disabled, and the label says so.
    const bool matters = !showLivingRadio->isChecked();
    livingList->setEnabled(matters);
    livingLabel->setText(matters ? u("Seçimde yaşıyor sayılan %1 kişi. Artık hayatta olmayanların işaretini "
                                     "kaldırınız; onlar tam gösterilir.")
                                       .arg(livingList->count())
                                 : u("Yaşayanlar da tam gösterilecek."));
}
