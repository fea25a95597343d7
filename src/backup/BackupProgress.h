#pragma once
// The panel the backup dialogs show while a service runs: the waiting text, the progress label
// with each line the service reports, and a moving bar.
#include <QWidget>

class QLabel;
class QProgressBar;

class BackupProgressPanel : public QWidget {
public:
    BackupProgressPanel(const QString& waitText, QWidget* parent);
    QLabel* LabelBekle;
    QLabel* LabelDurum;
    QProgressBar* Animate1;
    // The label's text, then pending events run so the window keeps answering.
    void say(const QString& text);
};
