/*
 * Builds the window frame and the progress panel that the backup dialogs share. SetUpBackupWindow
 * gives a window its name, caption, close button and header, and returns the layout for everything
 * below the header. BackupProgressPanel stacks a bold waiting text, an endless bar and a wrapping,
 * selectable status label, and begin, say and finish drive them in that order during a run.
 */
#include "backup/BackupProgress.h"

#include "controls/FormHeader.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

QVBoxLayout* SetUpBackupWindow(QDialog* window, const QString& objectName, const QString& caption, const QString& title)
{
    window->setObjectName(objectName);
    window->setWindowTitle(caption);
    window->setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint);
    auto* v = new QVBoxLayout(window);
    auto* header = new FormHeader(window);
    header->setObjectName(QStringLiteral("ZYFormHeader1"));
    header->setTitle(title);
    v->addWidget(header);
    return v;
}

BackupProgressPanel::BackupProgressPanel(const QString& waitText, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("PanelIslem"));
    auto* v = new QVBoxLayout(this);
    LabelBekle = new QLabel(waitText, this);
    LabelBekle->setObjectName(QStringLiteral("LabelBekle"));
    QFont f = LabelBekle->font();
    f.setBold(true);
    LabelBekle->setFont(f);
    v->addWidget(LabelBekle);
    busyProgressBar = new QProgressBar(this);
    busyProgressBar->setObjectName(QStringLiteral("Animate1"));
    // A range of 0 to 0 puts the bar in Qt's busy mode, so it keeps moving without any value ever
    // being set.
    busyProgressBar->setRange(0, 0); // moves without a known end
    busyProgressBar->setTextVisible(false);
    v->addWidget(busyProgressBar);
    LabelDurum = new QLabel(this);
    LabelDurum->setObjectName(QStringLiteral("LabelDurum"));
    LabelDurum->setWordWrap(true);
    LabelDurum->setTextInteractionFlags(Qt::TextSelectableByMouse);
    LabelDurum->setMinimumHeight(48);
    LabelDurum->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The stretch factor 1 gives the status label all the spare height, so a long wrapped service
    // line has room below the bar.
    v->addWidget(LabelDurum, 1);
}

void BackupProgressPanel::say(const QString& text)
{
    LabelDurum->setText(text);
    // Callers report lines from inside a run that blocks the event loop, so processing events here
    // is what lets the label repaint before the run returns.
    QApplication::processEvents();
}

void BackupProgressPanel::begin()
{
    LabelBekle->show();
    busyProgressBar->show();
}

void BackupProgressPanel::finish()
{
    LabelBekle->hide();
    busyProgressBar->hide();
}
