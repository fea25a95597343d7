// The name under a photograph: whole on as many lines as it needs, shortened at its end only
// where a word is wider than the label, never cut at its beginning.
#include "TestSupport.h"

#include "ui/NameLabel.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

TEST(NameLabel, ShowsTheWholeNameOrItsBeginning)
{
    struct Case {
        const char* name;
        QStringList widest; // the label is as wide as the widest of these (and its margins)
        int rows;           // lines of height the label has
        const char* shown;  // the lines joined by "|"; a part ending in "…" compared by its start
    } cases[] = {
        {"Ali", {"Ali Veli"}, 1, "Ali"},
        {"Edward John VIII", {"Edward", "John VIII"}, 3, "Edward|John VIII"},
        {"Edward John VIII", {"Edward", "John VIII"}, 1, "Ed…"},
        {"KS00234", {"KS00"}, 2, "KS…"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NameLabel label;
        label.setText(u(c.name));
        const QFontMetrics fm = label.fontMetrics();
        int width = 0;
        for (const QString& w : c.widest)
            width = std::max(width, fm.horizontalAdvance(w));
        label.resize(width + 2, fm.lineSpacing() * c.rows + 2);
        EXPECT_EQ(label.text(), u(c.name)) << "the text itself stays whole";
        const QStringList lines = label.shownLines();
        const QStringList expected = u(c.shown).split(QLatin1Char('|'));
        ASSERT_EQ(lines.size(), expected.size()) << lines.join('|').toStdString();
        for (int i = 0; i < lines.size(); ++i) {
            EXPECT_LE(fm.horizontalAdvance(lines[i]), label.width() - 2) << lines[i].toStdString();
            if (expected[i].endsWith(u("…")))
                EXPECT_TRUE(lines[i].startsWith(expected[i].chopped(1)) && lines[i].endsWith(u("…")))
                    << lines[i].toStdString();
            else
                EXPECT_EQ(lines[i], expected[i]);
        }
    }
}

TEST(NameLabel, AColumnGivesALongNameItsLines)
{
    // As beside a relatives grid: a narrow column, the photograph above, room below.
    QWidget side;
    side.setFixedSize(79, 160);
    auto* v = new QVBoxLayout(&side);
    v->setContentsMargins(1, 1, 1, 1);
    auto* photo = new QWidget(&side);
    photo->setFixedSize(77, 92);
    auto* name = new NameLabel(&side);
    v->addWidget(photo);
    v->addWidget(name);
    v->addStretch();
    name->setText(u("Edward John VIII"));
    side.show();
    ASSERT_TRUE(testenv::waitExposed(&side));
    EXPECT_EQ(name->shownLines().join(QLatin1Char(' ')), name->text());
    testenv::saveShot(&side, QStringLiteral("name_label.png"));
}

} // namespace
