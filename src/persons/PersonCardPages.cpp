// The person card's other pages: "Diğer Bilgileri", the marriages and the parent groups.
#include "persons/PersonCard.h"

#include "controls/DataGrid.h"
#include "controls/DataBinder.h"
#include "persons/PersonCardForms.h"
#include "persons/PersonPicture.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QTabWidget>
#include <QVBoxLayout>

// Builds the read-only father or mother box of the parents' marriage page. Four line edits show
// KISI_KOD, AD, SOYAD and BLKISIKODU of ds through a DataBinder, with a picture beside them taken
// from ds's RESIM column. The box and picture pointers are stored in panel. The binder is a child
// of the box, so it goes when the box goes.
QGroupBox* PersonCard::buildParentPanel(ParentPanel& panel, Dataset& ds, bool father, const QString& objectName)
{
    panel.box = new QGroupBox(father ? QStringLiteral("Baba Bilgileri") : QStringLiteral("Anne Bilgileri"), this);
    panel.box->setObjectName(objectName);
    auto* binder = new DataBinder(&ds, panel.box);
    const QString who = father ? QStringLiteral("Baba") : QStringLiteral("Anne");
    const std::pair<QString, QString> rows[] = {
        {who + QStringLiteral(" Kodu"), QStringLiteral("KISI_KOD")},
        {who + QStringLiteral(" Adı"), QStringLiteral("AD")},
        {who + QStringLiteral(" Soyadı"), QStringLiteral("SOYAD")},
        {father ? QStringLiteral("Baba Bil. Kodu") : QStringLiteral("Anne Bil Kodu"), QStringLiteral("BLKISIKODU")},
    };
    auto* form = KisiCompactForm();
    form->setContentsMargins(0, 0, 0, 0);
    for (const auto& [caption, field] : rows) {
        auto* e = new QLineEdit(panel.box);
        // For the father the edits are named "BabaKISI_KOD", "BabaAD" and so on, and the mother's
        // carry "Anne" in front.
        e->setObjectName(who + field); // the card's own fields carry the plain column names
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
        // A name longer than the field shows its beginning; the whole of it on hovering.
        connect(e, &QLineEdit::textChanged, e, &QWidget::setToolTip);
        binder->bind(e, field);
        form->addRow(caption, e);
    }
    panel.picture = new PersonPicture(panel.box);
    panel.picture->setObjectName(father ? QStringLiteral("BabaResim") : QStringLiteral("AnneResim"));
    panel.picture->setFixedSize(60, 70);
    // The picture pointer is copied into a local so the lambda holds the widget itself rather than
    // a reference into panel. ds is still captured by reference, so it must live as long as these
    // connections. They end when the picture, their context object, is destroyed.
    PersonPicture* picture = panel.picture;
    auto showPicture = [&ds, picture] {
        // With no current row (closed, or recNo below zero) the box gets empty data.
        // PictureFromBmp turns that into a null image without setting bad, so the box simply
        // clears.
        const bool has = ds.active() && ds.recNo() >= 0;
        picture->setData(has ? ds.value(QStringLiteral("RESIM")).toByteArray() : QByteArray());
    };
    // Refreshing on close as well as on row change keeps a closed dataset from leaving the last
    // person's photo on screen.
    connect(&ds, &Dataset::currentChanged, picture, showPicture);
    connect(&ds, &Dataset::closed, picture, showPicture);
    auto* l = new QHBoxLayout(panel.box);
    l->setContentsMargins(4, 2, 4, 2);
    // The form takes all spare width (stretch 1); the 60×70 picture keeps its size at the top
    // right.
    l->addLayout(form, 1);
    l->addWidget(panel.picture, 0, Qt::AlignTop);
    return panel.box;
}

