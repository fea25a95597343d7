// The person card's parent panels show a parent's code and names whole: a field too narrow, or
// one scrolled to its end, showed "KS00234" as "S00234" and "Edward John VIII" as "John VIII".
#include "card_fixture.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QStyleOptionFrame>
#include <QTabWidget>

namespace {

using CardLayout = CardTest;

// The width the edit has for its text, as QLineEdit lays it out.
int textRoom(const QLineEdit* e)
{
    QStyleOptionFrame opt;
    opt.initFrom(e);
    opt.rect = e->rect();
    opt.lineWidth = e->hasFrame() ? e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, e) : 0;
    const QRect contents = e->style()->subElementRect(QStyle::SE_LineEditContents, &opt, e);
    constexpr int kLineEditMargin = 2; // QLineEdit's own on each side
    return contents.width() - e->textMargins().left() - e->textMargins().right() - 2 * kLineEditMargin;
}

TEST_F(CardLayout, ParentPanelsShowCodesAndNamesWhole)
{
    const qint64 father = db.addPerson(QStringLiteral("Edward John VIII"), QStringLiteral("Windsor"), "0");
    const qint64 mother = db.addPerson(QStringLiteral("Wallis Bessie"), QStringLiteral("Warfield Simpson"), "1");
    setColumn(father, "KISI_KOD", "'KS00234'");
    setColumn(mother, "KISI_KOD", "'KS00235'");
    const qint64 child = db.addPerson(QStringLiteral("George"), QStringLiteral("Windsor"), "0", father, mother);
    auto c = card(child);
    ASSERT_TRUE(testenv::waitExposed(c.get()));
    testenv::saveShot(c.get(), QStringLiteral("card_parents.png"));

    int checked = 0;
    for (const PersonCard::ParentPanel* panel : {&c->BabaPanel, &c->AnnePanel}) {
        for (QLineEdit* e : panel->box->findChildren<QLineEdit*>()) {
            SCOPED_TRACE(e->objectName().toStdString());
            if (e->text().isEmpty())
                continue;
            ++checked;
            EXPECT_LE(e->fontMetrics().horizontalAdvance(e->text()), textRoom(e))
                << e->text().toStdString() << " in " << textRoom(e) << " px";
            EXPECT_EQ(e->cursorPosition(), 0) << "the text shows from its beginning";
        }
    }
    EXPECT_EQ(checked, 8); // code, name, surname and key of both parents
    EXPECT_EQ(c->findChild<QLineEdit*>(QStringLiteral("BabaKISI_KOD"))->text(), QStringLiteral("KS00234"));
    EXPECT_EQ(c->findChild<QLineEdit*>(QStringLiteral("BabaAD"))->text(), QStringLiteral("Edward John VIII"));
}

} // namespace
