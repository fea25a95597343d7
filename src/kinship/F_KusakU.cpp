/*
 * Shows the boxes BuildKusak lays out for one person, with link lines painted between them and
 * that person's children in a grid on the left. The hidden Edit1 holds the person's key: a search,
 * a child double click or an ancestor box that has finished moving writes a key there and then
 * calls Build. Build rebuilds m_result, relabels the boxes and reopens QLIST on the children
 * statement. A click on a box other than box 1 first slides it up to box 1 through Timer1 and
 * moveStep.
 */
#include "kinship/F_KusakU.h"

#include "controls/ZYFormHeader.h"
#include "controls/ZySpeedButton.h"
#include "core/SqlText.h"
#include "data/DataModule.h"
#include "data/DatasetModel.h"
#include "data/DatasetRoutines.h"
#include "family/KisiFilter.h"
#include "kinship/KusakReport.h"
#include "persons/A_KisiAraU.h"
#include "persons/K_KisiU.h"
#include "persons/PersonFlags.h"
#include "reports/ReportLayout.h"
#include "ui/FormAyar.h"
#include "ui/PrintPreview.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QStatusBar>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include <memory>

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

const QColor kDarkRed(128, 0, 0);

// The right-hand panel: the lines between the boxes, painted under them.
class KusakPanel : public QWidget {
public:
    using QWidget::QWidget;

protected:
    // KusakLinks takes no person, so the same lines are drawn whatever the boxes show; the boxes
    // are child widgets and paint over them.
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setPen(QPen(kDarkRed, 2));
        for (const KusakLink& link : KusakLinks())
            for (const QLine& s : link.segments)
                p.drawLine(s);
    }
};

// The caption broken into lines that fit the box, as a wrapping caption would show it.
QString wrapped(const QString& text, const QFontMetrics& fm, int width)
{
    QStringList lines;
    QString line;
    // Greedy fill: each word joins the current line while the joined text fits. With width 100,
    // "Ali" and "Ali Veli" (70) fit, but "Ali Veli Can" (105) does not, so the result is "Ali
    // Veli" then "Can".
    for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QString candidate = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
        // The emptiness test puts a word wider than the box on a line of its own, unbroken,
        // instead of emitting an empty line before it.
        if (!line.isEmpty() && fm.horizontalAdvance(candidate) > width) {
            lines << line;
            line = word;
        } else {
            line = candidate;
        }
    }
    if (!line.isEmpty())
        lines << line;
    // Text with no words, such as an empty string or one of only blanks, comes back unchanged.
    return lines.isEmpty() ? text : lines.join(QLatin1Char('\n'));
}

} // namespace

