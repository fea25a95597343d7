#include "lists/PersonListScreen.h"

#include "core/Messages.h"
#include "persons/GedcomTransfer.h"
#include "reports/PersonListReport.h"
#include "reports/ReportLayout.h"
#include "ui/PrintPreview.h"

#include <QStyle>

namespace {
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
    addCloseButton();
}

void ShowKisiListeReport(Dataset& list, QWidget* parent)
{
    rpt::showPreview(rpt::layoutReport(KisiListeReport(list)), parent);
}

void PersonListScreen::showListReport() { ShowKisiListeReport(QLIST, this); }

void PersonListScreen::exportListToGedcom()
{
    if (!QLIST.active() || QLIST.isEmpty()) {
        ShowInfo(QStringLiteral("Listede kişi yok."));
        return;
    }
    // Every row of the list, not only those fetched so far; the current row comes back.
    const int row = QLIST.recNo();
    QList<double> keys;
    const int field = QLIST.fieldIndex(QStringLiteral("BLKISIKODU"));
    const int n = QLIST.recordCount();
    for (int i = 0; i < n; ++i)
        keys << QLIST.valueAt(i, field).toDouble();
    QLIST.moveTo(row);
    RunGedcomExport(this, keys);
}
