#pragma once
// Turkish case endings that follow vowel and consonant harmony: the genitive of a proper name
// ("Mehmet Kaya'nın", "Ali'nin"), of a possessive word ("babasının") and the copula
// ("görümcesidir", "oğludur"). Only what the relationship sentences need.
#include <QString>

namespace turkish {

// The harmony vowel of the last vowel of the word: 'ı', 'i', 'u' or 'ü'; 'i' when it has none.
QChar HighVowel(const QString& word);

// Genitive of a proper name with the apostrophe: "Kaya" -> "Kaya'nın", "Mehmet" -> "Mehmet'in",
// "Öztürk" -> "Öztürk'ün", a number read out: "12" -> "12'nin". Empty stays empty.
QString ProperGenitive(const QString& name);

// Genitive of a common word, written on: "babası" -> "babasının", "kardeş" -> "kardeşin".
QString Genitive(const QString& word);

// The copula -dır/-dir/-dur/-dür (-tır... after a voiceless consonant): "görümcesi" ->
// "görümcesidir", "oğlu" -> "oğludur".
QString Copula(const QString& word);

} // namespace turkish