// Builds the "Diğer Bilgileri" page from four tables of rows. Each row names a caption, a KISI
// column, a field kind, a length and, for combos, its fixed items. dataField turns each row into
// an editor bound through m_binder.
QWidget* PersonCard::buildOtherPage()
{
    otherInfoPage = new QWidget(this);
    otherInfoPage->setObjectName(QStringLiteral("TabSheet3"));
    // Short aliases keep the row tables readable; Date is written out where it is used.
    const FieldKind L = FieldKind::Line, C = FieldKind::Combo;
    struct Row {
        const char* caption;
        const char* field;
        FieldKind kind;
        int length;
        QStringList items;
    };
    // Each box is created as a child of otherInfoPage, so otherInfoPage must already exist when
    // the lambda runs. Titles and captions are UTF-8 literals with Turkish letters, while object
    // names and column names are Latin-1.
    auto group = [&](const char* name, const char* title, std::initializer_list<Row> rows) {
        auto* box = new QGroupBox(QString::fromUtf8(title), otherInfoPage);
        box->setObjectName(QString::fromLatin1(name));
        auto* form = KisiCompactForm(box);
        for (const Row& r : rows)
            form->addRow(QString::fromUtf8(r.caption),
                         dataField(m_binder, QString::fromLatin1(r.field), r.kind, r.length, r.items));
        return box;
    };
    QGroupBox* egitim = group("GroupBox1", "Eğitim Bilgileri",
                              {{"Mezuniyet",
                                "MEZUNIYET",
                                C,
                                20,
                                {QStringLiteral("İlk Okul"), QStringLiteral("Orta Okul"), QStringLiteral("İlk Öğretim"),
                                 QStringLiteral("Lise"), QStringLiteral("Yüksek Okul"), QStringLiteral("Üniversite"),
                                 QStringLiteral("Yüksek Lisans"), QStringLiteral("Doktora")}},
                               {"Okul Adı", "OKUL_AD", L, 150, {}},
                               {"Bulunduğu İl", "O_IL", L, 20, {}},
                               {"İlçe", "O_ILCE", L, 20, {}},
                               {"Açıklama", "E_NOT", L, 200, {}}});
    QGroupBox* saglik =
        group("GroupBox2", "Sağlık Durumu",
              {{"Hastalık Adı / Türü", "SAGLIK", L, 150, {}}, {"Sağlıkla İlgili Kısa Açıklama", "S_NOT", L, 200, {}}});
    QGroupBox* ticari = group("GroupBox3", "Ticari Bilgileri",
                              {{"Ticaret Unvanı", "TIC_UNV", L, 200, {}},
                               {"İş Tel.", "IS_TEL", L, 15, {}},
                               {"İş Fax", "IS_FAX", L, 15, {}},
                               {"İş Adresi", "IS_ADRES", L, 200, {}},
                               {"Bulunduğu İl", "IS_IL", L, 20, {}},
                               {"Bulunduğu İlçe", "IS_ILCE", L, 20, {}},
                               {"Açıklama", "T_NOT", L, 200, {}}});
    // Date fields pass a length of 0, as in buildMarriageGroup.
    QGroupBox* ozel = group(
        "GroupBox4", "Özel Bilgiler",
        {{"Ölüm Tarihi", "OL_TAR", FieldKind::Date, 0, {}},
         {"Medeni Hal", "M_HAL", C, 5, {QStringLiteral("Bekar"), QStringLiteral("Evli")}},
         {"Askerlik",
          "ASKERLIK",
          C,
          10,
          {QStringLiteral("Yaptı"), QStringLiteral("Yapmadı"), QStringLiteral("Tecilli"), QStringLiteral("Muaf")}},
         {"Tel.1", "TEL1", L, 11, {}},
         {"Tel.2", "TEL2", L, 11, {}},
         {"Cep Tel.1", "CEP_TEL1", L, 11, {}},
         {"Cep Tel.2", "CEP_TEL2", L, 11, {}},
         {"Açıklama", "K_NOT", L, 200, {}}});
    // The layout is a 2×2 grid: education and commercial details on the left, health and special
    // details on the right. The stretch on empty row 2 keeps the boxes packed at the top instead
    // of spread over the page height.
    auto* grid = new QGridLayout(otherInfoPage);
    grid->setContentsMargins(6, 4, 6, 4);
    grid->setVerticalSpacing(4);
    grid->addWidget(egitim, 0, 0);
    grid->addWidget(ticari, 1, 0);
    grid->addWidget(saglik, 0, 1);
    grid->addWidget(ozel, 1, 1);
    grid->setRowStretch(2, 1);
    return otherInfoPage;
}

// Builds the six marriage fields (date, place, note, kind of contract, separation date and
// reason), bound through binder. The dataset behind binder decides which marriage is shown. Both
// callers pass "Evlilik Tarihi" as the date caption.
QGroupBox* PersonCard::buildMarriageGroup(DataBinder* binder, const QString& dateCaption, const QString& name)
{
    auto* box = new QGroupBox(this);
    box->setObjectName(name);
    auto* form = KisiCompactForm(box);
    const FieldKind L = FieldKind::Line, D = FieldKind::Date;
    form->addRow(dateCaption, dataField(binder, QStringLiteral("EV_TAR"), D, 0));
    form->addRow(QStringLiteral("Evlenilen Yer"), dataField(binder, QStringLiteral("YER"), L, 200));
    form->addRow(QStringLiteral("Açıklama"), dataField(binder, QStringLiteral("EV_NOT"), L, 200));
    form->addRow(QStringLiteral("Evlilik Akdi"), dataField(binder, QStringLiteral("EK_1"), FieldKind::Combo, 30,
                                                           {QStringLiteral("Resmi"), QStringLiteral("Gayri Resmi")}));
    form->addRow(QStringLiteral("Ayrılma Tarihi"), dataField(binder, QStringLiteral("AYR_TAR"), D, 0));
    form->addRow(QStringLiteral("Ayrılma Nedeni"), dataField(binder, QStringLiteral("EK_2"), L, 30));
    return box;
}

