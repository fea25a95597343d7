// The main menu's person entries open their screens on the connected database.
#include "PersonDb.h"
#include "ModalDialogs.h"
#include "TestSupport.h"
#include "data/Dataset.h"
#include "kinship/FirstDegreeScreen.h"
#include "kinship/GenerationsScreen.h"
#include "lists/PersonListScreen.h"
#include "persons/PersonCard.h"
#include "persons/PersonFlags.h"
#include "shell/MainWindow.h"

#include <QAction>

#include <gtest/gtest.h>

#include <functional>

namespace {

using testenv::onNextModal;

// Four menu items are triggered in turn. Each onNextModal handler is registered before its
// trigger, checks the modal screen that opens, and rejects it; the flag set inside proves the
// handler ran.
TEST(PersonMenu, KisiKartKaydiOpensAnEmptyCardForANewPersonAndKisiKartiAramaTheList)
{
    PersonDb db;
    FakeDialogService dialogs;
    MainWindow w;

    bool cardSeen = false;
    onNextModal<PersonCard>([&](PersonCard* card) {
        cardSeen = true;
        // A new person's card opens in Insert state with KAYDEDEN already set to "Yetkili".
        EXPECT_EQ(card->KISI_DS.state(), Dataset::State::Insert);
        EXPECT_EQ(card->KISI_DS.text("KAYDEDEN"), "Yetkili");
        EXPECT_FALSE(NewCardRequested);  // the card took the request
        dialogs.answers.push_back(MbNo); // leave without saving the empty person
        card->reject();
    });
    w.menuItem("KisiKayit1")->trigger();
    EXPECT_TRUE(cardSeen);
    // No person row was committed, so leaving the card stored nothing.
    EXPECT_EQ(db.committedValue("SELECT COUNT(*) FROM KISI").toInt(), 0);

    bool listSeen = false;
    onNextModal<PersonListScreen>([&](PersonListScreen* list) {
        listSeen = true;
        EXPECT_EQ(list->objectName(), "F_KisiF");
        list->reject();
    });
    w.menuItem("KisiKartArama1")->trigger();
    EXPECT_TRUE(listSeen);

    bool generationsSeen = false;
    onNextModal<GenerationsScreen>([&](GenerationsScreen* generations) {
        generationsSeen = true;
        generations->reject();
    });
    w.menuItem("Ebeveyn")->trigger();
    EXPECT_TRUE(generationsSeen);

    bool kinSeen = false;
    onNextModal<FirstDegreeScreen>([&](FirstDegreeScreen* kin) {
        kinSeen = true;
        EXPECT_EQ(kin->objectName(), "F_Akr_1F");
        // The first-degree screen must open with focus in its name edit, EditAdi.
        EXPECT_EQ(kin->NameEdit->objectName(), "EditAdi");
        EXPECT_EQ(kin->focusWidget(), kin->NameEdit);
        kin->reject();
    });
    w.menuItem("Derece1")->trigger();
    EXPECT_TRUE(kinSeen);
}

} // namespace
