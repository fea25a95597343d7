/*
 * Builds a dialog where two persons are picked into slots 0 and 1 and shown what links them: a
 * sentence in LabelCumle, one list row per chain, and a drawing of the selected chain on a
 * RelationCanvas inside a scroll area. The graph and its searcher are loaded by graph() on first
 * need and dropped together by Reload. Every slot change from setPerson or Swap ends in answerNow.
 * answerNow clears the old answer, searches when both keys are set, and selects the first chain so
 * that showChain paints it. m_searcher is built on *m_graph, so it is always reset before the
 * graph is replaced.
 */
#include "kinship/RelationScreen.h"

#include "controls/FormHeader.h"
#include "core/SqlText.h"
#include "data/DataModule.h"
#include "family/trees/DiagramSettings.h"
#include "familydb/relation/RelationGraphDb.h"
#include "persons/PersonSearchDialog.h"
#include "persons/PersonFlags.h"
#include "render/RelationPainter.h"
#include "ui/FormAyar.h"

#include <QApplication>
#include <QClipboard>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QSplitter>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Turns this file's UTF-8 literals, which hold Turkish letters, into QString.
QString u(const char* s) { return QString::fromUtf8(s); }

} // namespace

RelationCanvas::RelationCanvas(QWidget* parent) : QWidget(parent)
{
    // The white Window colour fills the canvas wherever the drawing does not paint.
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
}

void RelationCanvas::setDrawing(const RelationDrawing& drawing)
{
    m_drawing = drawing;
    // The minimum size lets the scroll area scroll over the whole drawing. The resize is at least
    // 1×1, so an empty default drawing still gives the canvas a nonzero size.
    setMinimumSize(drawing.size);
    resize(drawing.size.expandedTo(QSize(1, 1)));
    update();
}

void RelationCanvas::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // The diagram settings are read at each paint, so a repaint follows settings changed elsewhere
    // without setDrawing being called again.
    PaintRelationDrawing(p, m_drawing, CurrentDiagramSettings());
}

