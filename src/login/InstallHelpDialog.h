#pragma once
// The installation help: the text of ProgramDir + "KURULUM.TXT".
// Formerly TK_YardimF in K_YardimU.
#include <QDialog>

class QLabel;
class QPlainTextEdit;

class InstallHelpDialog : public QDialog {
    Q_OBJECT
public:
    explicit InstallHelpDialog(QWidget* parent = nullptr);

    QLabel* LabelBaslik = nullptr;
    QPlainTextEdit* helpTextEdit = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
};

// The help text, or "Yardım dosyası bulunamadı" when the file cannot be read.
QString InstallationHelpText();

extern InstallHelpDialog* InstallHelpInstance;
