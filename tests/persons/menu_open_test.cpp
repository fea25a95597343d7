// The main menu's person entries open their screens on the connected database.
#include "PersonDb.h"
#include "TestSupport.h"
#include "data/Dataset.h"
#include "kinship/FirstDegreeScreen.h"
#include "kinship/GenerationsScreen.h"
#include "lists/PersonListScreen.h"
#include "persons/PersonCard.h"
#include "persons/PersonFlags.h"
#include "shell/MainWindow.h"

#include <QAction>
#include <QApplication>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Runs act on the first visible top-level window of type T once it is shown modally.
template <class T>
void whenShown(std::function<void(T*)> act)
{
    auto* timer = new QTimer;
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, act] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* f = qobject_cast<T*>(w); f && f->isVisible()) {
                timer->stop();
                timer->deleteLater();
                act(f);
                return;
            }
        }
    });
    timer->start();
}

TEST(PersonMenu, KisiKartKaydiOpensAnEmptyCardForANewPersonAndKisiKartiAramaTheList)
{
    PersonDb db;
    FakeDialogService dialogs;
    MainWindow w;

    bool cardSeen = false;
    whenShown<PersonCard>([&](PersonCard* card) {
        cardSeen = true;
        EXPECT_EQ(card->KISI_DS.state(), Dataset::State::Insert);
        EXPECT_EQ(card->KISI_DS.text("KAYDEDEN"), "Yetkili");
        EXPECT_FALSE(NewCardRequested); // the card took the request
        dialogs.answers.push_back(MbNo); // leave without saving the empty person
        card->reject();
    });
    w.menuItem("KisiKayit1")->trigger();
    EXPECT_TRUE(cardSeen);
    EXPECT_EQ(db.committedValue("SELECT COUNT(*) FROM KISI").toInt(), 0);

    bool listSeen = false;
    whenShown<PersonListScreen>([&](PersonListScreen* list) {
        listSeen = true;
        EXPECT_EQ(list->objectName(), "F_KisiF");
        list->reject();
    });
    w.menuItem("KisiKartArama1")->trigger();
    EXPECT_TRUE(listSeen);

    bool generationsSeen = false;
    whenShown<GenerationsScreen>([&](GenerationsScreen* generations) {
        generationsSeen = true;
        generations->reject();
    });
    w.menuItem("Ebeveyn")->trigger();
    EXPECT_TRUE(generationsSeen);

    bool kinSeen = false;
    whenShown<FirstDegreeScreen>([&](FirstDegreeScreen* kin) {
        kinSeen = true;
        EXPECT_EQ(kin->objectName(), "F_Akr_1F");
        EXPECT_EQ(kin->NameEdit->objectName(), "EditAdi");
        EXPECT_EQ(kin->focusWidget(), kin->NameEdit);
        kin->reject();
    });
    w.menuItem("Derece1")->trigger();
    EXPECT_TRUE(kinSeen);
}

} // namespace
