/*
 * Sets up the person card list screen: the shared list screen options for this form, then tool
 * buttons in a fixed order for the card, printing, customizing, each relative screen, GEDCOM
 * export, family sharing and closing. The whole-list commands gather their keys through
 * listedKeys, which reads BLKISIKODU from every row and returns the cursor to where it was. An
 * empty or closed list gives an empty key list, so export shows a message instead and sharing is
 * opened without a preset selection.
 */
#include "lists/PersonListScreen.h"

#include "core/Messages.h"
#include "core/SqlText.h"
#include "persons/GedcomTransfer.h"
#include "persons/ShareDialog.h"
#include "reports/PersonListReport.h"
#include "reports/ReportLayout.h"
#include "ui/PrintPreview.h"

#include <QStyle>

namespace {
// Options for this form. Fields not set here keep the defaults of ListScreenOptions.
ListScreenOptions kisiOptions()
{
    ListScreenOptions o;
    o.formName = QStringLiteral("F_KisiF");
    o.caption = QStringLiteral("Kişi Kartı Listesi");
    o.headerText = QStringLiteral("Kişi Kart Listesi");
    o.nameEditName = QStringLiteral("Edit6");
    o.gurupColumn = true;
    o.clearOnShow = true;
    o.printShortcut = true;
    o.menuItemName = QStringLiteral("KisiKartArama1");
    return o;
}
} // namespace

PersonListScreen::PersonListScreen(QWidget* parent) : ListScreen(kisiOptions(), parent)
{
    // The tool bar fills left to right in call order, so the card, print and customize buttons
    // come before the navigation buttons.
    ToolKartAc = addToolButton(QStringLiteral("BtnKartAc"), QStringLiteral("Kişi Kartını Aç"),
                               QStringLiteral("Kişi Kartını Aç (F8)"), style()->standardIcon(QStyle::SP_FileIcon),
                               [this] { OpenCard(); });
    ToolYazdir = addToolButton(QStringLiteral("BtnYazdir"), QStringLiteral("Yazdır"), QStringLiteral("Yazdır (F4)"),
                               style()->standardIcon(QStyle::SP_FileDialogContentsView), [this] { PrintList(); });
    ToolOzellestir =
        addToolButton(QStringLiteral("BtnOzellestir"), QStringLiteral("Özelleştir"), QStringLiteral("Özelleştir"),
                      style()->standardIcon(QStyle::SP_FileDialogDetailedView), [this] { Customize(); });
    addNavigationButtons({PersonScreen::Descendants, PersonScreen::Ancestors, PersonScreen::BySpouse,
                          PersonScreen::Cousins, PersonScreen::SecondDegree});
    // After the screens of the list's person: this one concerns the whole list.
    ToolGedcom = addToolButton(QStringLiteral("BtnGedcom"), QStringLiteral("GEDCOM'a Ver"),
                               QStringLiteral("Listedeki kişileri GEDCOM dosyasına ver"),
                               style()->standardIcon(QStyle::SP_DialogSaveButton), [this] { exportListToGedcom(); });
    ToolAileSitesi = addToolButton(QStringLiteral("BtnAileSitesi"), QStringLiteral("Aile Sitesi"),
                                   QStringLiteral("Listedeki kişileri aile sitesi olarak paylaş"),
                                   style()->standardIcon(QStyle::SP_DriveNetIcon), [this] { shareList(); });
    addCloseButton();
}

void ShowKisiListeReport(Dataset& list, QWidget* parent)
{
    rpt::showPreview(rpt::layoutReport(KisiListeReport(list)), parent);
}

void PersonListScreen::showListReport() { ShowKisiListeReport(QLIST, this); }

QList<qint64> PersonListScreen::listedKeys()
{
    // Every row of the list, not only those fetched so far; the current row comes back.
    QList<qint64> keys;
    if (!QLIST.active() || QLIST.isEmpty())
        return keys;
    // The current row is saved before reading by index, so moveTo can put the cursor back
    // afterwards.
    const int row = QLIST.recNo();
    const int field = QLIST.fieldIndex(QStringLiteral("BLKISIKODU"));
    const int n = QLIST.recordCount();
    for (int i = 0; i < n; ++i)
        keys << QLIST.valueAt(i, field).toLongLong();
    QLIST.moveTo(row);
    return keys;
}

void PersonListScreen::exportListToGedcom()
{
    const QList<qint64> listed = listedKeys();
    if (listed.isEmpty()) {
        ShowInfo(QStringLiteral("Listede kişi yok."));
        return;
    }
    QList<double> keys;
    for (qint64 key : listed)
        keys << double(key);
    // The export takes its keys as doubles, so each key is converted before the call.
    RunGedcomExport(this, keys);
}

void PersonListScreen::shareList()
{
    ShareDialogPreset preset;
    preset.listed = listedKeys();
    if (!preset.listed.isEmpty()) {
        preset.selection = ShareSelection::Keys;
        preset.person = KeyValueText(QLIST.value(QStringLiteral("BLKISIKODU"))).toLongLong();
    }
    RunShareFamily(this, preset);
}