RelationScreen::RelationScreen(QWidget* parent) : QDialog(parent)
{
    setObjectName(u("F_AkrBagF"));
    setWindowTitle(u("İki Kişi Arasındaki Akrabalık"));
    resize(900, 640);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    titleHeader = new FormHeader(this);
    titleHeader->setObjectName(u("ZYFormHeader1"));
    titleHeader->setTitle(u("İki Kişi Arasındaki Akrabalık"));
    outer->addWidget(titleHeader);

    auto* body = new QVBoxLayout;
    body->setContentsMargins(8, 8, 8, 8);
    auto* pick = new QGridLayout;
    // Builds one picking row: a label, a read-only edit, and a button. The edit's text is only set
    // by setPerson and Swap. The button's click calls PickPerson with the row number, which is
    // also the slot number.
    auto addSlot = [&](int row, const char* caption, const char* editName, const char* buttonName, QLineEdit*& edit,
                       QPushButton*& button) {
        pick->addWidget(new QLabel(u(caption), this), row, 0);
        edit = new QLineEdit(this);
        edit->setObjectName(u(editName));
        edit->setReadOnly(true);
        pick->addWidget(edit, row, 1);
        button = new QPushButton(u("Kişi Seç..."), this);
        button->setObjectName(u(buttonName));
        pick->addWidget(button, row, 2);
        connect(button, &QPushButton::clicked, this, [this, row] { PickPerson(row); });
    };
    addSlot(0, "Birinci Kişi :", "EditKisi1", "BtnKisi1", firstPersonEdit, pickFirstPersonButton);
    addSlot(1, "İkinci Kişi :", "EditKisi2", "BtnKisi2", secondPersonEdit, pickSecondPersonButton);
    BtnDegistir = new QPushButton(u("Yer Değiştir"), this);
    BtnDegistir->setObjectName(u("BtnDegistir"));
    BtnDegistir->setToolTip(u("İki kişinin yerini değiştir: karşılık gelen akrabalık"));
    // Spans both rows in column 3, so one button sits beside both persons.
    pick->addWidget(BtnDegistir, 0, 3, 2, 1);
    pick->setColumnStretch(1, 1);
    body->addLayout(pick);

    LabelCumle = new QLabel(this);
    LabelCumle->setObjectName(u("LabelCumle"));
    LabelCumle->setWordWrap(true);
    LabelCumle->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QFont big = LabelCumle->font();
    big.setPointSize(big.pointSize() + 3);
    big.setBold(true);
    LabelCumle->setFont(big);
    LabelCumle->setText(u("Birinci ve ikinci kişiyi seçiniz."));
    body->addWidget(LabelCumle);

    auto* split = chainSplitter = new QSplitter(Qt::Vertical, this);
    split->setObjectName(u("SplitZincir"));
    split->setChildrenCollapsible(false);
    ListZincir = new QListWidget(split);
    ListZincir->setObjectName(u("ListZincir"));
    ScrollZincir = new QScrollArea(split);
    ScrollZincir->setObjectName(u("ScrollZincir"));
    ScrollZincir->setBackgroundRole(QPalette::Base);
    PaintZincir = new RelationCanvas;
    PaintZincir->setObjectName(u("PaintZincir"));
    ScrollZincir->setWidget(PaintZincir);
    // A 1:2 stretch favours the drawing when resizing; showEvent sets the first sizes itself.
    split->setStretchFactor(0, 1);
    split->setStretchFactor(1, 2);
    body->addWidget(split, 1);
    // Selecting a row draws that chain; a row with no chain behind it, such as the note row,
    // clears the drawing in showChain.
    connect(ListZincir, &QListWidget::currentRowChanged, this, [this](int row) { showChain(row); });

    auto* buttons = new QHBoxLayout;
    BtnKopyala = new QPushButton(u("Kopyala"), this);
    BtnKopyala->setObjectName(u("BtnKopyala"));
    BtnKopyala->setToolTip(u("Cevabı metin olarak panoya kopyala (Ctrl+C)"));
    BtnYenile = new QPushButton(u("Yenile"), this);
    BtnYenile->setObjectName(u("BtnYenile"));
    BtnYenile->setToolTip(u("Kişi kayıtlarını yeniden oku (F5)"));
    BtnKapat = new QPushButton(u("Kapat"), this);
    BtnKapat->setObjectName(u("BtnKapat"));
    buttons->addWidget(BtnKopyala);
    buttons->addWidget(BtnYenile);
    buttons->addStretch();
    buttons->addWidget(BtnKapat);
    body->addLayout(buttons);
    outer->addLayout(body, 1);

    connect(BtnDegistir, &QPushButton::clicked, this, [this] { Swap(); });
    connect(BtnKopyala, &QPushButton::clicked, this, [this] { CopyAnswer(); });
    connect(BtnYenile, &QPushButton::clicked, this, [this] { Reload(); });
    connect(BtnKapat, &QPushButton::clicked, this, [this] { reject(); });
    // Ctrl+C and F5 act anywhere in the dialog, as the button tooltips say.
    new QShortcut(QKeySequence::Copy, this, [this] { CopyAnswer(); });
    new QShortcut(QKeySequence(Qt::Key_F5), this, [this] { Reload(); });
    // Stays disabled until answerNow has produced an answer.
    BtnKopyala->setEnabled(false);
}

RelationScreen::~RelationScreen() = default;

void RelationScreen::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Sizes are set only on the first show, after FormAyar, so later shows keep what the user
    // dragged.
    if (!m_shownOnce) {
        m_shownOnce = true;
        FormAyar(this, -1);
        // The size hints would give the list nearly all and the drawing a strip: a few chains'
        // rows above, the rest for the drawing.
        const int total = chainSplitter->height();
        // A row is at least the font height plus 4. For example, with total 450, a row of 20 and a
        // frame of 1: list = min(150, 20*5+2) = 102, and the drawing gets 450-102 minus the handle
        // width.
        const int row = std::max(ListZincir->sizeHintForRow(0), ListZincir->fontMetrics().height() + 4);
        const int list = std::min(total / 3, row * 5 + 2 * ListZincir->frameWidth());
        // Skipped while the splitter has no height yet, so zero or negative sizes are never set.
        if (total > 0 && list > 0)
            chainSplitter->setSizes({list, total - list - chainSplitter->handleWidth()});
    }
}

const RelationGraph& RelationScreen::graph()
{
    // The graph is loaded once and kept until Reload. The local Restore object puts the cursor
    // back when the block is left, even by an exception.
    if (!m_graph) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        struct Restore {
            ~Restore() { QApplication::restoreOverrideCursor(); }
        } restore;
        // The old searcher goes first, because it is built on the graph about to be replaced.
        m_searcher.reset();
        m_graph = std::make_unique<RelationGraph>(
            LoadRelationGraph(CurrentDataModule()->DB_KUSAK, CurrentDataModule()->TR_KUSAK));
        m_searcher = std::make_unique<RelationSearcher>(*m_graph);
    }
    return *m_graph;
}

