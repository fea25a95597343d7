/*
 * Shows a person and their ancestors as fifteen buttons laid over a panel that paints the
 * connecting lines, with the person's children in a grid on the left. The hidden personKeyEdit
 * holds the current person's key, and every path sets it before calling Build. Build asks
 * BuildKusak for the boxes, fits their captions, and reopens childrenQuery. Clicking an ancestor
 * box starts a timer that slides it up to box 1, and on arrival that ancestor becomes the person.
 * Box 1 opens the person's card, and double-clicking a child makes the child the person.
 */
#include "kinship/GenerationsScreen.h"

#include "controls/FormHeader.h"
#include "controls/SpeedButton.h"
#include "core/SqlText.h"
#include "data/DataModule.h"
#include "data/DatasetModel.h"
#include "data/DatasetRoutines.h"
#include "familydb/kinship/KusakTreeDb.h"
#include "familydb/search/KisiFilterDb.h"
#include "kinship/GenerationsReport.h"
#include "persons/PersonSearchDialog.h"
#include "persons/PersonCard.h"
#include "persons/PersonFlags.h"
#include "render/TextFit.h"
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

#include <algorithm>
#include <memory>

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

const QColor kDarkRed(128, 0, 0);

// The right-hand panel: the lines between the boxes, painted under them.
class GenerationsPanel : public QWidget {
public:
    using QWidget::QWidget;

protected:
    // Segments are in panel coordinates. The buttons are children of this panel placed at
    // KusakBoxRect, so they cover the line ends.
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setPen(QPen(kDarkRed, 2));
        for (const KusakLink& link : KusakLinks())
            for (const QLine& s : link.segments)
                p.drawLine(s);
    }
};

} // namespace

