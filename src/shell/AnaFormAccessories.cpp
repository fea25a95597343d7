// The main window's accessories: notes, the tools menu, the calculator and the version check.
#include "shell/AnaFormU.h"

#include "accessories/ZYSurumKontrol.h"
#include "accessories/ZyAraclar.h"
#include "accessories/ZyCalc.h"
#include "accessories/ZyNot.h"
#include "core/AppPaths.h"
#include "core/ProgramIdentity.h"

#include <QLabel>
#include <QMenu>

namespace {

// The fixed entries: two companion programs of the maker and the calculator.
std::vector<ToolEntry> fixedTools()
{
    // The companion programs are looked up in the ZY_ARAC folder under the program directory.
    const QString folder = ProgramDir() + QStringLiteral("ZY_ARAC/");
    // Order matters: the third entry, at index 2, has an empty file name because the click handler
    // runs the calculator for that index instead of opening a file.
    return {
        {QStringLiteral("MERVATON Ajanda"), QStringLiteral("Ajanda"), 9, QStringLiteral("F10"), folder + QStringLiteral("ZyAjanda")},
        {QStringLiteral("MERVATON Telefon Rehberi"), QStringLiteral("Rehber"), 10, QStringLiteral("F11"),
         folder + QStringLiteral("ZyRehber")},
        {QStringLiteral("Hesap Makinesi"), QStringLiteral("Hesap Mk."), 11, QStringLiteral("F12"), QString()},
    };
}

} // namespace

// Creates the calculator, tools menu and notes as children of this window. The tools menu is
// loaded only after its ini files, menu group, image list, fixed entries and both click handlers
// are assigned.
void TAnaF::setUpAccessories()
{
    ZyCalc1 = new TZyCalc(this);
    ZyCalc1->setObjectName(QStringLiteral("ZyCalc1"));
    ZyCalc1->CalcCaption = QStringLiteral("MERVATON");

    ZyAraclar1 = new TZyAraclar(this);
    ZyAraclar1->setObjectName(QStringLiteral("ZyAraclar1"));
    ZyAraclar1->SbtFileName = IniDir() + QStringLiteral("AraclarSabit.Ini");
    ZyAraclar1->TnmFileName = IniDir() + QStringLiteral("AraclarTanim.Ini");
    ZyAraclar1->MenuItem = menuGroup(QStringLiteral("MenuAraclar"));
    ZyAraclar1->ImageList = &ImageList32;
    ZyAraclar1->Sabitler = fixedTools();
    connect(ZyAraclar1, &TZyAraclar::OnSbtClick, this, [this](int i) {
        // Index 2 always means the calculator. Any other fixed index is bounds-checked, and one
        // outside Sabitler is ignored.
        if (i == 2)
            ZyCalc1->Execute();
        else if (i >= 0 && i < int(ZyAraclar1->Sabitler.size()))
            TZyAraclar::openEntryFile(ZyAraclar1->Sabitler[size_t(i)].FileName, true);
    });
    // User-defined entries are bounds-checked against Tanimlar and opened with false, whereas
    // fixed entries are opened with true.
    connect(ZyAraclar1, &TZyAraclar::OnTnmClick, this, [this](int i) {
        if (i >= 0 && i < int(ZyAraclar1->Tanimlar.size()))
            TZyAraclar::openEntryFile(ZyAraclar1->Tanimlar[size_t(i)].FileName, false);
    });
    ZyAraclar1->AraclarYukle();

    ZyNot1 = new TZyNot(this);
    ZyNot1->setObjectName(QStringLiteral("ZyNot1"));
    ZyNot1->ParentForm = this;
    ZyNot1->NotDizini = DataDir();
    // The notes treat the session as open whenever Label1 shows anything other than the
    // closed-session text.
    ZyNot1->setSessionOpen([this] { return Label1->text() != QStringLiteral("Oturum Kapalı"); });
    ZyNot1->setActive(true);
}

void TAnaF::AralarMensnDzenle1Click() { ZyAraclar1->MenuDuzenle(); }

void TAnaF::YeniNotEkle1Click() { ZyNot1->YeniNotEkle(); }

void TAnaF::NotlarGster1Click() { ZyNot1->NotlariGoster(); }

void TAnaF::NotlarGizle1Click() { ZyNot1->NotlariGizle(); }

void TAnaF::ProgramSrmnKontrolEt1Click()
{
    TZYSurumKontrol check(this);
    check.Caption = windowTitle();
    // A null banner pixmap leaves the check's Picture untouched.
    if (ImageBASLIK1->pixmap().isNull() == false)
        check.Picture = ImageBASLIK1->pixmap();
    check.SaveFileName = IniDir() + QStringLiteral("Vers.TVRN");
    check.ProgName = ProgramIdentity::ProductName;
    check.ProgKod = ProgramIdentity::ProductCode;
    check.ProgVers = ProgramIdentity::Version;
    check.Execute();
}
