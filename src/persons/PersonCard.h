#pragma once
// The person card: one row of KISI with its family links and marriages.
// Formerly TK_KisiF in K_KisiU.
#include "data/Dataset.h"
#include "data/LoginRights.h"

#include <QDialog>
#include <QSize>

#include <functional>
#include <map>
#include <optional>

class DataBinder;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QShortcut;
class QTabWidget;
class QToolButton;
class PersonPicture;
class DataGrid;
class FlatButton;

// The refusal of every person button while the card holds no saved person.
// The card's size when it opens: wide enough for a parent's code and names in full beside the
// parent's photograph, small enough for a 1,366 × 768 screen.
inline constexpr QSize kCardSize(960, 640);

inline const QString kChoosePersonMessage = QStringLiteral("Kişi seçiniz ya da kaydı tamamlayınız !");
// Ctrl+F3 while the person is being edited.
inline const QString kDeleteWhileEditingMessage =
    QStringLiteral("Kayıt düzenleniyor; silmeden önce değişiklikleri kaydedin (Alt+F2) ya da iptal edin (F3).");

class PersonCard : public QDialog {
    Q_OBJECT
public:
    explicit PersonCard(QWidget* parent = nullptr);
    ~PersonCard() override;

    // The card's person. A caller opening the card on one person reopens it with
    // ReopenDataset(KISI_DS, "KISI", "BLKISIKODU=" + key) before exec().
    Dataset KISI_DS;
    // Set when the card's person went into edit mode while shown.
    bool Edited = false;

    Dataset Baba_Q;      // father panel
    Dataset Anne_Q;      // mother panel
    Dataset ES_DS;       // childless spouses (either side of the link)
    Dataset EsEvlilik_Q; // every spouse
    Dataset EVLILIK_DS;  // the parents' marriage
    Dataset ES_EV_DS;    // the marriage with the spouse selected in EsEvlilik_Q

    // Written into CINSIYET of every new row when not empty (a card opened for a spouse).
    QString PresetGender;

    // A card opened from another card to enter or show one relative of that card's person.
    enum class SecondCard { None, Father, Mother, Spouse };
    // Title, fixed gender, no search and no relatives' screens; a father's or mother's card
    // cannot insert another person.
    void setSecondCard(SecondCard kind, const QString& title);
    SecondCard secondCard() const { return m_secondCard; }

    // The card's person: key as decimal text (empty while unsaved), and field texts.
    QString personKey() const;
    QString personText(const QString& field) const;
    bool hasPerson(); // the person dataset holds a row (an unsaved new one counts)

    // Family links.
    void LoadLinks();
    void RefreshMarriagePage();
    enum class Parent { Father, Mother };
    // Puts the person into edit mode with the chosen parent (saved with the card); a father's
    // family name fills an empty AILE_AD.
    void AssignParent(Parent role, const QString& key);

    // Buttons.
    void InsertClick();
    void DeleteClick();
    void EditClick();
    void PostClick();
    void CancelClick();
    void RefreshClick();
    void KisiBulClick();
    void ToolScreenClick();
    void RelationClick();
    void FotoEkleClick();
    void FotoGosterClick();
    void FotoKaldirClick();
    void ParentFromSearchClick(Parent role);
    void ParentFromCardClick(Parent role);
    void ParentRemoveClick(Parent role);
    void SpouseFromSearchClick();
    void SpouseFromCardClick();
    void SpouseRemoveClick();

    // Header.
    QLabel* headerBannerLabel = nullptr;
    QLabel* headerOrnamentLabel = nullptr;
    QLabel* screenIconLabel = nullptr;
    QLabel* titleLabel = nullptr;
    QLineEdit* BoxBLKISIKODU = nullptr;
    QWidget* PanelKaydeden = nullptr;
    QWidget* PanelDuzenleyen = nullptr;

    // Tool bar.
    FlatButton* findPersonButton = nullptr;             // "Kişi Bul"
    QToolButton* descendantsButton = nullptr;           // "Alt Kuşak"
    QToolButton* ancestorsButton = nullptr;             // "Üst Kuşak"
    QToolButton* spouseDescendantsButton = nullptr;     // "Eşt.İ.Alt Kuş."
    QToolButton* cousinsButton = nullptr;               // "Kzn Kuşağı"
    QToolButton* secondDegreeRelativesButton = nullptr; // "2.Der.Akr."
    QToolButton* relationButton = nullptr;              // "Akrabalık": what another person is to this one
    FlatButton* closeButton = nullptr;                  // "Kapat"

    QTabWidget* cardTabs = nullptr;
    QWidget* personalPage = nullptr;  // "Kişisel Bilgileri"
    QWidget* otherInfoPage = nullptr; // "Diğer Bilgileri"
    QWidget* marriagesPage = nullptr; // "Evlilik Bilgileri"

    // Fields the card's steps refer to; every data field's objectName is its column.
    QLineEdit* KISI_KOD = nullptr;
    QLineEdit* AD = nullptr;
    QComboBox* CINSIYET = nullptr;
    QLineEdit* secondSpecialCodeEdit = nullptr;
    QLineEdit* KAY_TAR = nullptr;

    PersonPicture* personPhoto = nullptr;
    QPushButton* BtnFotoEkle = nullptr;
    QPushButton* BtnFotoGoster = nullptr;
    QPushButton* BtnFotoKaldir = nullptr;