GenerationsScreen::GenerationsScreen(QWidget* parent)
    : QDialog(parent), childrenQuery(CurrentDataModule()->DB_KUSAK, CurrentDataModule()->TR_KUSAK)
{
    setObjectName(u("F_KusakF"));
    setWindowTitle(u("Kişi Kartına Göre Ebeveyn Kuşağı"));
    setWindowState(Qt::WindowMaximized);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    titleHeader = new FormHeader(this);
    titleHeader->setObjectName(u("ZYFormHeader1"));
    titleHeader->setTitle(u("Kişi Kartına Göre 4 Kuşak Ebeveyn"));
    outer->addWidget(titleHeader);

    commandToolBar = new QToolBar(this);
    commandToolBar->setObjectName(u("ToolBar1"));
    commandToolBar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    // Each action is added to the tool bar and also to the dialog with a window shortcut context,
    // so its key works wherever the focus is in the dialog.
    auto addTool = [this](const char* name, const char* caption, const QKeySequence& key, std::function<void()> run) {
        QAction* a = commandToolBar->addAction(u(caption));
        a->setObjectName(u(name));
        a->setShortcut(key);
        a->setShortcutContext(Qt::WindowShortcut);
        connect(a, &QAction::triggered, this, [run] { run(); });
        addAction(a);
    };
    addTool("KisiBul", "Kişi Kartını Bul", Qt::Key_F5, [this] { FindPerson(); });
    addTool("Yazdir", "Yazdır", Qt::Key_F4, [this] { Print(); });
    addTool("Kapat", "Kapat", Qt::Key_Escape, [this] { close(); });
    outer->addWidget(commandToolBar);

    personKeyEdit = new QLineEdit(this);
    personKeyEdit->setObjectName(u("Edit1"));
    personKeyEdit->hide();

    auto* body = new QHBoxLayout;
    body->setSpacing(0);
    auto* left = new QWidget(this);
    left->setObjectName(u("Panel5"));
    left->setFixedWidth(270);
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    childrenCaption = new QLabel(u("Çocuklar"), left);
    childrenCaption->setObjectName(u("Panel6"));
    childrenCaption->setAlignment(Qt::AlignCenter);
    childrenCaption->setFrameShape(QFrame::Panel);
    leftLayout->addWidget(childrenCaption);
    childrenGrid = new QTableView(left);
    childrenGrid->setObjectName(u("DBGrid1"));
    childrenGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    childrenGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    childrenGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    childrenGrid->verticalHeader()->hide();
    leftLayout->addWidget(childrenGrid);
    body->addWidget(left);

    ancestorChartPanel = new GenerationsPanel(this);
    ancestorChartPanel->setObjectName(u("Panel2"));
    // The panel is kept at least as large as the chart plus a 20 px margin, so every box stays
    // reachable.
    ancestorChartPanel->setMinimumSize(KusakBounds().right() + 20, KusakBounds().bottom() + 20);
    childrenArrowLabel = new QLabel(u("<========= ÇOCUKLARI <========"), ancestorChartPanel);
    childrenArrowLabel->setObjectName(u("Label1"));
    childrenArrowLabel->setStyleSheet(u("color: rgb(128, 0, 0); font-weight: bold;"));
    childrenArrowLabel->adjustSize();
    // The arrow label sits 8 px to the left of box 1, centred on it vertically.
    childrenArrowLabel->move(KusakBoxRect(1).left() - childrenArrowLabel->width() - 8,
                             KusakBoxRect(1).center().y() - childrenArrowLabel->height() / 2);
    // Buttons are created for n = 1..KusakBoxCount and stored at index n - 1, which is the mapping
    // that box() reads back.
    for (int n = 1; n <= KusakBoxCount; ++n) {
        auto* b = new SpeedButton(ancestorChartPanel);
        b->setObjectName(u("ZySpeedButton") + QString::number(n));
        b->setAutoRaise(true);
        b->setCursor(Qt::PointingHandCursor);
        b->setStyleSheet(u("QToolButton { color: rgb(128, 0, 0); font-weight: bold; border: 1px solid rgb(128, 0, 0);"
                           " background: white; }"));
        b->setGeometry(KusakBoxRect(n));
        // Each button shows "?" until Build gives it a caption.
        b->setText(u("?"));
        connect(b, &QToolButton::clicked, this, [this, n] { BoxClick(n); });
        m_boxes[size_t(n - 1)] = b;
    }
    body->addWidget(ancestorChartPanel, 1);
    outer->addLayout(body, 1);

    hintStatusBar = new QStatusBar(this);
    hintStatusBar->setObjectName(u("StatusBar1"));
    hintStatusBar->showMessage(
        u("Ağaçta yer alan herhangi bir kişiyi ağacın en üstünde görmek için o kişinin butonuna tıklayınız."));
    outer->addWidget(hintStatusBar);

    childrenQuery.setObjectName(u("QLIST"));
    AddGenderField(childrenQuery);
    childrenQuery.onCalcFields = [](Dataset& ds) { CalcGenderField(ds); };
    m_model = new DatasetModel(&childrenQuery, this);
    childrenGrid->setModel(m_model);
    connect(childrenGrid, &QAbstractItemView::doubleClicked, this, [this] { ChildDoubleClick(); });

    boxMoveTimer = new QTimer(this);
    boxMoveTimer->setObjectName(u("Timer1"));
    // Each tick moves the box at most 5 px sideways and 10 px up, so the speed of the slide
    // depends on how often the event loop delivers 1 ms ticks.
    boxMoveTimer->setInterval(1);
    connect(boxMoveTimer, &QTimer::timeout, this, [this] { moveStep(); });
}

GenerationsScreen::~GenerationsScreen() = default;

void GenerationsScreen::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // FormAyar runs on the first show only; later shows of the same dialog skip it.
    if (!m_shownOnce) {
        m_shownOnce = true;
        FormAyar(this, -1);
    }
}

void GenerationsScreen::closeEvent(QCloseEvent* event)
{
    boxMoveTimer->stop();
    SearchConfirmed = false;
    QDialog::closeEvent(event);
}

