/*
 * A dialog that edits the per-user look of the tree diagrams: the box caption fields and their
 * order, box width and margins, line width and colours, the saved piece size and the sample font,
 * with a live one-box preview. Widgets are built once in the constructor and buildGeneral. Load
 * fills them from CurrentDiagramSettings on the first show, and Save writes them through
 * WriteDiagramSettings into FSAyar and saves the file. While values are loaded or the list is
 * reordered, m_loading keeps the change signals from calling Preview. From construction to
 * destruction the caption margin override follows the two margin spin edits.
 */
#include "diagrams/DiagramAppearanceDialog.h"

#include "controls/FormHeader.h"
#include "controls/SpeedButton.h"
#include "controls/FlatButton.h"
#include "core/IniFile.h"
#include "diagrams/LegendShapes.h"
#include "family/trees/BoxCaption.h"
#include "ui/DialogService.h"
#include "ui/FormAyar.h"
#include "ui/MainWindowAccess.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

DiagramAppearanceDialog* DiagramAppearanceInstance = nullptr;

namespace {

// The Turkish captions and sample texts are UTF-8 literals, so they are converted with fromUtf8
// rather than Latin-1.
QString u(const char* s) { return QString::fromUtf8(s); }

// Returns the widget it is given, so a widget can be created and given its object name in one
// expression.
template <class W> W* named(W* w, const char* name)
{
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

// The sample values of the preview box.
const struct {
    // The bracketed placeholder SampleCaption replaces; since the brackets are part of it, "[AD]"
    // never matches inside "[ADI_SOYADI]", whatever the order of the rows.
    const char* field;
    const char* text;
} kSamples[] = {
    {"[ADI_SOYADI]", "Ahmet Yılmaz"},
    {"[AD]", "Ahmet"},
    {"[SOYAD]", "Yılmaz"},
    {"[LAKAP]", "(Kara)"},
    {"[BABA_AD]", "Mehmet"},
    {"[ANNE_AD]", "Ayşe"},
    {"[DOG_TAR]", "D.01.01.1939"},
    {"[OL_TAR]", "Ö.10.10.1998"},
};

// The default colours the samples return to when "Renk Yok" is unticked.
constexpr StoredColor kDefaultSpouseWoman = 215;
// Written back into the four sample shapes and the line sample only by ColourMode(true), when the
// user unticks "Renk Yok".
constexpr StoredColor kDefaultSpouseMan = 9132327;
constexpr StoredColor kDefaultChildWoman = 8421631;
constexpr StoredColor kDefaultChildMan = 13405002;
constexpr StoredColor kDefaultLine = 16711680;

// The sample text colour is kept only in the label's palette, so it is read back from WindowText
// rather than from a field.
StoredColor labelColor(const QLabel* label) { return FromQColor(label->palette().color(QPalette::WindowText)); }

// An integer spin edit of fixed width with the given inclusive range.
QSpinBox* spin(QWidget* parent, const char* name, int lo, int hi)
{
    auto* s = named(new QSpinBox(parent), name);
    s->setRange(lo, hi);
    s->setFixedWidth(64);
    return s;
}

// A spin edit for centimetres: 1 to 1000, one decimal, steps of 1.
QDoubleSpinBox* realSpin(QWidget* parent, const char* name)
{
    auto* s = named(new QDoubleSpinBox(parent), name);
    s->setRange(1, 1000);
    s->setDecimals(1);
    s->setSingleStep(1);
    s->setFixedWidth(72);
    return s;
}

} // namespace

// The order here is the list's order before Load moves the ticked fields to the top, and any
// template field not in this list is dropped by Load.
QStringList DiagramAppearanceDialog::CaptionVocabulary()
{
    // The persistent fields of the person query, in their order.
    return {
        QStringLiteral("AD"),      QStringLiteral("SOYAD"),   QStringLiteral("ADI_SOYADI"), QStringLiteral("BABA_AD"),
        QStringLiteral("ANNE_AD"), QStringLiteral("LAKAP"),   QStringLiteral("DOG_TAR"),    QStringLiteral("OL_TAR"),
        QStringLiteral("AILE_AD"), QStringLiteral("GURUP"),   QStringLiteral("OZEL_KOD1"),  QStringLiteral("OZEL_KOD2"),
        QStringLiteral("KAY_TAR"), QStringLiteral("DOG_YER"), QStringLiteral("IL"),         QStringLiteral("ILCE"),
        QStringLiteral("TEL1"),    QStringLiteral("TEL2"),    QStringLiteral("CEP_TEL1"),   QStringLiteral("CEP_TEL2"),
        QStringLiteral("TIC_UNV"), QStringLiteral("IS_TEL"),
    };
}

// Turns a caption template into preview text: each "|" becomes a line break, then each known
// placeholder becomes its sample value; for example "[AD]|[DOG_TAR]" gives "Ahmet", a CRLF, then
// "D.01.01.1939". Placeholders without a sample, such as "[AILE_AD]", stay as written.
QString DiagramAppearanceDialog::SampleCaption(const QString& captionTemplate)
{
    QString text = captionTemplate;
    text.replace(QLatin1Char('|'), QStringLiteral("\r\n"));
    for (const auto& s : kSamples)
        text.replace(QString::fromLatin1(s.field), u(s.text));
    return text;
}

// With no parent given, the dialog is parented to the main window widget.
DiagramAppearanceDialog::DiagramAppearanceDialog(QWidget* parent)
    : QDialog(parent ? parent : MainWindowWidget(),
              Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("K_OzelAyarlarF"));
    setWindowTitle(u("Kullanıcıya Özel Tanımlar"));
    QFont bold = font();
    bold.setBold(true);
    // Setting a bold font on the dialog makes every child widget bold unless it sets its own font.
    setFont(bold);

