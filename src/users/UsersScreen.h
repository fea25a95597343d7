#pragma once
// The users screen: program users (PERSONEL rows with their server accounts) and their rights
// on the whole database. The data module's events do the saving; this screen shows the row,
// the rights table and the password typed, and answers those events.
// Formerly TK_PersonelF in K_PersonelU.
#include "data/UserAccounts.h"

#include <QDialog>
#include <functional>

class DataBinder;
class Dataset;
class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;
class QTabWidget;
class QTableView;
class QToolButton;
class DataModule;
class RightsTableModel;
class DateEdit;
class FormHeader;

class UsersScreen : public QDialog, public UsersScreenLink {
    Q_OBJECT
public:
    explicit UsersScreen(QWidget* parent = nullptr);
    UsersScreen(DataModule& module, QWidget* parent = nullptr);
    ~UsersScreen() override;

    Dataset& users() const;

    // Applies the rights row to the server for the name in the user-name edit.
    void Yetkilendir();
    // UsersScreenLink
    UserRights rightsRow() const override;
    QString typedPassword() const override;
    void RxeYetkiAktar() override;
    void afterUserInsert() override;

    // A click on a cell of the rights grid.
    void toggleRight(int column);
    void MailClick();

    // Navigator.
    void FirstClick();
    void PriorClick();
    void NextClick();
    void LastClick();
    void InsertClick();
    void DeleteClick();
    void EditClick();
    void PostClick();
    void CancelClick();
    void RefreshClick();

    FormHeader* titleHeader = nullptr;
    QToolButton* closeButton = nullptr; // "Kapat"
    QTabWidget* userTabs = nullptr;
    QWidget* generalInfoPage = nullptr; // "Genel Bilgiler"
    QWidget* privateInfoPage = nullptr; // "Özel Bilgiler"
    QWidget* rightsPage = nullptr;      // "Yetkilendirme"
    QLineEdit* BLPERKODU = nullptr;
    QLineEdit* ADI = nullptr;
    QLineEdit* E_MAIL = nullptr;
    DateEdit* DOG_TARIHI = nullptr;
    QToolButton* MailBtn = nullptr;
    RightsTableModel* rightsModel = nullptr;
    QTableView* rightsGrid = nullptr;
    QPushButton* editRightsButton = nullptr; // "Yetkileri Düzenle"
    QLineEdit* user = nullptr;
    QLineEdit* pwd = nullptr;
    QLabel* LabelNot = nullptr;
    QWidget* navigatorBar = nullptr;
    QToolButton *NavFirst = nullptr, *NavPrior = nullptr, *NavNext = nullptr, *NavLast = nullptr;
    QToolButton *NavInsert = nullptr, *NavDelete = nullptr, *NavEdit = nullptr, *NavPost = nullptr;
    QToolButton *NavCancel = nullptr, *NavRefresh = nullptr;
    QStatusBar* recordStatusBar = nullptr;

    // Closing: pending changes are saved, dropped or kept as the user answers.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildUi(); // K_PersonelLayout.cpp
    QWidget* buildGeneralPage();
    QWidget* buildPrivatePage();
    QWidget* buildRightsPage();
    QWidget* buildSystemGroup();
    QWidget* buildNavigator();
    void passwordTyped();
    void updateNavigator();
    void runGuarded(const std::function<void()>& step);

    DataModule& m_dm;
    DataBinder* m_binder = nullptr;
    bool m_dying = false;
};

// The screen is open (set by its constructor, cleared by its destructor).
extern UsersScreen* UsersScreenInstance;

// "Kullanıcı Kayıt": the users screen, or, on the embedded engine, why there is none.
void OpenUsersScreen(QWidget* parent);