TF_KusakF::TF_KusakF(QWidget* parent)
    : QDialog(parent), QLIST(D_Genel()->DB_KUSAK, D_Genel()->TR_KUSAK)
{
    setObjectName(u("F_KusakF"));
    setWindowTitle(u("Kişi Kartına Göre Ebeveyn Kuşağı"));
    setWindowState(Qt::WindowMaximized);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    ZYFormHeader1 = new TZYFormHeader(this);
    ZYFormHeader1->setObjectName(u("ZYFormHeader1"));
    ZYFormHeader1->setTitle(u("Kişi Kartına Göre 4 Kuşak Ebeveyn"));
    outer->addWidget(ZYFormHeader1);

    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName(u("ToolBar1"));
    ToolBar1->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    // Each action is on the toolbar and on the dialog itself with a window-wide shortcut, so F5,
    // F4 and Escape work wherever the focus is in the window.
    auto addTool = [this](const char* name, const char* caption, const QKeySequence& key, std::function<void()> run) {
        QAction* a = ToolBar1->addAction(u(caption));
        a->setObjectName(u(name));
        a->setShortcut(key);
        a->setShortcutContext(Qt::WindowShortcut);
        connect(a, &QAction::triggered, this, [run] { run(); });
        addAction(a);
    };
    addTool("KisiBul", "Kişi Kartını Bul", Qt::Key_F5, [this] { FindPerson(); });
    addTool("Yazdir", "Yazdır", Qt::Key_F4, [this] { Print(); });
    addTool("Kapat", "Kapat", Qt::Key_Escape, [this] { close(); });
    outer->addWidget(ToolBar1);

    // Also read by the box-1 click, which opens the card for this key.
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(u("Edit1"));
    Edit1->hide();

    auto* body = new QHBoxLayout;
    body->setSpacing(0);
    auto* left = new QWidget(this);
    left->setObjectName(u("Panel5"));
    left->setFixedWidth(270);
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    Panel6 = new QLabel(u("Çocuklar"), left);
    Panel6->setObjectName(u("Panel6"));
    Panel6->setAlignment(Qt::AlignCenter);
    Panel6->setFrameShape(QFrame::Panel);
    leftLayout->addWidget(Panel6);
    DBGrid1 = new QTableView(left);
    DBGrid1->setObjectName(u("DBGrid1"));
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->verticalHeader()->hide();
    leftLayout->addWidget(DBGrid1);
    body->addWidget(left);

    Panel2 = new KusakPanel(this);
    Panel2->setObjectName(u("Panel2"));
    // Room for every box plus a 20-pixel margin to the right and below, so the outermost boxes are
    // not clipped.
    Panel2->setMinimumSize(KusakBounds().right() + 20, KusakBounds().bottom() + 20);
    Label1 = new QLabel(u("<========= ÇOCUKLARI <========"), Panel2);
    Label1->setObjectName(u("Label1"));
    Label1->setStyleSheet(u("color: rgb(128, 0, 0); font-weight: bold;"));
    Label1->adjustSize();
    Label1->move(KusakBoxRect(1).left() - Label1->width() - 8,
                 KusakBoxRect(1).center().y() - Label1->height() / 2);
    for (int n = 1; n <= KusakBoxCount; ++n) {
        auto* b = new TZySpeedButton(Panel2);
        b->setObjectName(u("ZySpeedButton") + QString::number(n));
        b->setAutoRaise(true);
        b->setCursor(Qt::PointingHandCursor);
        b->setStyleSheet(u("QToolButton { color: rgb(128, 0, 0); font-weight: bold; border: 1px solid rgb(128, 0, 0);"
                           " background: white; }"));
        b->setGeometry(KusakBoxRect(n));
        // Build relabels only the boxes its result lists, so any other box keeps "?" or the
        // caption it had before.
        b->setText(u("?"));
        connect(b, &QToolButton::clicked, this, [this, n] { BoxClick(n); });
        m_boxes[size_t(n - 1)] = b;
    }
    body->addWidget(Panel2, 1);
    outer->addLayout(body, 1);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(u("StatusBar1"));
    StatusBar1->showMessage(
        u("Ağaçta yeralan herhangi bir kişiyi ağacın en üstünde görmek icin o kisinin butonuna tıklayınız."));
    outer->addWidget(StatusBar1);

    QLIST.setObjectName(u("QLIST"));
    AddGenderField(QLIST);
    QLIST.onCalcFields = [](Dataset& ds) { CalcGenderField(ds); };
    m_model = new DatasetModel(&QLIST, this);
    DBGrid1->setModel(m_model);
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, [this] { ChildDoubleClick(); });

    Timer1 = new QTimer(this);
    Timer1->setObjectName(u("Timer1"));
    // A 1 ms tick; each moveStep shifts the box at most 5 pixels sideways and 10 pixels up, so the
    // step sizes set how far each tick goes.
    Timer1->setInterval(1);
    connect(Timer1, &QTimer::timeout, this, [this] { moveStep(); });
}

TF_KusakF::~TF_KusakF() = default;

void TF_KusakF::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!m_shownOnce) {
        m_shownOnce = true;
        FormAyar(this, -1);
    }
}

void TF_KusakF::closeEvent(QCloseEvent* event)
{
    // Stops an unfinished box move so no later tick rebuilds the tree after closing, and clears
    // SearchConfirmed for the next search.
    Timer1->stop();
    SearchConfirmed = false;
    QDialog::closeEvent(event);
}