    titleHeader = named(new FormHeader(this), "ZYFormHeader1");
    titleHeader->setTitle(u("Kullanıcıya Özel Tanımlar"));
    titleHeader->setTitleFontColor(Qt::red);
    // The header gets a menu item only when the main menu has one by that name.
    if (QAction* item = MainMenuItem(QStringLiteral("KullancyazelAyarlar1")))
        titleHeader->setMenuItem(item);

    // buildGeneral creates the list, spin edits, shapes and labels that the rest of the
    // constructor fills and connects, so it must run first.
    generalSettingsGroup = named(new QGroupBox(u("Genel Ayarlar"), this), "GroupBox1");
    buildGeneral(generalSettingsGroup);

    saveButton = named(new FlatButton(this), "ZyWinButton5");
    saveButton->setCaption(u("Değişiklikleri Kaydet"));
    saveButton->setFixedSize(170, 30);
    // Escape, the second button and the action all reach reject through this action, which reloads
    // the settings file (see reject).
    Kapat = new QAction(u("Kaydetmeden kapat"), this);
    Kapat->setObjectName(QStringLiteral("Kapat"));
    Kapat->setShortcut(QKeySequence(Qt::Key_Escape));
    Kapat->setShortcutContext(Qt::WindowShortcut);
    addAction(Kapat);
    closeWithoutSavingButton = named(new FlatButton(this), "ZyWinButton6");
    closeWithoutSavingButton->setCaption(Kapat->text());
    closeWithoutSavingButton->setFixedSize(170, 30);
    // Save writes and saves the file before accept closes the dialog.
    connect(saveButton, &FlatButton::OnClick, this, [this] {
        Save();
        accept();
    });
    connect(closeWithoutSavingButton, &FlatButton::OnClick, Kapat, &QAction::trigger);
    connect(Kapat, &QAction::triggered, this, &DiagramAppearanceDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(8, 0, 8, 8);
    buttons->addStretch();
    buttons->addWidget(saveButton);
    buttons->addWidget(closeWithoutSavingButton);
    auto* top = new QVBoxLayout(this);
    top->setContentsMargins(0, 0, 0, 0);
    top->setSpacing(6);
    top->addWidget(titleHeader);
    auto* body = new QVBoxLayout;
    body->setContentsMargins(8, 0, 8, 0);
    body->addWidget(generalSettingsGroup);
    top->addLayout(body);
    top->addLayout(buttons);
    // A fixed size, as the single border gives.
    top->setSizeConstraint(QLayout::SetFixedSize);

    // The caption fields, none ticked; the diagram font into the sample text.
    for (const QString& name : CaptionVocabulary()) {
        // Each vocabulary name becomes a checkable, unticked item; Load ticks and reorders them
        // later.
        auto* item = new QListWidgetItem(name, RxCheckListCAPTIONS);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    const DiagramSettings current = CurrentDiagramSettings();
    // The sample takes the stored diagram font and colour now; Load afterwards sets only the font
    // dialog's font and colour, not the label's font.
    LabelORNEK->setFont(DiagramFontToQFont(current.font));
    setLabelColor(LabelORNEK, current.font.color);
    m_fontDialogFont = LabelORNEK->font();
    m_fontDialogColor = current.font.color;

    // The margin spin edits move the caption margin override on every change, even during Load,
    // while Preview runs only outside loading.
    for (QSpinBox* s : {RxSpinSEMA, RxSpinALT, RxSpinUST, RxSpinCIZGI})
        connect(s, &QSpinBox::valueChanged, this, [this] {
            updateMarginOverride();
            if (!m_loading)
                Preview();
        });
    for (QDoubleSpinBox* s : {RxSpinW, RxSpinH})
        connect(s, &QDoubleSpinBox::valueChanged, this, [this] {
            if (!m_loading)
                Preview();
        });
    // itemChanged also fires on check-state changes made by Load and moveSelected; m_loading keeps
    // those from drawing the preview once per item.
    connect(RxCheckListCAPTIONS, &QListWidget::itemChanged, this, [this] {
        if (!m_loading)
            Preview();
    });
    connect(moveFieldUpButton, &QToolButton::clicked, this, [this] { moveSelected(-1); });
    connect(moveFieldDownButton, &QToolButton::clicked, this, [this] { moveSelected(1); });
    for (QToolButton* b : {ButtonBAYANES, ButtonBAYES, ButtonBAYANCOCUK, ButtonBAYCOCUK, ButtonCIZGI})
        connect(b, &QToolButton::clicked, this, [this, b] { changeColour(b); });
    connect(fontButton, &QPushButton::clicked, this, [this] { chooseFont(); });
    // clicked, unlike toggled, is not emitted by setChecked in Load, so only a user's click
    // restores the default colours.
    connect(CheckRENK, &QCheckBox::clicked, this, [this] { ColourMode(true); });
    connect(loadDefaultsButton, &FlatButton::OnClick, this, [this] { Defaults(); });

    // While the dialog is open the box height takes its margins from the two spin edits.
    updateMarginOverride();
}

// Clears the margin override the constructor set, so box heights elsewhere go back to the stored
// margins.
DiagramAppearanceDialog::~DiagramAppearanceDialog() { SetCaptionMarginOverride(std::nullopt); }

void DiagramAppearanceDialog::buildGeneral(QWidget* parent)
{
    // The caption fields and their order.
    captionFieldsGroup = named(new QGroupBox(u("Alt kuşak ağaç şema ayarı"), parent), "GroupBox2");
    RxCheckListCAPTIONS = named(new QListWidget(captionFieldsGroup), "RxCheckListCAPTIONS");
    RxCheckListCAPTIONS->setSelectionMode(QAbstractItemView::SingleSelection);
    RxCheckListCAPTIONS->setFixedSize(150, 300);
    moveFieldUpButton = named(new SpeedButton(captionFieldsGroup), "ZySpeedButton1");
    moveFieldUpButton->setToolTip(u("Yukarı taşı"));
    moveFieldUpButton->setIcon(style()->standardIcon(QStyle::SP_ArrowUp));
    moveFieldDownButton = named(new SpeedButton(captionFieldsGroup), "ZySpeedButton2");
    moveFieldDownButton->setToolTip(u("Aşağı Taşı"));
    moveFieldDownButton->setIcon(style()->standardIcon(QStyle::SP_ArrowDown));
    // Each arrow button is half the list's 300-pixel height, with a stretch below them.
    for (SpeedButton* b : {moveFieldUpButton, moveFieldDownButton})
        b->setFixedSize(26, 146);
    auto* moves = new QVBoxLayout;
    moves->addWidget(moveFieldUpButton);
    moves->addWidget(moveFieldDownButton);
    moves->addStretch();
    auto* captions = new QHBoxLayout(captionFieldsGroup);
    captions->addWidget(RxCheckListCAPTIONS);
    captions->addLayout(moves);

    // Sizes.
    RxSpinSEMA = spin(parent, "RxSpinSEMA", 30, 250);
    RxSpinALT = spin(parent, "RxSpinALT", 0, 250);
    RxSpinUST = spin(parent, "RxSpinUST", 0, 250);
    // Line width 3 to 10 in steps of 2, so the arrows give 3, 5, 7, 9; a typed even value is still
    // accepted.
    RxSpinCIZGI = spin(parent, "RxSpinCIZGI", 3, 10);
    RxSpinCIZGI->setSingleStep(2);
    // The line sample has no outline; Preview sets its height to the line width, so it shows the
    // line's thickness.
    ShapeCIZGI = new LegendShape(QStringLiteral("ShapeCIZGI"), parent);
    ShapeCIZGI->setPenWidth(0);
    ShapeCIZGI->setFixedWidth(60);
    auto* sizes = new QGridLayout;
    sizes->addWidget(new QLabel(u("Şema Genişliği"), parent), 0, 0);
    sizes->addWidget(RxSpinSEMA, 0, 1);
    sizes->addWidget(new QLabel(u("Şema Alt / Üst Boşluk"), parent), 1, 0);
    auto* margins = new QHBoxLayout;
    margins->addWidget(RxSpinALT);
    margins->addWidget(new QLabel(QStringLiteral(" / "), parent));
    margins->addWidget(RxSpinUST);
    margins->addStretch();
    sizes->addLayout(margins, 1, 1);
    sizes->addWidget(new QLabel(u("Şema Çizgi Kalınlığı"), parent), 2, 0);
    auto* line = new QHBoxLayout;
    line->addWidget(RxSpinCIZGI);
    line->addWidget(ShapeCIZGI, 0, Qt::AlignVCenter);
    line->addStretch();
    sizes->addLayout(line, 2, 1);

    loadDefaultsButton = named(new FlatButton(parent), "ZyWinButton7");
    loadDefaultsButton->setCaption(u("Varsayılan ayarları yükle"));
    loadDefaultsButton->setFixedSize(200, 28);

    pieceSizeGroup = named(new QGroupBox(u("Kaydederken parça şema boyutu (cm)"), parent), "GroupBox3");
    RxSpinW = realSpin(pieceSizeGroup, "RxSpinW");
    RxSpinH = realSpin(pieceSizeGroup, "RxSpinH");
    auto* piece = new QHBoxLayout(pieceSizeGroup);
    piece->addWidget(new QLabel(u("Genişlik"), pieceSizeGroup));
    piece->addWidget(RxSpinW);
    piece->addSpacing(12);
    piece->addWidget(new QLabel(u("Yükseklik"), pieceSizeGroup));
    piece->addWidget(RxSpinH);
    piece->addStretch();

    auto* middle = new QVBoxLayout;
    middle->addLayout(sizes);
    middle->addWidget(loadDefaultsButton);
    middle->addWidget(pieceSizeGroup);
    middle->addStretch();

    // Colours.
    PanelRENK = named(new QFrame(parent), "PanelRENK");
    PanelRENK->setFrameShape(QFrame::StyledPanel);
    PanelRENK->setAutoFillBackground(true);
    QPalette white = PanelRENK->palette();
    white.setColor(QPalette::Window, Qt::white);
    PanelRENK->setPalette(white);
    auto* colours = new QGridLayout(PanelRENK);
    int row = 0;
    // Adds one colour row: an optional 30x18 shape in column 0, the caption label in column 1 and
    // a "..." colour button in column 2, then moves to the next row.
    auto sample = [&](LegendShape*& shape, const char* shapeName, QLabel*& label, const char* labelName,
                      const char* caption, QToolButton*& button, const char* buttonName) {
        if (shapeName) {
            shape = new LegendShape(QString::fromLatin1(shapeName), PanelRENK);
            shape->setFixedSize(30, 18);
            colours->addWidget(shape, row, 0);
        }
        label = named(new QLabel(u(caption), PanelRENK), labelName);
        colours->addWidget(label, row, 1);
        button = named(new QToolButton(PanelRENK), buttonName);
        button->setText(QStringLiteral("..."));
        button->setToolTip(u("Renk Değiştir"));
        button->setFixedSize(22, 20);
        colours->addWidget(button, row, 2);
        ++row;
    };
    // The line colour row has no shape, so a null name is passed and this local receives nothing;
    // its colour is shown by ShapeCIZGI and LabelCIZGI's text.
    LegendShape* none = nullptr;
    sample(ShapeEBAYAN, "ShapeEBAYAN", LabelEBAYAN, "LabelEBAYAN", "Bayan Eş", ButtonBAYANES, "ButtonBAYANES");
    sample(ShapeEBAY, "ShapeEBAY", LabelEBAY, "LabelEBAY", "Bay Eş", ButtonBAYES, "ButtonBAYES");
    sample(ShapeCBAYAN, "ShapeCBAYAN", LabelCBAYAN, "LabelCBAYAN", "Bayan Çocuk", ButtonBAYANCOCUK, "ButtonBAYANCOCUK");
    sample(ShapeCBAY, "ShapeCBAY", LabelCBAY, "LabelCBAY", "Bay Çocuk", ButtonBAYCOCUK, "ButtonBAYCOCUK");
    sample(none, nullptr, LabelCIZGI, "LabelCIZGI", "Çizgi Rengi", ButtonCIZGI, "ButtonCIZGI");
    CheckRENK = named(new QCheckBox(u("Renk Yok"), PanelRENK), "CheckRENK");
    // "Renk Yok" spans all three columns under the colour rows.
    colours->addWidget(CheckRENK, row, 0, 1, 3);
    colours->setColumnStretch(1, 1);

    fontButton = named(new QPushButton(u("Font"), parent), "Button1");
    fontButton->setAutoDefault(false);

    // The preview of one box.
    previewScrollArea = named(new QScrollArea(parent), "ScrollBox1");
    previewScrollArea->setFixedSize(270, 190);
    previewScrollArea->setWidgetResizable(false);
    previewScrollArea->setAlignment(Qt::AlignCenter);
    // Created without a parent; setWidget below makes the scroll area its owner.
    PanelDIAGRAM = named(new QFrame, "PanelDIAGRAM");
    // ShapeUST is the band for the top margin, drawn without an outline above the sample box.
    ShapeUST = new LegendShape(QStringLiteral("ShapeUST"), PanelDIAGRAM);
    ShapeUST->setPenWidth(0);
    ShapeORNEK = new LegendShape(QStringLiteral("ShapeORNEK"), PanelDIAGRAM);
    LabelORNEK = named(new QLabel(PanelDIAGRAM), "LabelORNEK");
    LabelORNEK->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    LabelORNEK->setWordWrap(true);
    previewScrollArea->setWidget(PanelDIAGRAM);

    auto* right = new QVBoxLayout;
    right->addWidget(PanelRENK);
    right->addWidget(fontButton, 0, Qt::AlignLeft);
    right->addWidget(previewScrollArea);

    CheckDARALT =
        named(new QCheckBox(u("Alt kuşak olan kişilerde şema daraltma işareti göster"), parent), "CheckDARALT");

    auto* columns = new QHBoxLayout;
    columns->addWidget(captionFieldsGroup, 0, Qt::AlignTop);
    columns->addLayout(middle);
    columns->addLayout(right);
    auto* general = new QVBoxLayout(parent);
    general->addLayout(columns);
    general->addWidget(CheckDARALT);
}

void DiagramAppearanceDialog::setLabelColor(QLabel* label, StoredColor c)
{
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, ToQColor(c));
    label->setPalette(pal);
}

StoredColor DiagramAppearanceDialog::sampleTextColor() const { return labelColor(LabelORNEK); }

void DiagramAppearanceDialog::updateMarginOverride()
{
    // The override is the sum of the two margins; for example bottom 5 and top 10 give 15.
    SetCaptionMarginOverride(RxSpinALT->value() + RxSpinUST->value());
}

// Ticked items in their current list order, each in brackets, joined by "|": ticked AD then
// DOG_TAR give "[AD]|[DOG_TAR]"; none ticked gives an empty string.
QString DiagramAppearanceDialog::CheckedTemplate() const
{
    QStringList items;
    for (int i = 0; i < RxCheckListCAPTIONS->count(); ++i) {
        const QListWidgetItem* item = RxCheckListCAPTIONS->item(i);
        if (item->checkState() == Qt::Checked)
            items << QLatin1Char('[') + item->text() + QLatin1Char(']');
    }
    return items.join(QLatin1Char('|'));
}

void DiagramAppearanceDialog::Load()
{
    const DiagramSettings s = CurrentDiagramSettings();
    m_loading = true;
    m_fontDialogFont = DiagramFontToQFont(s.font);
    m_fontDialogColor = s.font.color;

    // Ticked fields to the top in template order; the others keep their order below.
    for (int i = 0; i < RxCheckListCAPTIONS->count(); ++i)
        RxCheckListCAPTIONS->item(i)->setCheckState(Qt::Unchecked);
    int placed = 0;
    for (const QString& piece : s.panelCaptions.split(QLatin1Char('|'))) {
        // Each piece is assumed bracketed and loses its first and last character; an empty
        // template or "[]" gives an empty name and is passed over.
        const QString name = piece.mid(1, piece.size() - 2);
        if (name.isEmpty())
            continue;
        int found = -1;
        // Matching ignores letter case; a name not in the list is passed over and takes no place.
        for (int i = 0; i < RxCheckListCAPTIONS->count() && found < 0; ++i)
            if (RxCheckListCAPTIONS->item(i)->text().compare(name, Qt::CaseInsensitive) == 0)
                found = i;
        if (found < 0)
            continue;
        QListWidgetItem* item = RxCheckListCAPTIONS->takeItem(found);
        item->setCheckState(Qt::Checked);
        // Each found item goes to the next top position. For "[SOYAD]|[AD]", SOYAD moves from row
        // 1 to row 0, then AD, now at row 1, is taken and reinserted at row 1, so the list starts
        // SOYAD, AD. qMin keeps the index inside the list after takeItem has shortened it.
        RxCheckListCAPTIONS->insertItem(qMin(placed, RxCheckListCAPTIONS->count()), item);
        ++placed;
    }

    RxSpinSEMA->setValue(s.boxWidth);
    RxSpinCIZGI->setValue(s.lineWidth);
    RxSpinW->setValue(s.pieceWidthCm);
    RxSpinH->setValue(s.pieceHeightCm);

    ShapeEBAY->setBrushStored(s.spouseMan);
    ShapeEBAYAN->setBrushStored(s.spouseWoman);
    ShapeCBAY->setBrushStored(s.childMan);
    ShapeCBAYAN->setBrushStored(s.childWoman);
    ShapeCIZGI->setBrushStored(s.lineColor);
    setLabelColor(LabelCIZGI, s.lineColor);

    // setChecked emits no clicked, so the stored colours above are not replaced by the defaults.
    CheckRENK->setChecked(s.noColour);
    RxSpinUST->setValue(s.topMargin);
    RxSpinALT->setValue(s.bottomMargin);
    CheckDARALT->setChecked(s.collapseMark);
    // Loading is over before the colour mode and a single preview are applied to the new values.
    m_loading = false;

    ColourMode(false);
    Preview();
}

void DiagramAppearanceDialog::Save()
{
    // Every field is assigned below, so nothing from the previous settings is carried over.
    DiagramSettings s; // every value comes from the dialog
    s.panelCaptions = CheckedTemplate();
    s.boxWidth = RxSpinSEMA->value();
    s.lineWidth = RxSpinCIZGI->value();
    s.pieceWidthCm = RxSpinW->value();
    s.pieceHeightCm = RxSpinH->value();
    s.spouseWoman = ShapeEBAYAN->brushStored();
    s.spouseMan = ShapeEBAY->brushStored();
    s.childWoman = ShapeCBAYAN->brushStored();
    s.childMan = ShapeCBAY->brushStored();
    s.lineColor = ShapeCIZGI->brushStored();
    s.noColour = CheckRENK->isChecked();
    s.topMargin = RxSpinUST->value();
    s.bottomMargin = RxSpinALT->value();
    s.collapseMark = CheckDARALT->isChecked();
    // With "Renk Yok" the sample text is made black first, so the stored font colour is black.
    if (CheckRENK->isChecked())
        setLabelColor(LabelORNEK, kBlack);
    s.font = QFontToDiagramFont(LabelORNEK->font(), sampleTextColor());
    // Writes into the in-memory FSAyar settings, then saves them to the file.
    WriteDiagramSettings(FSAyar(), s);
    FSAyar().save();
}

void DiagramAppearanceDialog::Preview()
{
    // The override is brought up to date first, since the box height below is worked out with
    // these margins.
    updateMarginOverride();
    const int width = RxSpinSEMA->value();
    const int top = RxSpinUST->value();
    const QString text = SampleCaption(CheckedTemplate());
    // QLabel breaks lines at "\n", so the CRLF of the sample caption is converted for display,
    // while CaptionBoxHeight gets the text as SampleCaption gave it.
    LabelORNEK->setText(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    const int height = CaptionBoxHeight(LabelORNEK->font().pointSize(), text);
    PanelDIAGRAM->setFixedSize(width, height);
    // The top band fills the top margin; the box and label take the rest, clamped at 0 when the
    // margin is taller than the box.
    ShapeUST->setGeometry(0, 0, width, top);
    ShapeORNEK->setGeometry(0, top, width, qMax(0, height - top));
    LabelORNEK->setGeometry(0, top, width, qMax(0, height - top));
    // Keeps the text above the box shape, which is drawn over the same area.
    LabelORNEK->raise();

    const StoredColor textColor = sampleTextColor();
    for (QLabel* l : {LabelEBAYAN, LabelEBAY, LabelCBAYAN})
        setLabelColor(l, textColor);
    ShapeCIZGI->setFixedHeight(RxSpinCIZGI->value());
    // Runs last, so its label colours (black, or the font dialog's colour) replace the ones set
    // just above.
    ColourMode(false);
}

// byCheckBox is true only for a user's click on "Renk Yok"; then, on unticking, the sample colours
// go back to the defaults, whereas Load and Preview keep what the shapes hold.
void DiagramAppearanceDialog::ColourMode(bool byCheckBox)
{
    const bool none = CheckRENK->isChecked();
    if (none) {
        // With no colour, every box is white, the line black and all texts black, and the colour
        // buttons are hidden.
        for (LegendShape* s : {ShapeEBAYAN, ShapeEBAY, ShapeCBAYAN, ShapeCBAY, ShapeORNEK, ShapeUST})
            s->setBrushStored(kWhite);
        ShapeCIZGI->setBrushStored(kBlack);
        for (QLabel* l : {LabelCIZGI, LabelORNEK, LabelEBAYAN, LabelEBAY, LabelCBAYAN, LabelCBAY})
            setLabelColor(l, kBlack);
    } else {
        if (byCheckBox) {
            ShapeEBAYAN->setBrushStored(kDefaultSpouseWoman);
            ShapeEBAY->setBrushStored(kDefaultSpouseMan);
            ShapeCBAYAN->setBrushStored(kDefaultChildWoman);
            ShapeCBAY->setBrushStored(kDefaultChildMan);
            ShapeCIZGI->setBrushStored(kDefaultLine);
            setLabelColor(LabelCIZGI, kDefaultLine);
        }
        // The preview box and top band always take the boy-child colour.
        ShapeORNEK->setBrushStored(ShapeCBAY->brushStored());
        ShapeUST->setBrushStored(ShapeCBAY->brushStored());
        for (QLabel* l : {LabelORNEK, LabelEBAYAN, LabelEBAY, LabelCBAYAN, LabelCBAY})
            setLabelColor(l, m_fontDialogColor);
    }
    for (QToolButton* b : {ButtonBAYANES, ButtonBAYES, ButtonBAYANCOCUK, ButtonBAYCOCUK, ButtonCIZGI})
        b->setVisible(!none);
}

void DiagramAppearanceDialog::Defaults()
{
    // The defaults, derived from the current settings, are written into FSAyar without saving;
    // saving happens only in Save, and rejecting by Kapat reloads the file.
    WriteDiagramSettings(FSAyar(), DefaultDiagramSettings(CurrentDiagramSettings()));
    Load();
    // Set after Load, which reset them from the file, so the preview labels are painted in this
    // colour.
    m_fontDialogFont = QFont(QStringLiteral("Verdana"), 8);
    m_fontDialogFont.setBold(true);
    m_fontDialogColor = kWhite;
    Preview();
}

void DiagramAppearanceDialog::moveSelected(int step)
{
    const int row = RxCheckListCAPTIONS->currentRow();
    // Nothing happens without a selected current item, or when the move would leave the list.
    if (row < 0 || !RxCheckListCAPTIONS->currentItem() || !RxCheckListCAPTIONS->currentItem()->isSelected())
        return;
    const int target = row + step;
    if (target < 0 || target >= RxCheckListCAPTIONS->count())
        return;
    // takeItem and insertItem can emit itemChanged; m_loading suppresses the preview until the
    // move is done, then one Preview follows.
    m_loading = true;
    QListWidgetItem* item = RxCheckListCAPTIONS->takeItem(row);
    RxCheckListCAPTIONS->insertItem(target, item);
    // The moved item stays current, so repeated clicks keep moving the same field.
    RxCheckListCAPTIONS->setCurrentRow(target);
    m_loading = false;
    Preview();
}

void DiagramAppearanceDialog::changeColour(QToolButton* button)
{
    LegendShape* shape = nullptr;
    // Maps the button to its shape; any other button, that is ButtonCIZGI, selects the line
    // sample.
    if (button == ButtonBAYANES)
        shape = ShapeEBAYAN;
    else if (button == ButtonBAYES)
        shape = ShapeEBAY;
    else if (button == ButtonBAYANCOCUK)
        shape = ShapeCBAYAN;
    else if (button == ButtonBAYCOCUK)
        shape = ShapeCBAY;
    else
        shape = ShapeCIZGI;
    const QColor chosen = DialogService::instance().chooseColor(this, shape->BrushColor());
    // A cancelled colour dialog gives an invalid colour and leaves everything as it was.
    if (!chosen.isValid())
        return;
    const StoredColor c = FromQColor(chosen);
    shape->setBrushStored(c);
    // As in ColourMode, the boy-child colour also fills the preview box and top band, and the line
    // colour also colours the line row's caption.
    if (shape == ShapeCBAY) {
        ShapeORNEK->setBrushStored(c);
        ShapeUST->setBrushStored(c);
    } else if (shape == ShapeCIZGI) {
        setLabelColor(LabelCIZGI, c);
    }
}

void DiagramAppearanceDialog::chooseFont()
{
    // The font dialog starts from the sample's current font and colour, not from the last values
    // it returned.
    m_fontDialogFont = LabelORNEK->font();
    m_fontDialogColor = sampleTextColor();
    QFont font = m_fontDialogFont;
    QColor color = ToQColor(m_fontDialogColor);
    if (DialogService::instance().chooseFont(this, font, color)) {
        m_fontDialogFont = font;
        // An invalid colour from the dialog keeps the previous text colour.
        if (color.isValid())
            m_fontDialogColor = FromQColor(color);
        LabelORNEK->setFont(font);
        setLabelColor(LabelORNEK, m_fontDialogColor);
    }
    // Runs even when the dialog is cancelled; through ColourMode it repaints the labels in the
    // font dialog's colour.
    Preview();
}

void DiagramAppearanceDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Only the first show applies the form settings and loads the values; later shows keep what
    // the widgets hold.
    if (m_shownOnce)
        return;
    m_shownOnce = true;
    FormAyar(this);
    Load();
}

void DiagramAppearanceDialog::closeEvent(QCloseEvent* event)
{
    // The close box closes without saving and without reading the file again.
    m_closingByBox = true;
    QDialog::closeEvent(event);
    m_closingByBox = false;
}

void DiagramAppearanceDialog::reject()
{
    // Kapat and Escape reload the settings file, dropping what Defaults wrote into FSAyar without
    // saving.
    if (!m_closingByBox)
        FSAyar().load();
    QDialog::reject();
}
