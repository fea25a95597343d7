#pragma once
// The diagram appearance dialog "Kullanıcıya Özel Tanımlar": the caption fields of the boxes and
// their order, box width, margins, line width and colour, box colours, the no-colour mode, the
// diagram font, the collapse mark and the size of the pieces saved with a picture, with a live
// preview of one box. It edits the diagram settings of Ayar.Ini.
// Formerly TK_OzelAyarlarF in K_OzelAyarlarU.
#include "family/trees/DiagramSettings.h"

#include <QDialog>
#include <QFont>
#include <QStringList>

class QAction;
class QCheckBox;
class QDoubleSpinBox;
class QFrame;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QScrollArea;
class QSpinBox;
class QToolButton;
class LegendShape;
class FormHeader;
class SpeedButton;
class FlatButton;

class DiagramAppearanceDialog : public QDialog {
    Q_OBJECT
public:
    explicit DiagramAppearanceDialog(QWidget* parent = nullptr);
    ~DiagramAppearanceDialog() override;

    // The fields a caption may name, in the order the list shows them at first.
    static QStringList CaptionVocabulary();

    // Stored values into the dialog (done when the dialog is shown).
    void Load();
    // The dialog into the stored values and the file.
    void Save();
    // The preview box from the dialog's values.
    void Preview();
    // "Renk Yok" applied; byCheckBox when the user has just clicked it.
    void ColourMode(bool byCheckBox);
    // "Varsayılan ayarları yükle": the defaults into the stored values in memory and the dialog.
    void Defaults();
    // The caption template of the ticked fields in list order.
    QString CheckedTemplate() const;
    // The text the preview box shows.
    static QString SampleCaption(const QString& captionTemplate);
    // The font the font dialog starts with next and its colour (the font dialog's font).
    QFont fontDialogFont() const { return m_fontDialogFont; }
    StoredColor fontDialogColor() const { return m_fontDialogColor; }
    // LabelORNEK's font colour.
    StoredColor sampleTextColor() const;

    FormHeader* titleHeader = nullptr;
    QGroupBox* generalSettingsGroup = nullptr; // "Genel Ayarlar"
    QGroupBox* captionFieldsGroup = nullptr;   // "Alt kuşak ağaç şema ayarı"
    QListWidget* RxCheckListCAPTIONS = nullptr;
    SpeedButton* moveFieldUpButton = nullptr;   // up
    SpeedButton* moveFieldDownButton = nullptr; // down
    QSpinBox* RxSpinSEMA = nullptr;
    QSpinBox* RxSpinALT = nullptr;
    QSpinBox* RxSpinUST = nullptr;
    QSpinBox* RxSpinCIZGI = nullptr;
    LegendShape* ShapeCIZGI = nullptr;
    FlatButton* loadDefaultsButton = nullptr; // defaults
    QGroupBox* pieceSizeGroup = nullptr;      // piece size
    QDoubleSpinBox* RxSpinW = nullptr;
    QDoubleSpinBox* RxSpinH = nullptr;
    QFrame* PanelRENK = nullptr;
    LegendShape* ShapeEBAYAN = nullptr;
    LegendShape* ShapeEBAY = nullptr;
    LegendShape* ShapeCBAYAN = nullptr;
    LegendShape* ShapeCBAY = nullptr;
    QLabel* LabelEBAYAN = nullptr;
    QLabel* LabelEBAY = nullptr;
    QLabel* LabelCBAYAN = nullptr;
    QLabel* LabelCBAY = nullptr;
    QLabel* LabelCIZGI = nullptr;
    QToolButton* ButtonBAYANES = nullptr;
    QToolButton* ButtonBAYES = nullptr;
    QToolButton* ButtonBAYANCOCUK = nullptr;
    QToolButton* ButtonBAYCOCUK = nullptr;
    QToolButton* ButtonCIZGI = nullptr;
    QCheckBox* CheckRENK = nullptr;
    QPushButton* fontButton = nullptr; // "Font"
    QScrollArea* previewScrollArea = nullptr;
    QFrame* PanelDIAGRAM = nullptr;
    LegendShape* ShapeUST = nullptr;
    LegendShape* ShapeORNEK = nullptr;
    QLabel* LabelORNEK = nullptr;
    QCheckBox* CheckDARALT = nullptr;
    FlatButton* saveButton = nullptr;               // save
    FlatButton* closeWithoutSavingButton = nullptr; // close without saving
    QAction* Kapat = nullptr;

public slots:
    void reject() override; // Escape and "Kaydetmeden kapat": the file's values come back

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildGeneral(QWidget* parent);
    void moveSelected(int step);
    void changeColour(QToolButton* button);
    void chooseFont();
    void setLabelColor(QLabel* label, StoredColor c);
    void updateMarginOverride();

    QFont m_fontDialogFont;
    StoredColor m_fontDialogColor = kWhite;
    bool m_loading = false;
    bool m_shownOnce = false;
    bool m_closingByBox = false;
};

// The dialog while it is open (ShowModalForm keeps it here).
extern DiagramAppearanceDialog* DiagramAppearanceInstance;
