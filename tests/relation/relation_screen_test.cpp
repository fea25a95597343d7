// The relationship between two persons on a real embedded database: the graph as the links are
// stored (ES_KOD on either row, EVLILIK couples as text keys, links to nobody), the screen with its
// sentence, chains, picture, swap, copy and reload, the person search that picks, and the person
// card's button that opens it.
#include "PersonDb.h"
#include "ModalDialogs.h"
#include "TestSupport.h"

#include "controls/ModalResult.h"
#include "data/DataModule.h"
#include "data/DatasetRoutines.h"
#include "familydb/relation/RelationGraphDb.h"
#include "kinship/RelationScreen.h"
#include "persons/PersonSearchDialog.h"
#include "persons/PersonCard.h"
#include "persons/RelationScreenLink.h"
#include "render/DiagramPainter.h"
#include "render/RelationPainter.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

// Hüseyin's children Mehmet and Zeynep; Mehmet married Ayşe (a marriage row only); Zeynep is the
// childless spouse of Burak through Burak's ES_KOD; Kemal has no link; Can's father is a key
// nobody has and his mother is stored as 0.
class RelationDb : public ::testing::Test {
protected:
    void SetUp() override
    {
        add("Hüseyin", "Kaya", "0");
        add("Mehmet", "Kaya", "0", key("Hüseyin"));
        add("Zeynep", "Kaya", "1", key("Hüseyin"));
        add("Ayşe", "Yılmaz", "1");
        add("Burak", "Demir", "0", 0, 0, key("Zeynep"));
        add("Kemal", "Öztürk", "0");
        add("Can", "Er", "0");
        db.exec(u("UPDATE KISI SET BABA_KOD=987654, ANNE_KOD=0 WHERE BLKISIKODU=%1").arg(key("Can")));
        db.exec(u("INSERT INTO EVLILIK (BLEVKODU, BABA_KOD, ANNE_KOD) VALUES (1, '%1', '%2')")
                    .arg(key("Mehmet"))
                    .arg(key("Ayşe")));
    }
    void add(const char* ad, const char* soyad, const char* gender, qint64 father = 0, qint64 mother = 0,
             qint64 spouse = 0)
    {
        keys.insert(u(ad), db.addPerson(u(ad), u(soyad), u(gender), father, mother, spouse));
    }
    qint64 key(const char* ad) const { return keys.value(u(ad)); }
    QString keyText(const char* ad) const { return QString::number(key(ad)); }

    PersonDb db;
    FakeDialogService fake;
    QHash<QString, qint64> keys;
};

TEST_F(RelationDb, GraphReadsEveryStoredKindOfLink)
{
    const RelationGraph g = LoadRelationGraph(db.module().DB_KUSAK, db.module().TR_KUSAK);
    EXPECT_EQ(g.size(), 7);
    const int mehmet = g.indexOf(key("Mehmet")), ayse = g.indexOf(key("Ayşe")), zeynep = g.indexOf(key("Zeynep")),
              burak = g.indexOf(key("Burak")), can = g.indexOf(key("Can"));
    EXPECT_EQ(g.father(mehmet), g.indexOf(key("Hüseyin")));
    EXPECT_EQ(g.spouses(mehmet), std::vector<int>{ayse});  // from EVLILIK's text keys
    EXPECT_EQ(g.spouses(zeynep), std::vector<int>{burak}); // from the other row's ES_KOD
    EXPECT_EQ(g.father(can), -1);
    EXPECT_EQ(g.mother(can), -1);
    EXPECT_EQ(g.person(ayse).sex, RelSex::Female);
    EXPECT_EQ(g.displayName(ayse), u("Ayşe Yılmaz"));
    const RelationResult r = FindRelation(g, ayse, burak);
    ASSERT_TRUE(r.found);
    EXPECT_EQ(NameRelation(r.chains.front().steps).possessive, u("görümcesinin eşi"));
}

