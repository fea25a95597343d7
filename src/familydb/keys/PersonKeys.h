#pragma once
// Keys and person codes of new rows, drawn as the card draws them: BLKISIKODU from KISI_GEN, the
// automatic KISI_KOD from KISI_ID with the prefix, digits and suffix of the settings row. The
// imports draw a whole block at once and give it back when they roll back.
#include "fb/Firebird.h"

#include <QString>

#include <vector>

// One GEN_ID step of generator (a step of 0 reads it).
qint64 DrawGenerator(fb::Database& db, fb::Transaction& tr, const char* generator, int step);

// Generators stand outside transactions. When an import is rolled back, the numbers it drew are
// given back, as long as nobody drew after it (otherwise the gap stays, as after any failure).
class GeneratorDraws {
public:
    explicit GeneratorDraws(fb::Database& db) : m_db(db) {}
    // The value after the step: the last of the step's numbers.
    qint64 take(fb::Transaction& tr, const char* generator, int step);
    void giveBack() noexcept;

private:
    struct Draw {
        const char* generator;
        int step;
        qint64 last;
    };
    fb::Database& m_db;
    std::vector<Draw> m_draws;
};

struct CodeSettings {
    bool automatic = true;
    QString prefix, digits, suffix;
    bool rowExists = false;
};

CodeSettings ReadCodeSettings(fb::Database& db, fb::Transaction& tr);

// Takes count automatic codes in one step of KISI_ID and keeps the settings row's counter in
// step with it; returns the first code's number.
qint64 TakeCodeNumbers(fb::Database& db, fb::Transaction& tr, GeneratorDraws& draws, const CodeSettings& codes,
                       int count);
