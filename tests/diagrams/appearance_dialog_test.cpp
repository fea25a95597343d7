// The diagram appearance dialog: loading the stored settings, editing and saving them, the
// no-colour mode, the defaults, closing with and without re-reading the file, the preview box,
// the colour and font dialogs, and its place in the main menu.
#include "diagrams/DiagramAppearanceDialog.h"

#include "ModalDialogs.h"
#include "TestSupport.h"
#include "controls/FormHeader.h"
#include "controls/SpeedButton.h"
#include "controls/FlatButton.h"
#include "core/AppPaths.h"
#include "core/IniFile.h"
#include "data/DataModule.h"
#include "data/LoginState.h"
#include "diagrams/LegendShapes.h"
#include "family/trees/BoxCaption.h"
#include "shell/MainWindow.h"
#include "shell/ErrorHandler.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QSet>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <memory>

namespace {

// Turns a UTF-8 literal into a QString, so expected captions with Turkish letters compare
// correctly.
QString u(const char* s) { return QString::fromUtf8(s); }

// A program folder whose Ayar.Ini holds `body` under [MainWindow].
class OzelAyarlarTest : public ::testing::Test {
protected:
    // Replaces Ayar.Ini in the program folder. The file starts with a [TAnaF] header and a
    // USERNAME line, and body is appended below, so its keys land in the section that fileValue
    // reads as kAyarSection. load() then re-reads the shared settings so a dialog opened next sees
    // the file.
    void writeAyar(const QByteArray& body)
    {
        QFile f(IniDir() + QStringLiteral("Ayar.Ini"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("[TAnaF]\r\nUSERNAME=Yetkili\r\n" + body);
        f.close();
        FSAyar().load();
    }
    // The settings as the file holds them now.
    DiagramSettings fileSettings() const
    {
        IniFile file(IniDir() + QStringLiteral("Ayar.Ini"));
        return ReadDiagramSettings(file).settings;
    }
    QString fileValue(const char* key) const
    {
        IniFile file(IniDir() + QStringLiteral("Ayar.Ini"));
        return file.readString(kAyarSection, QString::fromLatin1(key), QStringLiteral("<none>"));
    }
    // The dialog, shown (which loads the stored values).
    std::unique_ptr<DiagramAppearanceDialog> open()
    {
        auto dialog = std::make_unique<DiagramAppearanceDialog>();
        dialog->show();
        QApplication::processEvents();
        return dialog;
    }

    // Each test gets its own TempHome and its own fake dialog service. The fake hands out the
    // colours and fonts queued in its lists and records every request it receives.
    TempHome home;
    FakeDialogService dialogs;
};

// Item texts in their current list order.
QStringList listItems(const DiagramAppearanceDialog& d)
{
    QStringList out;
    for (int i = 0; i < d.RxCheckListCAPTIONS->count(); ++i)
        out << d.RxCheckListCAPTIONS->item(i)->text();
    return out;
}

// Only the checked items, in list order.
QStringList tickedItems(const DiagramAppearanceDialog& d)
{
    QStringList out;
    for (int i = 0; i < d.RxCheckListCAPTIONS->count(); ++i)
        if (d.RxCheckListCAPTIONS->item(i)->checkState() == Qt::Checked)
            out << d.RxCheckListCAPTIONS->item(i)->text();
    return out;
}

// Exact-text match. Returns null when no item has that name.
QListWidgetItem* item(const DiagramAppearanceDialog& d, const QString& name)
{
    const auto found = d.RxCheckListCAPTIONS->findItems(name, Qt::MatchExactly);
    return found.isEmpty() ? nullptr : found.first();
}

// The label's text colour as a stored colour number, for comparison with values from the ini file.
StoredColor textColor(const QLabel* l) { return FromQColor(l->palette().color(QPalette::WindowText)); }

// The 22 caption fields in the order the list shows them before any settings are loaded.
const QStringList kVocabulary = {
    "AD",      "SOYAD", "ADI_SOYADI", "BABA_AD",   "ANNE_AD", "LAKAP",   "DOG_TAR", "OL_TAR",
    "AILE_AD", "GURUP", "OZEL_KOD1",  "OZEL_KOD2", "KAY_TAR", "DOG_YER", "IL",      "ILCE",
    "TEL1",    "TEL2",  "CEP_TEL1",   "CEP_TEL2",  "TIC_UNV", "IS_TEL",
};

// Settings whose values are easy to trace. The template includes BILINMEYEN, which is not in the
// vocabulary, to check that unknown names are dropped. The four box colours and the line colour
// are 1 to 5, so each shape's source is clear. The font colour 65280 is the green that the colour
// dialog test gets from QColor(0, 255, 0).
const QByteArray kCustomFile = "PANEL_CAPTIONS=[LAKAP]|[AD]|[BILINMEYEN]|[OL_TAR]\r\n"
                               "SEMA_ES_GENISLIK=150\r\nSEMA_CIZGI=5\r\n"
                               "SEMA_PARCA_GENISLIK=21.5\r\nSEMA_PARCA_YUKSEKLIK=29.7\r\n"
                               "EBAYAN=1\r\nEBAY=2\r\nCBAYAN=3\r\nCBAY=4\r\nCIZGIRENGI=5\r\n"
                               "RENKYOK=False\r\nSEMAUST=4\r\nSEMAALT=6\r\nSEMADARALT=True\r\n"
                               "LabelSEMAORNEK.Font.Name=DejaVu Sans\r\nLabelSEMAORNEK.Font.Height=-13\r\n"
                               "LabelSEMAORNEK.Font.Style=[fsItalic]\r\nLabelSEMAORNEK.Font.Color=65280\r\n";

TEST_F(OzelAyarlarTest, ControlsCaptionsRangesAndHints)
{
    DiagramAppearanceDialog d;
    // Every control the dialog must create, found by its object name.
    EXPECT_EQ(d.objectName(), "K_OzelAyarlarF");
    for (const char* name :
         {"ZYFormHeader1", "RxCheckListCAPTIONS", "ZySpeedButton1",   "ZySpeedButton2", "RxSpinSEMA",  "RxSpinALT",
          "RxSpinUST",     "RxSpinCIZGI",         "ShapeCIZGI",       "ZyWinButton7",   "RxSpinW",     "RxSpinH",
          "PanelRENK",     "ShapeEBAYAN",         "ShapeEBAY",        "ShapeCBAYAN",    "ShapeCBAY",   "LabelCIZGI",
          "ButtonBAYANES", "ButtonBAYES",         "ButtonBAYANCOCUK", "ButtonBAYCOCUK", "ButtonCIZGI", "CheckRENK",
          "Button1",       "PanelDIAGRAM",        "ShapeUST",         "ShapeORNEK",     "LabelORNEK",  "CheckDARALT",
          "ZyWinButton5",  "ZyWinButton6"}) {
        SCOPED_TRACE(name);
        EXPECT_NE(d.findChild<QWidget*>(QString::fromLatin1(name)), nullptr);
    }
    EXPECT_EQ(d.titleHeader->Title(), u("Kullanıcıya Özel Tanımlar"));
    EXPECT_EQ(d.titleHeader->TitleFontColor(), QColor(Qt::red));
    EXPECT_EQ(d.moveFieldUpButton->toolTip(), u("Yukarı taşı"));
    EXPECT_EQ(d.moveFieldDownButton->toolTip(), u("Aşağı Taşı"));
    for (QToolButton* b : {d.ButtonBAYANES, d.ButtonBAYES, d.ButtonBAYANCOCUK, d.ButtonBAYCOCUK, d.ButtonCIZGI})
        EXPECT_EQ(b->toolTip(), u("Renk Değiştir"));
    EXPECT_EQ(d.LabelEBAYAN->text(), u("Bayan Eş"));
    EXPECT_EQ(d.LabelEBAY->text(), u("Bay Eş"));
    EXPECT_EQ(d.LabelCBAYAN->text(), u("Bayan Çocuk"));
    EXPECT_EQ(d.LabelCBAY->text(), u("Bay Çocuk"));
    EXPECT_EQ(d.LabelCIZGI->text(), u("Çizgi Rengi"));
    EXPECT_EQ(d.CheckRENK->text(), u("Renk Yok"));
    EXPECT_EQ(d.fontButton->text(), u("Font"));
    EXPECT_EQ(d.CheckDARALT->text(), u("Alt kuşak olan kişilerde şema daraltma işareti göster"));
    EXPECT_EQ(d.loadDefaultsButton->Caption(), u("Varsayılan ayarları yükle"));
    EXPECT_EQ(d.saveButton->Caption(), u("Değişiklikleri Kaydet"));
    EXPECT_EQ(d.closeWithoutSavingButton->Caption(), u("Kaydetmeden kapat"));
    EXPECT_EQ(d.Kapat->shortcut(), QKeySequence(Qt::Key_Escape));
    EXPECT_EQ(d.generalSettingsGroup->title(), u("Genel Ayarlar"));
    EXPECT_EQ(d.captionFieldsGroup->title(), u("Alt kuşak ağaç şema ayarı"));
    EXPECT_EQ(d.pieceSizeGroup->title(), u("Kaydederken parça şema boyutu (cm)"));
    EXPECT_EQ(d.PanelRENK->palette().color(QPalette::Window), QColor(Qt::white));

    EXPECT_EQ(d.RxSpinSEMA->minimum(), 30);
    EXPECT_EQ(d.RxSpinSEMA->maximum(), 250);
    for (QSpinBox* s : {d.RxSpinALT, d.RxSpinUST}) {
        EXPECT_EQ(s->minimum(), 0);
        EXPECT_EQ(s->maximum(), 250);
    }
    EXPECT_EQ(d.RxSpinCIZGI->minimum(), 3);
    EXPECT_EQ(d.RxSpinCIZGI->maximum(), 10);
    EXPECT_EQ(d.RxSpinCIZGI->singleStep(), 2);
    for (QDoubleSpinBox* s : {d.RxSpinW, d.RxSpinH}) {
        EXPECT_EQ(s->minimum(), 1);
        EXPECT_EQ(s->maximum(), 1000);
    }
    // Spin edits keep their values within their ranges.
    d.RxSpinSEMA->setValue(10);
    EXPECT_EQ(d.RxSpinSEMA->value(), 30);
    d.RxSpinSEMA->setValue(400);
    EXPECT_EQ(d.RxSpinSEMA->value(), 250);
    d.RxSpinCIZGI->setValue(3);
    d.RxSpinCIZGI->stepUp();
    EXPECT_EQ(d.RxSpinCIZGI->value(), 5);

    // Before it is shown: the whole vocabulary in its order, nothing ticked, the diagram font.
    EXPECT_EQ(listItems(d), kVocabulary);
    EXPECT_EQ(DiagramAppearanceDialog::CaptionVocabulary(), kVocabulary);
    EXPECT_TRUE(tickedItems(d).isEmpty());
    EXPECT_EQ(d.LabelORNEK->font().pointSize(), 8);
    EXPECT_TRUE(d.LabelORNEK->font().bold());
    EXPECT_EQ(textColor(d.LabelORNEK), kWhite);
    EXPECT_TRUE(d.LabelORNEK->wordWrap());
    EXPECT_TRUE(d.LabelORNEK->alignment() & Qt::AlignHCenter);
}

TEST_F(OzelAyarlarTest, ShowingLoadsTheStoredValues)
{
    writeAyar(kCustomFile);
    auto d = open();
    // Ticked fields at the top in template order, unknown names ignored, the rest in their order.
    QStringList expected = {"LAKAP", "AD", "OL_TAR"};
    for (const QString& n : kVocabulary)
        if (!expected.contains(n))
            expected << n;
    EXPECT_EQ(listItems(*d), expected);
    EXPECT_EQ(tickedItems(*d), (QStringList{"LAKAP", "AD", "OL_TAR"}));
    EXPECT_EQ(d->CheckedTemplate(), "[LAKAP]|[AD]|[OL_TAR]");
    EXPECT_EQ(d->RxSpinSEMA->value(), 150);
    EXPECT_EQ(d->RxSpinCIZGI->value(), 5);
    EXPECT_DOUBLE_EQ(d->RxSpinW->value(), 21.5);
    EXPECT_DOUBLE_EQ(d->RxSpinH->value(), 29.7);
    EXPECT_EQ(d->ShapeEBAYAN->brushStored(), 1u);
    EXPECT_EQ(d->ShapeEBAY->brushStored(), 2u);
    EXPECT_EQ(d->ShapeCBAYAN->brushStored(), 3u);
    EXPECT_EQ(d->ShapeCBAY->brushStored(), 4u);
    EXPECT_EQ(d->ShapeCIZGI->brushStored(), 5u);
    // The line colour's label shows its text in the line colour 5.
    EXPECT_EQ(textColor(d->LabelCIZGI), 5u);
    EXPECT_FALSE(d->CheckRENK->isChecked());
    EXPECT_EQ(d->RxSpinUST->value(), 4);
    EXPECT_EQ(d->RxSpinALT->value(), 6);
    EXPECT_TRUE(d->CheckDARALT->isChecked());
    // The preview box takes the male child's colour and the font's colour.
    EXPECT_EQ(d->ShapeORNEK->brushStored(), 4u);
    EXPECT_EQ(d->ShapeUST->brushStored(), 4u);
    for (QLabel* l : {d->LabelORNEK, d->LabelEBAYAN, d->LabelEBAY, d->LabelCBAYAN, d->LabelCBAY})
        EXPECT_EQ(textColor(l), 65280u) << l->objectName().toStdString();
    EXPECT_EQ(d->fontDialogColor(), 65280u);
    EXPECT_EQ(d->fontDialogFont().family(), "DejaVu Sans");
    EXPECT_EQ(d->LabelORNEK->font().family(), "DejaVu Sans");
    EXPECT_TRUE(d->LabelORNEK->font().italic());
    for (QToolButton* b : {d->ButtonBAYANES, d->ButtonBAYES, d->ButtonBAYANCOCUK, d->ButtonBAYCOCUK, d->ButtonCIZGI})
        EXPECT_TRUE(b->isVisible());
}

TEST_F(OzelAyarlarTest, SpinEditsKeepStoredValuesInRange)
{
    // Each stored value lies outside its spin box's range.
    writeAyar("SEMA_CIZGI=2\r\nSEMA_ES_GENISLIK=500\r\nSEMAUST=300\r\nSEMA_PARCA_GENISLIK=5000\r\n");
    auto d = open();
    EXPECT_EQ(d->RxSpinCIZGI->value(), 3);
    EXPECT_EQ(d->RxSpinSEMA->value(), 250);
    EXPECT_EQ(d->RxSpinUST->value(), 250);
    EXPECT_DOUBLE_EQ(d->RxSpinW->value(), 28); // unreadable in the file: the initial value
    // Saving writes the clamped values, so the correction is kept in the file.
    d->Save();
    EXPECT_EQ(fileValue("SEMA_CIZGI"), "3");
    EXPECT_EQ(fileValue("SEMA_ES_GENISLIK"), "250");
}

TEST_F(OzelAyarlarTest, TickingAndMovingFieldsChangesTheSavedTemplate)
{
    auto d = open(); // no file: the default template
    EXPECT_EQ(d->CheckedTemplate(), kDefaultCaptionTemplate);

    // "Yukarı taşı" moves LAKAP above ADI_SOYADI; it stays selected.
    d->RxCheckListCAPTIONS->setCurrentItem(item(*d, "LAKAP"));
    d->moveFieldUpButton->click();
    EXPECT_EQ(d->RxCheckListCAPTIONS->item(0)->text(), "LAKAP");
    EXPECT_EQ(d->RxCheckListCAPTIONS->currentItem()->text(), "LAKAP");
    EXPECT_TRUE(d->RxCheckListCAPTIONS->currentItem()->isSelected());
    EXPECT_EQ(d->LabelORNEK->text().split('\n').first(), "(Kara)");
    // Not past the first.
    d->moveFieldUpButton->click();
    EXPECT_EQ(d->RxCheckListCAPTIONS->item(0)->text(), "LAKAP");

    // "Aşağı Taşı" not past the last.
    d->RxCheckListCAPTIONS->setCurrentRow(d->RxCheckListCAPTIONS->count() - 1);
    const QStringList before = listItems(*d);
    d->moveFieldDownButton->click();
    EXPECT_EQ(listItems(*d), before);
    // Down one place.
    d->RxCheckListCAPTIONS->setCurrentItem(item(*d, "DOG_TAR"));
    d->moveFieldDownButton->click();
    EXPECT_EQ(listItems(*d).indexOf("DOG_TAR"), listItems(*d).indexOf("OL_TAR") + 1);
    d->moveFieldUpButton->click();
    // Nothing selected: nothing moves.
    d->RxCheckListCAPTIONS->clearSelection();
    d->RxCheckListCAPTIONS->setCurrentRow(-1);
    const QStringList still = listItems(*d);
    d->moveFieldUpButton->click();
    d->moveFieldDownButton->click();
    EXPECT_EQ(listItems(*d), still);

    // Tick IL, untick ANNE_AD.
    item(*d, "IL")->setCheckState(Qt::Checked);
    item(*d, "ANNE_AD")->setCheckState(Qt::Unchecked);
    EXPECT_TRUE(d->LabelORNEK->text().contains("[IL]"));
    EXPECT_FALSE(d->LabelORNEK->text().contains(u("Ayşe")));

    d->saveButton->click();
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(d->result(), QDialog::Accepted);
    // The saved template lists the ticked fields in their list order. The same text goes to the
    // file and to the current settings in memory.
    const QString saved = "[LAKAP]|[ADI_SOYADI]|[BABA_AD]|[DOG_TAR]|[OL_TAR]|[IL]";
    EXPECT_EQ(fileValue("PANEL_CAPTIONS"), saved);
    EXPECT_EQ(CurrentDiagramSettings().panelCaptions, saved);

    // Every box now begins with the nickname.
    struct Row : CaptionRow {
        bool hasField(const QString& n) const override { return n == "LAKAP" || n == "ADI_SOYADI"; }
        QVariant value(const QString& n) const override { return n == "LAKAP" ? u("Kara") : u("Ali Veli"); }
    };
    EXPECT_EQ(BuildBoxCaption(saved, Row()), u("(Kara)\r\nAli Veli\r\n"));
}

TEST_F(OzelAyarlarTest, UntickingEveryFieldStoresAnEmptyTemplate)
{
    auto d = open();
    // Margins 3 and 4 add up to 7, the box height left once every field is unticked.
    d->RxSpinUST->setValue(3);
    d->RxSpinALT->setValue(4);
    for (int i = 0; i < d->RxCheckListCAPTIONS->count(); ++i)
        d->RxCheckListCAPTIONS->item(i)->setCheckState(Qt::Unchecked);
    EXPECT_EQ(d->LabelORNEK->text(), QString());
    EXPECT_EQ(d->PanelDIAGRAM->height(), 7); // only the margins
    d->saveButton->click();
    EXPECT_EQ(fileValue("PANEL_CAPTIONS"), QString());
    // With an empty template and margins of 7, the stored box height is the margins alone.
    EXPECT_EQ(CaptionBoxHeight(8, CurrentDiagramSettings().panelCaptions, 7), 7);
}

TEST_F(OzelAyarlarTest, NoColourSavesWhiteBoxesAndBlackLineAndText)
{
    writeAyar(kCustomFile);
    auto d = open();
    // Turning on no-colour paints the boxes, the preview and the top strip white. The line shape
    // and every label text turn black, and the colour buttons are hidden.
    d->CheckRENK->click();
    EXPECT_TRUE(d->CheckRENK->isChecked());
    for (LegendShape* s : {d->ShapeEBAYAN, d->ShapeEBAY, d->ShapeCBAYAN, d->ShapeCBAY, d->ShapeORNEK, d->ShapeUST})
        EXPECT_EQ(s->brushStored(), kWhite) << s->objectName().toStdString();
    EXPECT_EQ(d->ShapeCIZGI->brushStored(), kBlack);
    for (QLabel* l : {d->LabelCIZGI, d->LabelORNEK, d->LabelEBAYAN, d->LabelEBAY, d->LabelCBAYAN, d->LabelCBAY})
        EXPECT_EQ(textColor(l), kBlack) << l->objectName().toStdString();
    for (QToolButton* b : {d->ButtonBAYANES, d->ButtonBAYES, d->ButtonBAYANCOCUK, d->ButtonBAYCOCUK, d->ButtonCIZGI})
        EXPECT_FALSE(b->isVisible());

    d->saveButton->click();
    // The saved file holds white for the four box colours and 0 for the line and font colours. The
    // font face and style are kept.
    for (const char* key : {"EBAYAN", "EBAY", "CBAYAN", "CBAY"})
        EXPECT_EQ(fileValue(key), "16777215") << key;
    EXPECT_EQ(fileValue("CIZGIRENGI"), "0");
    EXPECT_EQ(fileValue("LabelSEMAORNEK.Font.Color"), "0");
    EXPECT_EQ(fileValue("RENKYOK"), "True");
    // The face, size and style of the text stay.
    EXPECT_EQ(fileValue("LabelSEMAORNEK.Font.Name"), "DejaVu Sans");
    EXPECT_EQ(fileValue("LabelSEMAORNEK.Font.Style"), "[fsItalic]");

    // Opened again: still no colour, the buttons hidden.
    auto again = open();
    EXPECT_TRUE(again->CheckRENK->isChecked());
    EXPECT_FALSE(again->ButtonCIZGI->isVisible());
}

TEST_F(OzelAyarlarTest, UntickingNoColourRestoresTheDefaultColoursNotTheChosenOnes)
{
    writeAyar(kCustomFile);
    auto d = open();
    // The fake returns this colour for the next colour request.
    dialogs.colors.push_back(QColor(10, 20, 30));
    d->ButtonBAYES->click();
    EXPECT_EQ(d->ShapeEBAY->brushStored(), FromQColor(QColor(10, 20, 30)));

    // Switching no-colour on and off restores the default colours: 13405002 for CBAY and 16711680
    // for the line, as loadDefaults also sets. It restores neither the file's 1 to 5 nor the
    // colour just chosen. The texts go back to the file's font colour 65280.
    d->CheckRENK->click();
    d->CheckRENK->click();
    EXPECT_FALSE(d->CheckRENK->isChecked());
    EXPECT_EQ(d->ShapeEBAYAN->brushStored(), 215u);
    EXPECT_EQ(d->ShapeEBAY->brushStored(), 9132327u);
    EXPECT_EQ(d->ShapeCBAYAN->brushStored(), 8421631u);
    EXPECT_EQ(d->ShapeCBAY->brushStored(), 13405002u);
    EXPECT_EQ(d->ShapeCIZGI->brushStored(), 16711680u);
    EXPECT_EQ(textColor(d->LabelCIZGI), 16711680u);
    EXPECT_EQ(d->ShapeORNEK->brushStored(), 13405002u);
    EXPECT_EQ(d->ShapeUST->brushStored(), 13405002u);
    // The texts take the font dialog's colour again.
    for (QLabel* l : {d->LabelORNEK, d->LabelEBAYAN, d->LabelEBAY, d->LabelCBAYAN, d->LabelCBAY})
        EXPECT_EQ(textColor(l), 65280u) << l->objectName().toStdString();
    for (QToolButton* b : {d->ButtonBAYANES, d->ButtonBAYES, d->ButtonBAYANCOCUK, d->ButtonBAYCOCUK, d->ButtonCIZGI})
        EXPECT_TRUE(b->isVisible());
}

TEST_F(OzelAyarlarTest, DefaultsThenCloseWithoutSavingBringBackTheFile)
{
    writeAyar(kCustomFile);
    // Runs once per way of closing without saving: the button and the Escape key.
    for (const bool byEscape : {false, true}) {
        SCOPED_TRACE(byEscape ? "Esc" : "Kaydetmeden kapat");
        auto d = open();
        // Loading defaults changes the dialog and the in-memory settings (SEMA_CIZGI becomes 2)
        // but not the file (it still holds 5).
        d->loadDefaultsButton->click();
        EXPECT_EQ(d->CheckedTemplate(), kDefaultCaptionTemplate);
        EXPECT_EQ(d->RxSpinSEMA->value(), 120);
        EXPECT_EQ(d->RxSpinCIZGI->value(), 3); // the default 2 lies below the range
        EXPECT_EQ(d->RxSpinUST->value(), 0);
        EXPECT_FALSE(d->CheckDARALT->isChecked());
        EXPECT_EQ(d->ShapeCBAY->brushStored(), 13405002u);
        EXPECT_EQ(d->ShapeCIZGI->brushStored(), 16711680u);
        EXPECT_EQ(d->fontDialogFont().family(), "Verdana");
        EXPECT_EQ(d->fontDialogFont().pointSize(), 8);
        EXPECT_TRUE(d->fontDialogFont().bold());
        EXPECT_EQ(textColor(d->LabelORNEK), kWhite);
        // In memory only.
        EXPECT_EQ(FSAyar().readString(kAyarSection, "SEMA_CIZGI"), "2");
        EXPECT_EQ(fileValue("SEMA_CIZGI"), "5");

        if (byEscape)
            QTest::keyClick(d.get(), Qt::Key_Escape);
        else
            d->closeWithoutSavingButton->click();
        EXPECT_FALSE(d->isVisible());
        EXPECT_EQ(d->result(), QDialog::Rejected);
        // Closing this way re-reads the file into memory. The template comes back as the file
        // holds it, BILINMEYEN included, because it is read from the file and not from the
        // dialog's list.
        const DiagramSettings now = CurrentDiagramSettings();
        EXPECT_EQ(now, fileSettings());
        EXPECT_EQ(now.lineWidth, 5);
        EXPECT_EQ(now.boxWidth, 150);
        EXPECT_EQ(now.panelCaptions, "[LAKAP]|[AD]|[BILINMEYEN]|[OL_TAR]");
    }
}

TEST_F(OzelAyarlarTest, TheCloseBoxNeitherSavesNorRereads)
{
    writeAyar(kCustomFile);
    auto d = open();
    d->loadDefaultsButton->click();
    // Closing with the window's close box neither saves nor re-reads. The defaults stay in memory:
    // line width 2 and box width 120.
    d->close();
    EXPECT_FALSE(d->isVisible());
    // The defaults stay in memory; the file keeps its values.
    EXPECT_EQ(CurrentDiagramSettings().lineWidth, 2);
    EXPECT_EQ(CurrentDiagramSettings().boxWidth, 120);
    EXPECT_EQ(fileValue("SEMA_CIZGI"), "5");
    EXPECT_EQ(fileValue("SEMA_ES_GENISLIK"), "150");
}

TEST_F(OzelAyarlarTest, DefaultsSavedKeepTheFontFaceAndStoreLineWidthThree)
{
    writeAyar(kCustomFile);
    auto d = open();
    // Saving after loading defaults stores line width 3, because the default 2 was clamped up to
    // the spin box minimum. The colours and template come from the defaults. The face and italic
    // style stay as in the file, and bold is off even though the default font in the dialog is
    // bold Verdana.
    d->loadDefaultsButton->click();
    d->saveButton->click();
    const DiagramSettings s = fileSettings();
    EXPECT_EQ(s.lineWidth, 3);
    EXPECT_EQ(s.panelCaptions, kDefaultCaptionTemplate);
    EXPECT_EQ(s.boxWidth, 120);
    EXPECT_EQ(s.spouseMan, 9132327u);
    EXPECT_FALSE(s.collapseMark);
    EXPECT_EQ(s.font.color, kWhite);
    EXPECT_EQ(s.font.family, "DejaVu Sans"); // not Verdana
    EXPECT_TRUE(s.font.italic);
    EXPECT_FALSE(s.font.bold);
}

TEST_F(OzelAyarlarTest, PreviewFollowsTheBoxHeightWithTheDialogsMargins)
{
    // Stored margins 1 and 1.
    writeAyar("SEMAUST=1\r\nSEMAALT=1\r\n");
    auto d = open();
    // While the dialog exists, the margin override equals top plus bottom: 1 + 1 = 2. After the
    // spins are set to 5 and 7 it is 12, so the preview height is 86 + 12 = 98. 86 is the height
    // of the six-line default caption with no margins.
    EXPECT_EQ(CaptionMarginOverride(), std::optional<int>(2));
    d->RxSpinUST->setValue(5);
    d->RxSpinALT->setValue(7);
    EXPECT_EQ(CaptionMarginOverride(), std::optional<int>(12));
    EXPECT_EQ(d->PanelDIAGRAM->height(), 86 + 12);
    EXPECT_EQ(d->PanelDIAGRAM->height(), CaptionBoxHeight(8, kDefaultCaptionTemplate));
    // The top strip's height follows the top margin. The preview's width follows the box width
    // spin, and the line shape's height follows the line spin.
    EXPECT_EQ(d->ShapeUST->height(), 5);
    EXPECT_EQ(d->PanelDIAGRAM->width(), 120);
    EXPECT_EQ(d->LabelORNEK->text().split('\n'), (QStringList{u("Ahmet Yılmaz"), u("(Kara)"), u("Mehmet"), u("Ayşe"),
                                                              u("D.01.01.1939"), u("Ö.10.10.1998")}));
    // Top 10 plus bottom 7 gives 17, so the height is 86 + 17 = 103.
    d->RxSpinUST->setValue(10);
    EXPECT_EQ(d->PanelDIAGRAM->height(), 86 + 17);
    EXPECT_EQ(d->ShapeUST->height(), 10);
    d->RxSpinSEMA->setValue(200);
    EXPECT_EQ(d->PanelDIAGRAM->width(), 200);
    d->RxSpinCIZGI->setValue(7);
    EXPECT_EQ(d->ShapeCIZGI->height(), 7);
    // AD is added after the ticked fields, so the preview gains a seventh line, "Ahmet", at the
    // end.
    item(*d, "AD")->setCheckState(Qt::Checked);
    EXPECT_EQ(d->PanelDIAGRAM->height(), CaptionBoxHeight(8, kDefaultCaptionTemplate + "|[AD]", 17));
    EXPECT_EQ(d->LabelORNEK->text().split('\n').last(), u("Ahmet"));

    // Sample values are joined with CRLF and have no trailing break. A field without a sample
    // value, such as GURUP, shows as its bracketed name.
    EXPECT_EQ(DiagramAppearanceDialog::SampleCaption("[AD]|[SOYAD]|[GURUP]"), u("Ahmet\r\nYılmaz\r\n[GURUP]"));
    // Destroying the dialog clears the override, so the box height uses the stored margins again:
    // 86 + 2 = 88.
    d.reset();
    EXPECT_FALSE(CaptionMarginOverride().has_value());
    EXPECT_EQ(CaptionBoxHeight(8, kDefaultCaptionTemplate), 88); // the stored margins again
}

TEST_F(OzelAyarlarTest, ColourDialogs)
{
    writeAyar(kCustomFile);
    auto d = open();
    // The fake's first queued colour is red, stored as 255. The request starts with CBAY's current
    // 4, and the new colour reaches the CBAY shape, the preview and the top strip.
    dialogs.colors.push_back(Qt::red);
    d->ButtonBAYCOCUK->click();
    ASSERT_EQ(dialogs.colorRequests.size(), 1u);
    EXPECT_EQ(FromQColor(dialogs.colorRequests[0]), 4u); // started with the sample's colour
    EXPECT_EQ(d->ShapeCBAY->brushStored(), 255u);
    EXPECT_EQ(d->ShapeORNEK->brushStored(), 255u);
    EXPECT_EQ(d->ShapeUST->brushStored(), 255u);

    dialogs.colors.push_back(QColor(0, 255, 0));
    // The line colour also sets the line label's text colour: 65280 for QColor(0, 255, 0).
    d->ButtonCIZGI->click();
    EXPECT_EQ(d->ShapeCIZGI->brushStored(), 65280u);
    EXPECT_EQ(textColor(d->LabelCIZGI), 65280u);

    dialogs.colors.push_back(QColor(0, 0, 255));
    d->ButtonBAYANES->click();
    EXPECT_EQ(d->ShapeEBAYAN->brushStored(), 16711680u);
    dialogs.colors.push_back(QColor(1, 2, 3));
    d->ButtonBAYES->click();
    EXPECT_EQ(d->ShapeEBAY->brushStored(), FromQColor(QColor(1, 2, 3)));
    dialogs.colors.push_back(QColor(4, 5, 6));
    d->ButtonBAYANCOCUK->click();
    EXPECT_EQ(d->ShapeCBAYAN->brushStored(), FromQColor(QColor(4, 5, 6)));

    // Cancelled: nothing changes.
    d->ButtonBAYANES->click();
    EXPECT_EQ(d->ShapeEBAYAN->brushStored(), 16711680u);
    EXPECT_EQ(dialogs.colorRequests.size(), 6u);

    d->saveButton->click();
    EXPECT_EQ(fileValue("CBAY"), "255");
    EXPECT_EQ(fileValue("CIZGIRENGI"), "65280");
    EXPECT_EQ(fileValue("EBAYAN"), "16711680");
    EXPECT_EQ(fileValue("EBAY"), QString::number(FromQColor(QColor(1, 2, 3))));
}

TEST_F(OzelAyarlarTest, FontDialog)
{
    auto d = open();
    // Cancelled: started with the sample text's font, nothing changes.
    d->fontButton->click();
    ASSERT_EQ(dialogs.fontRequests.size(), 1u);
    EXPECT_EQ(dialogs.fontRequests[0].pointSize(), 8);
    EXPECT_TRUE(dialogs.fontRequests[0].bold());
    EXPECT_EQ(FromQColor(dialogs.fontColorRequests[0]), kWhite);
    EXPECT_EQ(d->PanelDIAGRAM->height(), 86);

    QFont chosen(QStringLiteral("DejaVu Serif"), 12);
    chosen.setBold(false);
    chosen.setUnderline(true);
    // The fake accepts the dialog and returns the chosen font and a yellow colour, stored as
    // 65535.
    dialogs.fonts.push_back(true);
    dialogs.fontChoices.push_back(chosen);
    dialogs.fontColors.push_back(QColor(255, 255, 0));
    d->fontButton->click();
    EXPECT_EQ(d->LabelORNEK->font().family(), "DejaVu Serif");
    EXPECT_EQ(d->LabelORNEK->font().pointSize(), 12);
    EXPECT_EQ(d->PanelDIAGRAM->height(), 130); // 6 × 12 × 1.8 = 129.6
    for (QLabel* l : {d->LabelORNEK, d->LabelEBAYAN, d->LabelEBAY, d->LabelCBAYAN, d->LabelCBAY})
        EXPECT_EQ(textColor(l), 65535u) << l->objectName().toStdString();

    // Saving stores the new face and the style [fsUnderline], which replaces bold because bold was
    // switched off in the chosen font.
    d->saveButton->click();
    EXPECT_EQ(fileValue("LabelSEMAORNEK.Font.Name"), "DejaVu Serif");
    EXPECT_EQ(fileValue("LabelSEMAORNEK.Font.Height"), "-16");
    EXPECT_EQ(fileValue("LabelSEMAORNEK.Font.Style"), "[fsUnderline]");
    EXPECT_EQ(fileValue("LabelSEMAORNEK.Font.Color"), "65535");
    // The next dialog starts with the saved font.
    auto again = open();
    EXPECT_EQ(again->LabelORNEK->font().family(), "DejaVu Serif");
    EXPECT_EQ(again->LabelORNEK->font().pointSize(), 12);
    EXPECT_EQ(textColor(again->LabelORNEK), 65535u);
}

TEST_F(OzelAyarlarTest, TheDialogDrawsSomething)
{
    writeAyar(kCustomFile);
    auto d = open();
    QTemporaryDir dir;
    const QString file = dir.path() + QStringLiteral("/ozel_ayarlar.png");
    // The dialog is grabbed to a file and read back to check it drew something real. It must be
    // larger than 300 × 300 and show more than 10 distinct colours among every third pixel.
    ASSERT_TRUE(d->grab().save(file));
    QImage image(file);
    ASSERT_FALSE(image.isNull());
    EXPECT_GT(image.width(), 300);
    EXPECT_GT(image.height(), 300);
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); y += 3)
        for (int x = 0; x < image.width(); x += 3)
            colours.insert(image.pixel(x, y));
    EXPECT_GT(colours.size(), 10);
    // The preview box shows the male child's colour.
    const QImage preview = d->PanelDIAGRAM->grab().toImage();
    // At y = 2 the pixel lies in the top strip, which is 4 pixels high for SEMAUST=4 and painted
    // in CBAY's colour 4.
    EXPECT_EQ(FromQColor(preview.pixelColor(preview.width() / 2, 2)), 4u);
}

TEST(LegendShapesTest, ShapesTakeTheirColourByName)
{
    DiagramSettings s;
    s.spouseWoman = 1;
    s.spouseMan = 2;
    s.childWoman = 3;
    s.childMan = 4;
    QWidget holder;
    QList<LegendShape*> shapes;
    // Each shape's kind comes from its name. Shape1EBAYAN2 still counts as EBAYAN. ShapeEBAYAN
    // gets the EBAYAN colour 1, not the EBAY colour, even though its name also contains EBAY.
    // ShapeCIZGI matches no kind and keeps 99.
    for (const char* name : {"ShapeEBAYAN", "ShapeEBAY", "ShapeCBAYAN", "ShapeCBAY", "Shape1EBAYAN2", "ShapeCIZGI"}) {
        auto* shape = new LegendShape(QString::fromLatin1(name), &holder);
        shape->setBrushStored(99);
        shapes << shape;
    }
    PaintLegendShapes(shapes, s);
    EXPECT_EQ(shapes[0]->brushStored(), 1u);
    EXPECT_EQ(shapes[1]->brushStored(), 2u);
    EXPECT_EQ(shapes[2]->brushStored(), 3u);
    EXPECT_EQ(shapes[3]->brushStored(), 4u);
    EXPECT_EQ(shapes[4]->brushStored(), 1u);
    EXPECT_EQ(shapes[5]->brushStored(), 99u); // no kind in its name

    // With the stored settings.
    TempHome home;
    FSAyar().writeString(kAyarSection, "EBAY", "255");
    // Without settings given, the stored ones are used: EBAY is 255 from the file and EBAYAN keeps
    // its default 215.
    PaintLegendShapes(shapes);
    EXPECT_EQ(shapes[1]->brushStored(), 255u);
    EXPECT_EQ(shapes[0]->brushStored(), 215u);

    // Drawn as a filled rectangle with a black border.
    shapes[1]->resize(30, 20);
    // 255 draws as pure red in the middle, and the corner pixel belongs to the black border.
    const QImage img = shapes[1]->grab().toImage();
    EXPECT_EQ(img.pixelColor(15, 10), QColor(255, 0, 0));
    EXPECT_EQ(img.pixelColor(0, 0), QColor(0, 0, 0));
}

TEST(LegendShapesTest, ColourAndFontConversions)
{
    // The stored number's low byte is red and its third byte is blue: 255 is red and 16711680 is
    // blue.
    EXPECT_EQ(ToQColor(255), QColor(255, 0, 0));
    EXPECT_EQ(ToQColor(16711680), QColor(0, 0, 255));
    EXPECT_EQ(ToQColor(9132327), QColor(39, 89, 139));
    EXPECT_EQ(FromQColor(QColor(74, 139, 204)), 13405002u);
    DiagramFont f;
    const QFont q = DiagramFontToQFont(f);
    EXPECT_EQ(q.pointSize(), 8);
    EXPECT_TRUE(q.bold());
    // The default font converts to 8 point bold, and converting it back with white gives the
    // default again.
    EXPECT_EQ(QFontToDiagramFont(q, kWhite), f);
}

// The main menu's "Kullanıcıya Özel Ayarlar" runs the dialog modally and frees it afterwards.
TEST(OzelAyarlarMenuTest, TheMenuItemOpensTheDialog)
{
    TempHome home;
    FakeDialogService dialogs;
    // Resets the shared login state before the main window is built.
    Login() = LoginState();
    {
        DataModule dm;
        MainWindow w;
        QAction* action = w.menuItem("KullancyazelAyarlar1");
        ASSERT_NE(action, nullptr);
        bool seen = false;
        bool modal = false;
        // Runs when the dialog appears. It records whether the dialog is modal, checks that it is
        // the global instance, then rejects it so the modal run returns.
        testenv::whenShows("K_OzelAyarlarF", [&](QWidget* top) {
            seen = true;
            modal = top->isModal();
            EXPECT_EQ(top, DiagramAppearanceInstance);
            static_cast<QDialog*>(top)->reject();
        });
        action->trigger();
        EXPECT_TRUE(seen);
        EXPECT_TRUE(modal);
        // After the run the dialog has been freed and the global instance pointer is null.
        EXPECT_EQ(DiagramAppearanceInstance, nullptr);
    }
    // Leaves the login state and the error handler reset for the tests that follow.
    Login() = LoginState();
    ErrorHandler::install(nullptr);
}

} // namespace