void TF_KusakF::Build()
{
    // m_result keeps the whole built tree: the box captions, each box's key for moveStep, and the
    // children statement and caption; the printed report also reads it.
    m_result = BuildKusak(Edit1->text(), KusakDatabaseLookup(QLIST.database(), QLIST.transaction()));
    for (const KusakBox& b : m_result.boxes) {
        TZySpeedButton* button = box(b.number);
        button->setText(wrapped(b.caption, button->fontMetrics(), button->width() - 8));
    }
    Panel6->setText(m_result.childrenCaption);
    // Closed in every case; with no children statement the list stays closed and the grid shows
    // nothing.
    QLIST.close();
    if (!m_result.childrenSql.isEmpty()) {
        QLIST.setSql(JoinStatement(m_result.childrenSql));
        QLIST.open();
    }
    m_model->reset();
    // Only the name, surname and gender of the children are shown.
    for (int c = 0; c < m_model->columnCount(); ++c) {
        const int f = m_model->fieldOfColumn(c);
        const QString name = f >= 0 ? QLIST.field(f).name : QString();
        DBGrid1->setColumnHidden(c, name != u("AD") && name != u("SOYAD") && name != u("CNS"));
    }
    // Labels are set only on an open list, where these fields exist.
    if (QLIST.active()) {
        QLIST.setDisplayLabel(u("AD"), u("Adı"));
        QLIST.setDisplayLabel(u("SOYAD"), u("Soyadı"));
        QLIST.setDisplayLabel(u("CNS"), u("Cinsiyet"));
    }
}

void TF_KusakF::FindPerson()
{
    {
        TA_KisiAraF search(this);
        search.exec();
        // SearchConfirmed is read after exec returns; a closed or empty search result leaves the
        // shown person unchanged.
        if (SearchConfirmed && search.Q_KisiARA.active() && !search.Q_KisiARA.isEmpty()) {
            Edit1->setText(KeyValueText(search.Q_KisiARA.value(u("BLKISIKODU"))));
            Build();
        }
    }
    SearchConfirmed = false;
}

void TF_KusakF::Print()
{
    rpt::showPreview(rpt::layoutReport(KusakReport(QLIST, m_result)), this);
}

void TF_KusakF::BoxClick(int n)
{
    // Clicks while a box is on its way up are ignored.
    if (m_moving || m_result.box(n).empty())
        return;
    if (n == 1) {
        {
            // The card's scope ends before Build, so the tree is rebuilt from the database only
            // after the card is destroyed.
            std::unique_ptr<TK_KisiF> card(new TK_KisiF(this));
            ReopenDataset(card->KISI_DS, u("KISI"), u("BLKISIKODU=") + QuotedStr(Edit1->text()));
            card->exec();
        }
        Build();
        return;
    }
    m_moveBox = n;
    m_movePos = KusakBoxRect(n).topLeft();
    m_moving = true;
    Timer1->start();
}

void TF_KusakF::moveStep()
{
    if (!m_moving) {
        Timer1->stop();
        return;
    }
    TZySpeedButton* b = box(m_moveBox);
    // Worked move: from (300, 250) toward a target of (40, 10), y falls 10 per tick and reaches 10
    // after 24 ticks, when x has only come down to 180; the move ends on height, not on x.
    const QPoint target = KusakBoxRect(1).topLeft();
    QPoint pos = b->pos();
    if (pos.x() < target.x())
        pos.rx() = qMin(pos.x() + 5, target.x());
    else if (pos.x() > target.x())
        pos.rx() = qMax(pos.x() - 5, target.x());
    if (pos.y() > target.y())
        pos.ry() -= 10;
    b->raise();
    b->move(pos);
    if (pos.y() <= target.y()) {
        m_moving = false;
        Timer1->stop();
        b->hide();
        b->move(m_movePos);
        b->show();
        // The key is read from the old m_result before Build replaces it.
        Edit1->setText(m_result.box(m_moveBox).key);
        Build();
    }
}

void TF_KusakF::ChildDoubleClick()
{
    if (QLIST.active() && !QLIST.isEmpty()) {
        const QModelIndex current = DBGrid1->currentIndex();
        if (current.isValid())
            QLIST.moveTo(current.row());
        Edit1->setText(KeyValueText(QLIST.value(u("BLKISIKODU"))));
    }
    // With an empty or closed list, Edit1 keeps its key and Build only refreshes the current
    // person; with no key at all nothing happens.
    if (!Edit1->text().isEmpty())
        Build();
}
