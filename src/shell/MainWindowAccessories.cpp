// The main window's accessories: notes, the tools menu, the calculator and the version check.
#include "shell/MainWindow.h"

#include "accessories/VersionCheck.h"
#include "accessories/ToolsMenu.h"
#include "accessories/Calculator.h"
#include "accessories/Notes.h"
#include "controls/MenuPanel.h"
#include "core/AppPaths.h"
#include "core/ProgramIdentity.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QStatusBar>

namespace {

// The fixed entries: two companion programs of the maker and the calculator.
std::vector<ToolEntry> fixedTools()
{
    // The two companion programs are expected in the ZY_ARAC folder under the program directory;
    // the calculator entry has an empty file name because its click opens the Calculator object
    // instead of a file.
    const QString folder = ProgramDir() + QStringLiteral("ZY_ARAC/");
    return {
        {QStringLiteral("MERVATON Ajanda"), QStringLiteral("Ajanda"), 9, QStringLiteral("F10"),
         folder + QStringLiteral("ZyAjanda")},
        {QStringLiteral("MERVATON Telefon Rehberi"), QStringLiteral("Rehber"), 10, QStringLiteral("F11"),
         folder + QStringLiteral("ZyRehber")},
        {QStringLiteral("Hesap Makinesi"), QStringLiteral("Hesap Mk."), 11, QStringLiteral("F12"), QString()},
    };
}

} // namespace

// Creates the calculator, the tools menu and the notes as children of the window. It reads
// menuGroup("MenuAraclar"), menuItem("NotlarGster1"), largeIcons, sessionStatusLabel,
// groupMenuPanel and mainStatusBar, so the menus and the layout must already exist when it runs.
void MainWindow::setUpAccessories()
{
    calculator = new Calculator(this);
    calculator->setObjectName(QStringLiteral("ZyCalc1"));
    calculator->CalcCaption = QStringLiteral("MERVATON");

    toolsMenu = new ToolsMenu(this);
    toolsMenu->setObjectName(QStringLiteral("ZyAraclar1"));
    toolsMenu->SbtFileName = IniDir() + QStringLiteral("AraclarSabit.Ini");
    toolsMenu->TnmFileName = IniDir() + QStringLiteral("AraclarTanim.Ini");
    toolsMenu->toolsMenu = menuGroup(QStringLiteral("MenuAraclar"));
    toolsMenu->menuImages = &largeIcons;
    toolsMenu->Sabitler = fixedTools();
    // Index 2 is the third fixed entry, the calculator, so it runs the calculator; other valid
    // indexes open their entry's file, and out-of-range indexes do nothing. Fixed entries pass
    // true to openEntryFile, while the user-defined entries below pass false.
    connect(toolsMenu, &ToolsMenu::OnSbtClick, this, [this](int i) {
        if (i == 2)
            calculator->Execute();
        else if (i >= 0 && i < int(toolsMenu->Sabitler.size()))
            ToolsMenu::openEntryFile(toolsMenu->Sabitler[size_t(i)].FileName, true);
    });
    connect(toolsMenu, &ToolsMenu::OnTnmClick, this, [this](int i) {
        if (i >= 0 && i < int(toolsMenu->Tanimlar.size()))
            ToolsMenu::openEntryFile(toolsMenu->Tanimlar[size_t(i)].FileName, false);
    });
    toolsMenu->AraclarYukle();

    stickyNotes = new Notes(this);
    stickyNotes->setObjectName(QStringLiteral("ZyNot1"));
    stickyNotes->ParentForm = this;
    stickyNotes->NotDizini = DataDir();
    // The session counts as open whenever the status label shows anything other than exactly
    // "Oturum Kapalı", so the label's closed text and this string must stay identical.
    stickyNotes->setSessionOpen([this] { return sessionStatusLabel->text() != QStringLiteral("Oturum Kapalı"); });
    // New notes open over the menu panel, the part of the window that is free to cover.
    stickyNotes->setWorkArea([this] {
        // Returns an empty rectangle while the window or the panel is hidden; otherwise it returns
        // the panel's area in global screen coordinates.
        if (!isVisible() || !groupMenuPanel->isVisible())
            return QRect();
        return QRect(groupMenuPanel->mapToGlobal(QPoint(0, 0)), groupMenuPanel->size());
    });
    // The count of due notes is ignored. The message stays in the status bar until the
    // "NotlarGster1" item is triggered, because the next connection clears it then.
    connect(stickyNotes, &Notes::hiddenNotesDue, this, [this](int) {
        mainStatusBar->showMessage(QStringLiteral("Hatırlatma zamanı gelen gizli not var. Görmek için Notlar "
                                                  "menüsünden \"Notları Göster\"i seçiniz."));
    });
    connect(menuItem(QStringLiteral("NotlarGster1")), &QAction::triggered, mainStatusBar, &QStatusBar::clearMessage);
    // Activated only after the session test, the work area and both status bar connections are in
    // place.
    stickyNotes->setActive(true);
}

void MainWindow::editToolsMenu() { toolsMenu->MenuDuzenle(); }

void MainWindow::addNewNote() { stickyNotes->YeniNotEkle(); }

void MainWindow::showNotes() { stickyNotes->NotlariGoster(); }

void MainWindow::hideNotes() { stickyNotes->NotlariGizle(); }

// Runs a stack-local VersionCheck once. The header banner is passed only when the label holds a
// pixmap, and the check's save file is Vers.TVRN in IniDir.
void MainWindow::checkProgramVersion()
{
    VersionCheck check(this);
    check.Caption = windowTitle();
    if (headerBannerLabel->pixmap().isNull() == false)
        check.Picture = headerBannerLabel->pixmap();
    check.SaveFileName = IniDir() + QStringLiteral("Vers.TVRN");
    check.ProgName = ProgramIdentity::ProductName;
    check.ProgKod = ProgramIdentity::ProductCode;
    check.ProgVers = ProgramIdentity::Version;
    check.Execute();
}