TEST_F(RelationDb, ScreenAnswersSwapsCopiesAndRedraws)
{
    RelationScreen screen;
    EXPECT_EQ(screen.LabelCumle->text(), u("Birinci ve ikinci kişiyi seçiniz."));
    EXPECT_FALSE(screen.BtnKopyala->isEnabled());
    screen.setPerson(0, keyText("Ayşe"));
    screen.setPerson(1, keyText("Zeynep"));
    EXPECT_EQ(screen.firstPersonEdit->text(), u("Ayşe Yılmaz"));
    EXPECT_EQ(screen.secondPersonEdit->text(), u("Zeynep Kaya"));
    EXPECT_EQ(screen.LabelCumle->text(), u("Zeynep Kaya, Ayşe Yılmaz'ın görümcesidir."));
    ASSERT_EQ(screen.ListZincir->count(), 1);
    EXPECT_EQ(screen.ListZincir->item(0)->text(),
              u("eşinin kız kardeşi (görümcesi): Ayşe Yılmaz → Mehmet Kaya → Zeynep Kaya"));
    screen.resize(900, 640);
    testenv::saveShot(&screen, "tavrion-akrabalik.png");
    // The picture: Ayşe and Mehmet side by side, the father above, Zeynep below him on the right.
    const RelationDrawing& d = screen.PaintZincir->drawing();
    ASSERT_EQ(d.boxes.size(), 4u);
    EXPECT_TRUE(d.boxes[0].end);
    EXPECT_TRUE(d.boxes[3].end);
    EXPECT_TRUE(d.boxes[2].apex);
    EXPECT_EQ(d.boxes[2].lines, (QStringList{u("Hüseyin Kaya"), u("kayınpeder")}));
    EXPECT_EQ(d.boxes[3].lines, (QStringList{u("Zeynep Kaya"), u("görümce")}));
    EXPECT_LT(d.boxes[2].rect.top(), d.boxes[1].rect.top());
    EXPECT_EQ(d.boxes[0].rect.top(), d.boxes[1].rect.top());
    EXPECT_TRUE(d.lines[0].marriage);
    EXPECT_FALSE(d.lines[1].marriage);
    // Painted in the diagram colours: the woman's box differs from the man's.
    const QImage img = RelationDrawingImage(d, DiagramSettings());
    EXPECT_EQ(img.size(), d.size);
    auto inside = [](const QRect& r) { return QPoint(r.left() + 6, r.center().y() + 14); };
    EXPECT_NE(img.pixel(inside(d.boxes[0].rect)), img.pixel(inside(d.boxes[1].rect)));
    EXPECT_EQ(QColor(img.pixel(inside(d.boxes[1].rect))), ToQColor(DiagramSettings().childMan));

    screen.BtnKopyala->click();
    EXPECT_EQ(QApplication::clipboard()->text(),
              u("Zeynep Kaya, Ayşe Yılmaz'ın görümcesidir.\n"
                "1. eşinin kız kardeşi (görümcesi): Ayşe Yılmaz → Mehmet Kaya → Zeynep Kaya\n"));

    screen.BtnDegistir->click();
    EXPECT_EQ(screen.personKey(0), keyText("Zeynep"));
    EXPECT_EQ(screen.firstPersonEdit->text(), u("Zeynep Kaya"));
    EXPECT_EQ(screen.LabelCumle->text(), u("Ayşe Yılmaz, Zeynep Kaya'nın yengesidir."));

    screen.setPerson(1, keyText("Kemal"));
    EXPECT_EQ(screen.LabelCumle->text(), u("Aralarında kayıtlı bir akrabalık bağı bulunamadı."));
    EXPECT_EQ(screen.ListZincir->count(), 0);
    EXPECT_TRUE(screen.PaintZincir->drawing().boxes.empty());

    // A link made elsewhere shows after "Yenile", not before.
    db.exec(u("UPDATE KISI SET BABA_KOD=%1 WHERE BLKISIKODU=%2").arg(key("Hüseyin")).arg(key("Kemal")));
    screen.setPerson(1, keyText("Kemal"));
    EXPECT_EQ(screen.LabelCumle->text(), u("Aralarında kayıtlı bir akrabalık bağı bulunamadı."));
    screen.BtnYenile->click();
    EXPECT_EQ(screen.LabelCumle->text(), u("Kemal Öztürk, Zeynep Kaya'nın kardeşidir."));

    screen.setPerson(1, keyText("Zeynep"));
    EXPECT_EQ(screen.LabelCumle->text(), u("İki kez aynı kişi seçildi."));
    screen.setPerson(1, u("424242"));
    EXPECT_TRUE(screen.personKey(1).isEmpty());
    EXPECT_TRUE(screen.secondPersonEdit->text().isEmpty());
    EXPECT_EQ(screen.LabelCumle->text(), u("Birinci ve ikinci kişiyi seçiniz."));
}

