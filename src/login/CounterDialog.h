#pragma once
// The counter dialog of the program settings: a number typed with digits only.
// Formerly TK_OtoNoF in K_OtoNoU.
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

class CounterDialog : public QDialog {
    Q_OBJECT
public:
    explicit CounterDialog(QWidget* parent = nullptr);

    void setFieldCaption(const QString& caption);
    void setValueText(const QString& text);
    QString valueText() const;

    QLabel* Header = nullptr;
    QLabel* fieldCaptionLabel = nullptr;
    QLineEdit* counterEdit = nullptr;
    QPushButton* BtnUygula = nullptr;
    QPushButton* BtnIptal = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

class DataModule;

// Opens the counter dialog on CRNO and applies what the user confirmed; a refused number is
// shown and nothing changes.
void RunSetCounter(DataModule& module, QWidget* parent, const QString& fieldCaption);
