#pragma once
// "Yedekleme": every database file of the source folder into a dated set folder below the
// target folder, the service's lines shown as they come, the info file and its central copy.
// Formerly TZYIBYedekF in ZYIBYedekU.
#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class BackupProgressPanel;
class BackupComponent;

class BackupDialog : public QDialog {
    Q_OBJECT
public:
    explicit BackupDialog(const BackupComponent& component, QWidget* parent = nullptr);

    QStackedWidget* inputProgressPages;
    QWidget* PanelGiris;        // the input panel
    QLineEdit* EditKaynak;      // "Kaynak Dizin"
    QLineEdit* EditHedef;       // "Hedef Dizin"
    QLineEdit* EditBilgiDizin;  // hidden: the central info folder
    QCheckBox* CheckUzerineYaz; // "Hedef Dizin Mevcutsa Üzerine Yaz"
    QPushButton* BtnYedekle;
    BackupProgressPanel* PanelIslem;
    QPushButton* BtnGeri;
    QPushButton* BtnKapat;

    // The "Yedekle" button.
    void Yedekle();
    bool running() const { return m_running; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void chooseFolder(QLineEdit* edit);

    const BackupComponent& m_component;
    bool m_running = false;
};
