// The one Turkish name folding of the program, and the nearness of two folded names.
#include "family/names/NameFolding.h"

#include <gtest/gtest.h>

namespace {

// Converts a UTF-8 literal to QString so Turkish letters reach the folding intact.
QString u(const char* s) { return QString::fromUtf8(s); }

TEST(NameFolding, TurkishSpellingsOfOneNameMeet)
{
    // Spellings that must fold alike: any case, dotted and dotless I, ş ç ğ ö ü written without
    // marks, circumflexes dropped, and blanks, hyphens and dots between or around words removed.
    const char* const same[][2] = {
        {"Işık", "Isik"},
        {"İlker", "Ilker"},
        {"Şükrü", "Sukru"},
        {"Ayşe", "AYŞE"},
        {"Çağrı", "Cagri"},
        {"IŞIK", "ışık"},
        {"İLKER", "ilker"},
        {"Gönül", "GONUL"},
        {"Kâzım", "Kazim"},
        {"Ayşe Nur", "Ayşenur"},
        {"Abdul-Kadir", "Abdülkadir"},
        {"Öztürk", "OZTURK"},
        {" Ali ", "ali"},
        {"Hüsnü.", "HUSNU"},
        {"Îmân", "iman"},
        {"Ömer Faruk", "ÖMERFARUK"},
    };
    for (const auto& pair : same)
        EXPECT_EQ(FoldTurkishName(u(pair[0])), FoldTurkishName(u(pair[1]))) << pair[0] << " / " << pair[1];
    // The folded form is lower-case plain letters with the blank between the words gone.
    EXPECT_EQ(FoldTurkishName(u("Çağrı Işık")), "cagriisik");
}

TEST(NameFolding, DifferentNamesStayApart)
{
    const char* const apart[][2] = {
        {"Ali", "Alim"}, {"Ayşe", "Ayten"}, {"Emre", "Emin"}, {"Işık", "Işıl"}, {"Gül", "Gül2"},
    };
    for (const auto& pair : apart) {
        EXPECT_NE(FoldTurkishName(u(pair[0])), FoldTurkishName(u(pair[1]))) << pair[0] << " / " << pair[1];
        EXPECT_FALSE(FoldedNamesNear(FoldTurkishName(u(pair[0])), FoldTurkishName(u(pair[1]))))
            << pair[0] << " / " << pair[1];
    }
    // Text made only of blanks, hyphens and dots folds to nothing.
    EXPECT_TRUE(FoldTurkishName(u(" - . ")).isEmpty());
}

TEST(NameFolding, WordsAreFoldedOneByOne)
{
    // Words split at blanks and hyphens; a run of blanks gives no empty word, and blank-only text
    // gives an empty list.
    EXPECT_EQ(FoldTurkishNameWords(u("Ali  Rıza")), QStringList({"ali", "riza"}));
    EXPECT_EQ(FoldTurkishNameWords(u("ŞÜKRÜ-İLHAN")), QStringList({"sukru", "ilhan"}));
    EXPECT_TRUE(FoldTurkishNameWords(u("  ")).isEmpty());
}

TEST(NameFolding, OneSlipInALongNameIsNear)
{
    // Near means one letter changed, dropped or added, or two neighbours swapped. Two changes are
    // too far, and a three-letter name is too short for even one slip.
    struct Case {
        const char *a, *b;
        bool near;
    } cases[] = {
        {"mehmet", "mehmed", true},   // one letter
        {"mustafa", "mustfa", true},  // one left out
        {"hatice", "haticee", true},  // one added
        {"ibrahim", "ibarhim", true}, // two swapped
        {"mehmet", "mahmut", false},  // two letters
        {"ali", "alim", false},       // too short to tell
        {"ayse", "ayten", false},     {"hasan", "husna", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FoldedNamesNear(u(c.a), u(c.b)), c.near) << c.a << " / " << c.b;
}

} // namespace