void RelationScreen::setPerson(int slot, const QString& key)
{
    // Slots other than 0 and 1 are ignored.
    if (slot < 0 || slot > 1)
        return;
    const RelationGraph& g = graph();
    // A key that names nobody (indexOf < 0) empties both the stored key and the edit. Otherwise
    // the graph's own key is stored as a number string, which answerNow turns back with
    // toLongLong.
    const int i = g.indexOf(RelationKeyOf(key));
    m_keys[size_t(slot)] = i < 0 ? QString() : QString::number(g.person(i).key);
    (slot == 0 ? firstPersonEdit : secondPersonEdit)->setText(i < 0 ? QString() : g.displayName(i));
    // Runs on every change, so with only one person chosen the prompt shows again and copying is
    // disabled.
    answerNow();
}

QString RelationScreen::personKey(int slot) const { return slot == 0 || slot == 1 ? m_keys[size_t(slot)] : QString(); }

void RelationScreen::PickPerson(int slot)
{
    // A cancelled search gives an empty optional and leaves the slot as it was.
    if (const std::optional<QString> chosen = PickPersonKey(this))
        setPerson(slot, *chosen);
}

void RelationScreen::Swap()
{
    // Keys and shown names are swapped together without reading the graph again. The answer is
    // then computed afresh in the other direction.
    std::swap(m_keys[0], m_keys[1]);
    const QString first = firstPersonEdit->text();
    firstPersonEdit->setText(secondPersonEdit->text());
    secondPersonEdit->setText(first);
    answerNow();
}

void RelationScreen::CopyAnswer()
{
    // Nothing is copied before an answer exists.
    if (m_answer.sentence.isEmpty())
        return;
    QApplication::clipboard()->setText(RelationAnswerText(m_answer));
}

void RelationScreen::Reload()
{
    // The searcher is reset before the graph, for the same reason as in graph().
    m_searcher.reset();
    m_graph.reset();
    // The keys are copied, because setPerson rewrites m_keys while the loop reads them. The first
    // setPerson reloads the graph. A person who is gone now empties their slot, and an empty slot
    // is left untouched.
    const std::array<QString, 2> keys = m_keys;
    for (int slot = 0; slot < 2; ++slot)
        if (!keys[size_t(slot)].isEmpty())
            setPerson(slot, keys[size_t(slot)]);
}

void RelationScreen::answerNow()
{
    // The old list, result, answer and drawing are cleared first, so no stale sentence or picture
    // stays when a slot is empty.
    ListZincir->clear();
    m_result = {};
    m_answer = {};
    PaintZincir->setDrawing({});
    if (m_keys[0].isEmpty() || m_keys[1].isEmpty()) {
        LabelCumle->setText(u("Birinci ve ikinci kişiyi seçiniz."));
        BtnKopyala->setEnabled(false);
        return;
    }
    const RelationGraph& g = graph();
    const int a = g.indexOf(m_keys[0].toLongLong()), b = g.indexOf(m_keys[1].toLongLong());
    m_result = m_searcher->find(a, b);
    m_answer = DescribeRelation(g, a, b, m_result);
    LabelCumle->setText(m_answer.sentence);
    ListZincir->addItems(m_answer.chains);
    // The note goes after the chain rows, so its row has no chain and showChain draws nothing for
    // it.
    if (!m_answer.note.isEmpty())
        ListZincir->addItem(m_answer.note);
    BtnKopyala->setEnabled(true);
    // Selecting row 0 fires currentRowChanged, which draws the first chain. With no chains,
    // nothing is selected and the drawing stays empty.
    if (!m_result.chains.empty())
        ListZincir->setCurrentRow(0);
}

void RelationScreen::showChain(int row)
{
    // Row -1, as when the list is emptied, and rows past the chains both give an empty drawing.
    if (!m_graph || row < 0 || row >= int(m_result.chains.size())) {
        PaintZincir->setDrawing({});
        return;
    }
    PaintZincir->setDrawing(LayOutRelationChain(*m_graph, m_result.chains[size_t(row)]));
}

void OpenRelationScreen(QWidget* parent, const QString& firstKey)
{
    // Modal and on the stack, so each opening loads the graph anew and frees it on close.
    RelationScreen screen(parent);
    // An empty key leaves both slots empty, so the screen opens on the prompt.
    if (!firstKey.isEmpty())
        screen.setPerson(0, firstKey);
    screen.exec();
}