TEST_F(RelationDb, TheChainsDrawingGetsMostOfTheRoomFromTheStart)
{
    RelationScreen screen;
    screen.setPerson(0, keyText("Ayşe"));
    screen.setPerson(1, keyText("Zeynep"));
    screen.show();
    ASSERT_TRUE(testenv::waitExposed(&screen));
    testenv::saveShot(&screen, QStringLiteral("akrabalik_acilis.png"));
    // Without moving the divider: the whole drawing shows, the list keeps a few rows.
    const QSize drawing = screen.PaintZincir->drawing().size;
    EXPECT_GE(screen.ScrollZincir->viewport()->height(), drawing.height())
        << "drawing " << drawing.height() << " px in " << screen.ScrollZincir->viewport()->height();
    EXPECT_GT(screen.ScrollZincir->height(), screen.chainSplitter->height() / 2);
    EXPECT_GE(screen.ListZincir->height(), 3 * screen.ListZincir->fontMetrics().height());
}

TEST_F(RelationDb, PersonsArePickedWithTheSearch)
{
    RelationScreen screen;
    screen.setPerson(0, keyText("Burak"));
    const qint64 mehmet = key("Mehmet");
    testenv::onNextModal<PersonSearchDialog>([mehmet](PersonSearchDialog* s) {
        ReopenDataset(s->Q_KisiARA, u("KISI"), u("BLKISIKODU=%1").arg(mehmet));
        s->done(mrOk);
    });
    screen.pickSecondPersonButton->click();
    EXPECT_EQ(screen.personKey(1), keyText("Mehmet"));
    EXPECT_EQ(screen.LabelCumle->text(), u("Mehmet Kaya, Burak Demir'in kayınbiraderidir."));
    // A cancelled search changes nothing.
    testenv::onNextModal<PersonSearchDialog>([](PersonSearchDialog* s) { s->done(mrCancel); });
    screen.pickFirstPersonButton->click();
    EXPECT_EQ(screen.personKey(0), keyText("Burak"));
}

TEST_F(RelationDb, CardButtonOpensTheScreenOnTheCardsPerson)
{
    QStringList opened;
    SetRelationScreenOpener([&opened](QWidget*, const QString& k) { opened << k; });
    {
        PersonCard card;
        ReopenDataset(card.KISI_DS, u("KISI"), u("BLKISIKODU=%1").arg(key("Ayşe")));
        card.relationButton->click();
        EXPECT_EQ(opened, QStringList{keyText("Ayşe")});
        EXPECT_TRUE(fake.messages.empty());
        ReopenDataset(card.KISI_DS, u("KISI"), u("BLKISIKODU=0"));
        card.relationButton->click();
        EXPECT_EQ(opened.size(), 1);
        EXPECT_EQ(fake.lastText(), kChoosePersonMessage);
    }
    // The real opener shows the screen with the person already first.
    SetRelationScreenOpener(OpenRelationScreen);
    QString first;
    testenv::onNextModal<RelationScreen>([&first](RelationScreen* s) {
        first = s->firstPersonEdit->text();
        s->BtnKapat->click();
    });
    CurrentRelationScreenOpener()(nullptr, keyText("Mehmet"));
    EXPECT_EQ(first, u("Mehmet Kaya"));
    SetRelationScreenOpener({});
}

} // namespace
