#pragma once
// The one comparison form of a Turkish name for the whole program: the duplicate search and the
// e-Devlet import match persons by it. Registers write names in capitals ("IŞIK"), people type
// them without Turkish letters ("Isik") or with them; all of these must meet.
#include <QString>
#include <QStringList>

// Lower case with the Turkish dotted and dotless i both made "i", ş/ğ/ç/ö/ü and the circumflexed
// â/î/û made plain Latin letters, every other accent dropped, and blanks and punctuation removed
// ("Ayşe Nur" and "AYŞENUR" meet). Digits stay. Empty for a name without letters or digits.
QString FoldTurkishName(const QString& name);

// The same for every word of a name on its own (for "Ali Rıza" against "Rıza"): the folded
// words, in order, empty ones left out.
QStringList FoldTurkishNameWords(const QString& name);

// True when two folded names differ by one letter typed wrong, added, left out or two letters
// swapped, and both are long enough (five letters) that one letter does not make another name:
// "Ali" and "Alim" are different names, "Mehmet" and "Mehmed" are one.
bool FoldedNamesNear(const QString& a, const QString& b);