// Builds the marriages page with two inner tabs. The spouse tab has the spouse grid on EsEvlilik_Q
// with EsResim beside it and the spouse marriage group below. The parents tab has the parents'
// marriage group above the father and mother panels on Baba_Q and Anne_Q. The two binders are
// children of the card, not of the page. m_marriageBinder edits EVLILIK_DS and
// m_spouseMarriageBinder edits ES_EV_DS.
QWidget* PersonCard::buildMarriagePage()
{
    marriagesPage = new QWidget(this);
    marriagesPage->setObjectName(QStringLiteral("TabSheet2"));
    m_marriageBinder = new DataBinder(&EVLILIK_DS, this);
    m_spouseMarriageBinder = new DataBinder(&ES_EV_DS, this);

    marriageTabs = new QTabWidget(marriagesPage);
    marriageTabs->setObjectName(QStringLiteral("PageControl2"));

    spouseMarriagePage = new QWidget(this);
    spouseMarriagePage->setObjectName(QStringLiteral("TabSheet4"));
    spousesGrid = new DataGrid(spouseMarriagePage);
    spousesGrid->setObjectName(QStringLiteral("DBGrid1"));
    // EsResim is filled by installMarriageHandlers, which follows EsEvlilik_Q's current row and
    // its closing.
    spousesGrid->setDataset(&EsEvlilik_Q);
    spousesGrid->setColumns({spousesGrid->makeColumn(QStringLiteral("AD"), QStringLiteral("Adı"), 120),
                             spousesGrid->makeColumn(QStringLiteral("SOYAD"), QStringLiteral("Soyadı"), 120),
                             spousesGrid->makeColumn(QStringLiteral("AILE_AD"), QStringLiteral("Aile Adı"), 120)});
    EsResim = new PersonPicture(spouseMarriagePage);
    EsResim->setObjectName(QStringLiteral("EsResim"));
    EsResim->setFixedSize(110, 120);
    // The group pointers are kept because reopenSpouseMarriage and RefreshMarriagePage enable and
    // disable these groups as a spouse or both parents come and go.
    spouseMarriageGroup =
        buildMarriageGroup(m_spouseMarriageBinder, QStringLiteral("Evlilik Tarihi"), QStringLiteral("GroupBox11"));
    auto* spouses = new QHBoxLayout;
    spouses->addWidget(spousesGrid, 1);
    spouses->addWidget(EsResim, 0, Qt::AlignTop);
    auto* l4 = new QVBoxLayout(spouseMarriagePage);
    l4->addLayout(spouses, 1);
    l4->addWidget(spouseMarriageGroup);

    parentsMarriagePage = new QWidget(this);
    parentsMarriagePage->setObjectName(QStringLiteral("TabSheet5"));
    parentsMarriageGroup =
        buildMarriageGroup(m_marriageBinder, QStringLiteral("Evlilik Tarihi"), QStringLiteral("GroupBox10"));
    auto* parents = new QHBoxLayout;
    // Both panels get stretch 1, so they share the width equally.
    parents->addWidget(buildParentPanel(marriagePageFatherPanel, Baba_Q, true, QStringLiteral("GroupBoxBaba2")), 1);
    parents->addWidget(buildParentPanel(marriagePageMotherPanel, Anne_Q, false, QStringLiteral("GroupBoxAnne2")), 1);
    auto* l5 = new QVBoxLayout(parentsMarriagePage);
    l5->addWidget(parentsMarriageGroup);
    l5->addLayout(parents);
    l5->addStretch();

    // The spouse tab is added first, so it is index 0 and the one shown first.
    marriageTabs->addTab(spouseMarriagePage, QStringLiteral("Eş Evlilik Bilgileri"));
    marriageTabs->addTab(parentsMarriagePage, QStringLiteral("Anne - Baba Evlilik Bilgileri"));
    auto* l = new QVBoxLayout(marriagesPage);
    l->setContentsMargins(4, 4, 4, 4);
    l->addWidget(marriageTabs);
    return marriagesPage;
}
