// Users' saved grid layouts, sort choices and speed-bar buttons are found by names: the
// window's name (grid layout files "<name>.ini" and "<name>_o.ini", the sort record) and the
// menu item's name + "_SP". Renaming a class or a member must never change one of them.
#include "PersonDb.h"
#include "ModalDialogs.h"
#include "TestSupport.h"

#include "controls/GridPopupMenu.h"
#include "controls/DataGrid.h"
#include "shell/MainWindow.h"
#include "shell/SpeedBar.h"

#include <QAction>
#include <QDialog>
#include <QMenuBar>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

struct StoredNames {
    const char* menuItem;  // the main menu entry that opens the screen
    const char* speedKey;  // its section in the user's speed-bar file
    const char* window;    // the screen's name, the stem of its sort record
    QStringList gridFiles; // stems of its grids' layout files
};

const StoredNames kScreens[] = {
    {"KisiKayit1", "KisiKayit1_SP", "K_KisiF", {"K_KisiF", "K_KisiF"}},
    {"KisiKartArama1", "KisiKartArama1_SP", "F_KisiF", {"F_KisiF"}},
    {"AltKusak", "AltKusak_SP", "F_inAgac_F", {"F_inAgac_F"}},
    {"UstKusak", "UstKusak_SP", "F_upAgac_F", {"F_upAgac_F"}},
    {"EtennenAltKuakSoyAac1", "EtennenAltKuakSoyAac1_SP", "F_inAgac2_F", {"F_inAgac2_F"}},
    {"Ebeveyn", "Ebeveyn_SP", "F_KusakF", {}},
    {"Kuzen", "Kuzen_SP", "F_Kzn_F", {"F_Kzn_F", "F_Kzn_F"}},
    {"Derece1", "Derece1_SP", "F_Akr_1F", {"F_Akr_1F", "F_Akr_1F", "F_Akr_1F", "F_Akr_1F"}},
    {"Derece2", "Derece2_SP", "F_Akr_2F", {"F_Akr_2F", "F_Akr_2F"}},
};

QStringList speedBarKeys(MainWindow& w)
{
    QStringList keys;
    for (const SpeedBarSectionDef& s : SpeedBarSections(w.menuBar()->actions()))
        for (const SpeedBarButtonDef& b : s.buttons)
            keys << b.name;
    return keys;
}

TEST(StoredNames, EveryScreenKeepsTheNamesItsSavedLayoutsAndSpeedBarButtonAreFoundBy)
{
    PersonDb db;
    db.addPerson("Ali", "Demir", "0");
    FakeDialogService dialogs;
    MainWindow w;
    const QStringList keys = speedBarKeys(w);

    for (const StoredNames& row : kScreens) {
        SCOPED_TRACE(row.menuItem);
        QAction* item = w.menuItem(QString::fromLatin1(row.menuItem));
        ASSERT_NE(item, nullptr);
        EXPECT_TRUE(keys.contains(QString::fromLatin1(row.speedKey)));

        QString window;
        QStringList gridFiles;
        bool seen = false;
        testenv::onNextModal<QDialog>([&](QDialog* d) {
            seen = true;
            window = d->objectName();
            for (const DataGrid* grid : d->findChildren<DataGrid*>())
                gridFiles << GridFormName(grid);
            dialogs.answers.push_back(MbNo); // a new person's card: leave without saving
            d->reject();
        });
        item->trigger();
        ASSERT_TRUE(seen);
        EXPECT_EQ(window.toStdString(), row.window);
        EXPECT_EQ(gridFiles.join(u',').toStdString(), row.gridFiles.join(u',').toStdString());
    }
}

} // namespace
