#pragma once
// The panel the backup dialogs show while a service runs: the waiting text, the progress label
// with each line the service reports, and a moving bar.
#include <QWidget>

class QDialog;
class QLabel;
class QProgressBar;
class QVBoxLayout;

// The frame every backup window starts from: its name, caption, close button and the header
// with the title; returns the window's layout below the header.
QVBoxLayout* SetUpBackupWindow(QDialog* window, const QString& objectName, const QString& caption,
                               const QString& title);

class BackupProgressPanel : public QWidget {
public:
    BackupProgressPanel(const QString& waitText, QWidget* parent);
    QLabel* LabelBekle;
    QLabel* LabelDurum;
    QProgressBar* busyProgressBar;
    // The label's text, then pending events run so the window keeps answering.
    void say(const QString& text);
    // A run starts: the waiting text and the moving bar are shown.
    void begin();
    // The run ended, well or not: the waiting text and the bar go, the last line stays.
    void finish();
};
