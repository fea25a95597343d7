// The generations browser's boxes and children read from a real embedded database, with sound
// data and with links that are broken or loop.
#include "KusakFamily.h"

#include <gtest/gtest.h>

namespace {

using namespace kusak_test;

TEST_F(KusakDb, BoxesAndChildrenOfEachPerson)
{
    struct Case {
        const char* person;
        std::map<int, QString> boxes;
        QStringList children;
    };
    const std::vector<Case> cases = {
        // both parents and four grandparents, one great-grandparent
        {"subject",
         {{1, "subject"}, {2, "father"}, {3, "mother"}, {4, "gfP"}, {5, "gmP"}, {6, "gfM"}, {7, "gmM"}, {8, "ggf"}},
         {"daughter", "son"}},
        // a woman's children go by ANNE_KOD
        {"mother", {{1, "mother"}, {2, "gfM"}, {3, "gmM"}}, {"sister", "subject"}},
        // box 6 made the person: his children hold the former person's mother
        {"gfM", {{1, "gfM"}}, {"mother"}},
        // a child made the person: the former person is in box 2
        {"son",
         {{1, "son"},
          {2, "subject"},
          {3, "wife"},
          {4, "father"},
          {5, "mother"},
          {8, "gfP"},
          {9, "gmP"},
          {10, "gfM"},
          {11, "gmM"}},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.person);
        const KusakResult r = build(key(u(c.person)));
        ASSERT_TRUE(r.found);
        EXPECT_EQ(boxRoles(r), c.boxes);
        EXPECT_EQ(childRoles(r), c.children);
        for (const KusakBox& b : r.boxes)
            if (b.empty()) {
                EXPECT_EQ(b.caption, u("?")) << b.number;
            }
    }
    const KusakResult r = build(key(u("subject")));
    EXPECT_EQ(r.box(1).caption, u("Can Yıldız"));
    EXPECT_EQ(r.box(7).caption, u("Şükriye Yıldız"));
    EXPECT_EQ(r.childrenCaption, u("Can Yıldız İçin Çocuklar"));
}

TEST_F(KusakDb, BrokenAndLoopedLinksEndWithinTheBoxes)
{
    const QString s = key(u("subject"));
    struct Case {
        const char* label;
        QString update;
        std::map<int, QString> boxes;
        QStringList children = {u("daughter"), u("son")};
    };
    const std::vector<Case> cases = {
        {"father links to a missing person",
         u("UPDATE KISI SET BABA_KOD = 987654 WHERE BLKISIKODU = ") + s,
         {{1, "subject"}, {3, "mother"}, {6, "gfM"}, {7, "gmM"}}},
        {"his own father",
         u("UPDATE KISI SET BABA_KOD = BLKISIKODU, ANNE_KOD = NULL WHERE BLKISIKODU = ") + s,
         {{1, "subject"}, {2, "subject"}, {4, "subject"}, {8, "subject"}},
         {u("daughter"), u("son"), u("subject")}}, // his own child too
        {"one person as father and mother",
         u("UPDATE KISI SET BABA_KOD = ") + key(u("father")) + u(", ANNE_KOD = ") + key(u("father"))
             + u(" WHERE BLKISIKODU = ") + s,
         {{1, "subject"},
          {2, "father"},
          {3, "father"},
          {4, "gfP"},
          {5, "gmP"},
          {6, "gfP"},
          {7, "gmP"},
          {8, "ggf"},
          {12, "ggf"}}},
        {"a link stored as 0",
         u("UPDATE KISI SET ANNE_KOD = 0, BABA_KOD = NULL WHERE BLKISIKODU = ") + s,
         {{1, "subject"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        db.exec(c.update);
        const KusakResult r = build(s);
        EXPECT_EQ(boxRoles(r), c.boxes);
        EXPECT_EQ(childRoles(r), c.children);
    }
}

TEST_F(KusakDb, UnknownGenderAndMissingPersons)
{
    // Neither "0" nor "1": the children on either side, not every person.
    db.exec(u("UPDATE KISI SET CINSIYET = '7' WHERE BLKISIKODU = ") + key(u("wife")));
    EXPECT_EQ(childRoles(build(key(u("wife")))), (QStringList{u("daughter"), u("son")}));

    for (const char* missing : {"987654", "0", "-1", "x' OR '1'='1"}) {
        SCOPED_TRACE(missing);
        const KusakResult r = build(u(missing));
        EXPECT_FALSE(r.found);
        EXPECT_TRUE(boxRoles(r).empty());
        EXPECT_TRUE(r.childrenSql.isEmpty());
    }
}

} // namespace
