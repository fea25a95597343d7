/*
 * Shows the maintenance window: a checkable list of database files, the file and status in hand,
 * and a log view seeded from the last run's log file. Start asks twice, then hands the ticked
 * list, the log file, the service parameters and serviceHost to
 * DatabaseMaintenance::runMaintenance, with callbacks that update the two labels and append log
 * lines. When the run returns, the ticks it left are copied back onto the rows and the messages
 * follow. RunMaintenance builds the list and sets serviceHost and keepOpenAfterRun before exec,
 * because Start reads both.
 */
#include "backup/MaintenanceDialog.h"

#include "controls/FormHeader.h"
#include "controls/FlatButton.h"
#include "core/Messages.h"
#include "core/ShellOpen.h"
#include "ui/UiRoutines.h"

#include <QApplication>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace {
// Turns UTF-8 literals into QString so the Turkish captions keep their letters.
QString u(const char* s) { return QString::fromUtf8(s); }
void tell(const QString& text) { ShowMessage(u("Bilgi"), text); }
} // namespace

MaintenanceDialog::MaintenanceDialog(DatabaseMaintenance& util, const QList<MaintenanceEntry>& entries,
                                     const QString& logFile, QWidget* parent)
    : QDialog(parent), m_util(util), m_logFile(logFile)
{
    setObjectName(u("ZYFBBacResF"));
    setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint);
    auto* v = new QVBoxLayout(this);
    auto* header = new FormHeader(this);
    header->setObjectName(u("ZYFormHeader1"));
    header->setTitle(u("Veritabanı Bakımı"));
    v->addWidget(header);

    auto* group = new QGroupBox(u("Veritabanı Dosyaları"), this);
    auto* gv = new QVBoxLayout(group);
    databaseFileList = new QListWidget(group);
    databaseFileList->setObjectName(u("CheckListBox1"));
    // Each entry becomes one checkable row, in the given order; entries() and Start rely on row i
    // matching list index i.
    for (const MaintenanceEntry& e : entries) {
        auto* item = new QListWidgetItem(e.path, databaseFileList);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(e.ticked ? Qt::Checked : Qt::Unchecked);
    }
    auto* menu = new QMenu(databaseFileList);
    // The menu is parented to the list, so it lives as long as the list; its two actions tick or
    // untick every row.
    menu->addAction(u("Tümünü Seç"), this, [this] { setAll(true); })->setObjectName(u("TumunuSec"));
    menu->addAction(u("Tümünü Kaldır"), this, [this] { setAll(false); })->setObjectName(u("TumunuKaldir"));
    databaseFileList->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(databaseFileList, &QWidget::customContextMenuRequested, this,
            [this, menu](const QPoint& p) { menu->popup(databaseFileList->mapToGlobal(p)); });
    gv->addWidget(databaseFileList);
    v->addWidget(group, 1);

    // Adds a bold caption with a selectable value label beside it and stores the new label through
    // the reference; LabelDB and LabelDurum are assigned this way.
    auto row = [&](const QString& caption, QLabel*& value, const char* name) {
        auto* h = new QHBoxLayout;
        auto* l = new QLabel(caption, this);
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
        value = new QLabel(this);
        value->setObjectName(u(name));
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        h->addWidget(l);
        h->addWidget(value, 1);
        v->addLayout(h);
    };
    row(u("Veritabanı :"), LabelDB, "LabelDB");
    row(u("Durum :"), LabelDurum, "LabelDurum");

    auto* logGroup = new QGroupBox(u("Bakım Kaydı"), this);
    auto* lv = new QVBoxLayout(logGroup);
    logView = new QPlainTextEdit(logGroup);
    logView->setObjectName(u("MemoLog"));
    logView->setReadOnly(true);
    logView->setLineWrapMode(QPlainTextEdit::NoWrap);
    lv->addWidget(logView);
    v->addWidget(logGroup, 1);
    // The last run's log, so the administrator sees what happened before deciding.
    QFile last(logFile);
    // A missing or unreadable log leaves the view empty, and no error is shown.
    if (last.open(QIODevice::ReadOnly))
        logView->setPlainText(QString::fromUtf8(last.readAll()).trimmed());

    startButton = new FlatButton(this);
    startButton->setObjectName(u("ZyWinButton1"));
    startButton->setCaption(u("Bakım İşlemlerine Başla"));
    startButton->setFixedHeight(30);
    v->addWidget(startButton);
    connect(startButton, &FlatButton::OnClick, this, [this] { Start(); });
    setFixedSize(560, 560);
}

void MaintenanceDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    setWindowTitle(ApplicationTitle());
    // Each show ticks every row again, whatever the ticked flags passed to the constructor said.
    setAll(true);
}

void MaintenanceDialog::setAll(bool ticked)
{
    for (int i = 0; i < databaseFileList->count(); ++i)
        databaseFileList->item(i)->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
}

QList<MaintenanceEntry> MaintenanceDialog::entries() const
{
    // Reads the rows back in row order: the path from the row text, ticked from its check state.
    QList<MaintenanceEntry> out;
    for (int i = 0; i < databaseFileList->count(); ++i)
        out.append({databaseFileList->item(i)->text(), databaseFileList->item(i)->checkState() == Qt::Checked});
    return out;
}

void MaintenanceDialog::Start()
{
    // An answer other than yes to either question ends Start with nothing run and m_ran unchanged.
    if (QuestionBox(u("Veritabanı bakımına başlanılacaktır.\r\nDevam etmek istiyor musunuz?")) != MbYes)
        return;
    if (QuestionBox(u("Bu işlemi yapmadan önce diğer kullanıcıların bağlı olmadıklarından emin olun!..\r\n"
                      "Aksi takdirde problemle karşılaşabilirsiniz.\r\nDevam etmek istiyor musunuz?"))
        != MbYes)
        return;
    // Without a database the parameter list stays empty; otherwise serviceParams derives it from
    // the database's params().
    const QStringList params =
        m_util.database() ? DatabaseMaintenance::serviceParams(m_util.database()->params()) : QStringList();
    QList<MaintenanceEntry> list = entries();
    MaintenanceCallbacks cb;
    cb.database = [this](const QString& path) {
        LabelDB->setText(path);
        QApplication::processEvents();
    };
    cb.status = [this](const QString& line) {
        LabelDurum->setText(line);
        QApplication::processEvents();
    };
    // The old log leaves the view before the callbacks start appending the new run's lines.
    logView->clear();
    cb.logLine = [this](const QString& line) { logView->appendPlainText(line); };
    // The whole dialog is disabled while runMaintenance blocks, so clicks that the callbacks'
    // processEvents delivers cannot start a second run or change the ticks mid-run.
    setEnabled(false);
    MaintenanceResult result;
    {
        WaitCursor cursor;
        result = m_util.runMaintenance(list, m_logFile, params, serviceHost, cb);
    }
    setEnabled(true);
    // The ticks in list are written back onto the rows; both bounds are checked, so a list of
    // another length only touches the rows both have.
    for (int i = 0; i < list.size() && i < databaseFileList->count(); ++i)
        databaseFileList->item(i)->setCheckState(list[i].ticked ? Qt::Checked : Qt::Unchecked);
    // A failure to save the log is reported first, before any warning or summary.
    if (!result.logSaveError.isEmpty())
        tell(result.logSaveError);
    m_ran = true;
    // An incomplete run warns; when the dialog is about to close, the log file is also handed to
    // ShellOpen so its details stay available.
    if (!result.complete) {
        tell(result.warningText());
        if (!keepOpenAfterRun)
            ShellOpen(m_logFile);
    }
    // The summary is shown in every case, complete or not.
    tell(result.summaryText(m_logFile));
    if (keepOpenAfterRun)
        return; // the log stays in view until the administrator closes the window
    accept();
}

void RunMaintenance(DatabaseMaintenance& util, const QString& root, const QString& logFile, const QStringList& list,
                    QWidget* parent, const QString& serviceHost, bool keepOpenAfterRun)
{
    // The rows come from maintenanceList, which uses the given list or searches root; the two
    // flags are set before exec because Start reads them.
    MaintenanceDialog dialog(util, DatabaseMaintenance::maintenanceList(root, list), logFile, parent);
    dialog.serviceHost = serviceHost;
    dialog.keepOpenAfterRun = keepOpenAfterRun;
    dialog.exec();
}