void GenerationsScreen::Build()
{
    m_result =
        BuildKusak(personKeyEdit->text(), KusakDatabaseLookup(childrenQuery.database(), childrenQuery.transaction()));
    for (const KusakBox& b : m_result.boxes) {
        SpeedButton* button = box(b.number);
        // Broken into lines at spaces; only a word wider than the box is shortened, at its end.
        const QFontMetrics fm = button->fontMetrics();
        // Text width is the button width minus 8 px, and the line count is (height - 8) /
        // lineSpacing with a minimum of 1. For example, a 40 px high button with 16 px line
        // spacing allows 2 lines.
        const QStringList lines = FitCaptionLines({b.caption}, fm, button->width() - 8,
                                                  std::max(1, (button->height() - 8) / fm.lineSpacing()));
        button->setText(lines.join(QLatin1Char('\n')));
        // The tooltip is set only when fitting changed the text, which is detected because the
        // lines joined by spaces no longer equal the caption.
        button->setToolTip(lines.join(QLatin1Char(' ')) == b.caption ? QString() : b.caption);
    }
    childrenCaption->setText(m_result.childrenCaption);
    // The query is closed first, so with no children statement it stays closed; the grid is then
    // empty and the report prints the chart alone.
    childrenQuery.close();
    if (!m_result.childrenSql.isEmpty()) {
        childrenQuery.setSql(JoinStatement(m_result.childrenSql));
        childrenQuery.open();
    }
    // The model is reset after reopening, so its columns follow the new field list before columns
    // are hidden by name.
    m_model->reset();
    // Only the name, surname and gender of the children are shown.
    for (int c = 0; c < m_model->columnCount(); ++c) {
        const int f = m_model->fieldOfColumn(c);
        // A column with no field (f < 0) gets an empty name and is therefore hidden.
        const QString name = f >= 0 ? childrenQuery.field(f).name : QString();
        childrenGrid->setColumnHidden(c, name != u("AD") && name != u("SOYAD") && name != u("CNS"));
    }
    // Display labels are set only while the query is open, since its fields exist only then.
    if (childrenQuery.active()) {
        childrenQuery.setDisplayLabel(u("AD"), u("Adı"));
        childrenQuery.setDisplayLabel(u("SOYAD"), u("Soyadı"));
        childrenQuery.setDisplayLabel(u("CNS"), u("Cinsiyet"));
    }
}

void GenerationsScreen::FindPerson()
{
    if (const std::optional<QString> chosen = PickPersonKey(this)) {
        personKeyEdit->setText(*chosen);
        Build();
    }
}

void GenerationsScreen::Print() { rpt::showPreview(rpt::layoutReport(KusakReport(childrenQuery, m_result)), this); }

void GenerationsScreen::BoxClick(int n)
{
    // Clicks while a box is on its way up are ignored.
    if (m_moving || m_result.box(n).empty())
        return;
    // Box 1 is the person themselves: their card is opened filtered on the key. The unique_ptr
    // frees the card when the inner block ends, and Build then shows any changes made in the card.
    if (n == 1) {
        {
            std::unique_ptr<PersonCard> card(new PersonCard(this));
            ReopenDataset(card->KISI_DS, u("KISI"), u("BLKISIKODU=") + QuotedStr(personKeyEdit->text()));
            card->exec();
        }
        Build();
        return;
    }
    // The box's design place is kept so the button can be put back once it reaches the top.
    m_moveBox = n;
    m_movePos = KusakBoxRect(n).topLeft();
    m_moving = true;
    boxMoveTimer->start();
}

void GenerationsScreen::moveStep()
{
    // Stops the timer if a tick arrives after the move has already ended.
    if (!m_moving) {
        boxMoveTimer->stop();
        return;
    }
    SpeedButton* b = box(m_moveBox);
    const QPoint target = KusakBoxRect(1).topLeft();
    QPoint pos = b->pos();
    // x closes in by up to 5 px per tick and is clamped at the target. y drops 10 px per tick and
    // may pass the target, which ends the move. For example, from y = 250 to a target of y = 20
    // takes 23 ticks.
    if (pos.x() < target.x())
        pos.rx() = qMin(pos.x() + 5, target.x());
    else if (pos.x() > target.x())
        pos.rx() = qMax(pos.x() - 5, target.x());
    if (pos.y() > target.y())
        pos.ry() -= 10;
    b->raise();
    b->move(pos);
    // On arrival the button goes back to its design place and Build refills every box. The key is
    // read from m_result before Build replaces it.
    if (pos.y() <= target.y()) {
        m_moving = false;
        boxMoveTimer->stop();
        b->hide();
        b->move(m_movePos);
        b->show();
        personKeyEdit->setText(m_result.box(m_moveBox).key);
        Build();
    }
}

void GenerationsScreen::ChildDoubleClick()
{
    if (childrenQuery.active() && !childrenQuery.isEmpty()) {
        const QModelIndex current = childrenGrid->currentIndex();
        // Moves the dataset to the grid's selected row before its key is read.
        if (current.isValid())
            childrenQuery.moveTo(current.row());
        personKeyEdit->setText(KeyValueText(childrenQuery.value(u("BLKISIKODU"))));
    }
    // Build also runs with the existing key when the list is closed or empty, as long as a person
    // was chosen earlier.
    if (!personKeyEdit->text().isEmpty())
        Build();
}