    // Parent groups on "Kişisel Bilgileri" and again on the parents' marriage page.
    struct ParentPanel {
        QGroupBox* box = nullptr;
        PersonPicture* picture = nullptr;
    };
    ParentPanel BabaPanel, AnnePanel, marriagePageFatherPanel, marriagePageMotherPanel;
    QPushButton* BtnBabaKayitli = nullptr;
    QPushButton* BtnBabaYeni = nullptr;
    QPushButton* BtnBabaSil = nullptr;
    QPushButton* BtnAnneKayitli = nullptr;
    QPushButton* BtnAnneYeni = nullptr;
    QPushButton* BtnAnneSil = nullptr;

    QGroupBox* GroupBoxEs = nullptr; // "Çocuğu Olmayan Eş Bilgileri"
    DataGrid* childlessSpousesGrid = nullptr;
    QPushButton* BtnEsKayitli = nullptr;
    QPushButton* BtnEsYeni = nullptr;
    QPushButton* BtnEsSil = nullptr;

    QTabWidget* marriageTabs = nullptr;
    QWidget* spouseMarriagePage = nullptr;  // "Eş Evlilik Bilgileri"
    QWidget* parentsMarriagePage = nullptr; // "Anne - Baba Evlilik Bilgileri"
    DataGrid* spousesGrid = nullptr;
    PersonPicture* EsResim = nullptr;
    QGroupBox* spouseMarriageGroup = nullptr;  // marriage with the selected spouse
    QGroupBox* parentsMarriageGroup = nullptr; // the parents' marriage

    QWidget* navigatorBar = nullptr;
    QToolButton* NavInsert = nullptr;
    QToolButton* NavDelete = nullptr;
    QToolButton* NavEdit = nullptr;
    QToolButton* NavPost = nullptr;
    QToolButton* NavCancel = nullptr;
    QToolButton* NavRefresh = nullptr;

public slots:
    void reject() override; // "Kapat", Escape and the close box

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Layout (K_KisiLayout.cpp).
    void buildUi();
    QWidget* buildHeader();
    QWidget* buildToolBar();
    QWidget* buildPersonalPage();
    QWidget* buildOtherPage();
    QWidget* buildMarriagePage();
    QWidget* buildNavigator();
    QGroupBox* buildParentPanel(ParentPanel& panel, Dataset& ds, bool father, const QString& objectName);
    QGroupBox* buildMarriageGroup(DataBinder* binder, const QString& dateCaption, const QString& name);
    enum class FieldKind { Line, Date, Memo, Combo };
    QWidget* dataField(DataBinder* binder, const QString& field, FieldKind kind, int maxLength,
                       const QStringList& items = {});
    void bindGender();
    void installShortcuts();

    // Person dataset steps (PersonCard.cpp).
    void installPersonHandlers();
    void afterNewRow();
    void beforePostSteps();
    void afterPostSteps();
    void beforeDeleteSteps();
    void afterDeleteSteps();
    void afterCancelSteps();
    void reloadPhoto();
    void showFirstPage();
    void updateNavigator();
    void runGuarded(const std::function<void()>& step);
    // The right asked of the server before any question: false, with the refusal shown, when
    // the login may not do that to the table.
    bool allowedTo(TableRight right, const QString& table = QStringLiteral("KISI"));
    // Deleting the person needs the delete right and, for what goes with it, the right to
    // change other persons' links and to delete marriages; throws Refusal otherwise.
    void requireDeleteRights(const QString& key);

    // Links (K_KisiLinks.cpp).
    std::optional<QString> runSearch(SecondCard mode);
    void reopenParentPanel(Parent role, const QString& key);
    void reloadChildlessSpouses();
    QString selectedChildlessSpouse() const;
    void syncPersonSpouseLink();

    // Marriages (K_KisiMarriage.cpp).
    void installMarriageHandlers();
    void rebuildSpouseList();
    QString selectedSpouse() const;
    void reopenSpouseMarriage();
    void reopenMarriage(Dataset& ds, const QString& sql, QString& lastSql);
    void closeMarriage(Dataset& ds, const QString& lastSql);
    void setMarriageAside(Dataset& ds, const QString& sql);
    void enableGroup(QGroupBox* group, bool on);
    void enterMarriage();
    void installMarriageKey(Dataset& ds);
    void writeMarriages();
    void undoMarriageWrites();

    // While one lives, moves in the childless-spouse list do not refresh the marriage page: the
    // step that moves it refreshes the page itself.
    struct QuietScope {
        explicit QuietScope(PersonCard& f) : form(f) { ++form.m_quiet; }
        ~QuietScope() { --form.m_quiet; }
        PersonCard& form;
    };

    DataBinder* m_binder = nullptr;
    QShortcut* m_scInsert = nullptr;
    QShortcut* m_scKisiBul = nullptr;
    DataBinder* m_marriageBinder = nullptr;
    DataBinder* m_spouseMarriageBinder = nullptr;
    SecondCard m_secondCard = SecondCard::None;
    QString m_savedSpouseKey;
    int m_savedPage = 0;
    int m_quiet = 0;
    bool m_dying = false;
    QString m_badPhotoKey; // person whose unreadable photograph was reported
    QString m_parentsMarriageSql, m_spouseMarriageSql;
    // Marriage details typed for a couple no longer shown, by the statement of that couple; they
    // are written with the person's post and dropped with its cancel.
    std::map<QString, Dataset::PendingEdit> m_asideMarriages;
    // While the person's post runs: the marriages it wrote, to put back if the post fails.
    struct WrittenMarriage {
        Dataset* ds;
        QString sql;
        Dataset::PendingEdit edit;
    };
    std::vector<WrittenMarriage> m_writtenMarriages;
    bool m_postingMarriages = false;
    bool m_marriagesWritten = false;
};
