/*
 * Draws numbers from Firebird generators with GEN_ID and records each draw, so that
 * GeneratorDraws::giveBack can step a generator back after the transaction that used the numbers
 * is rolled back. ReadCodeSettings reads the automatic-code settings from the first AYAR row, or
 * takes the defaults when there is none. TakeCodeNumbers draws a whole block of KISI_ID values at
 * once and raises the AYAR counter CRNO to match.
 */
#include "familydb/keys/PersonKeys.h"

#include "data/SettingsRecord.h"

namespace {
QString u(const char* s) { return QString::fromUtf8(s); }
} // namespace

qint64 DrawGenerator(fb::Database& db, fb::Transaction& tr, const char* generator, int step)
{
    fb::Statement st(db, tr);
    // The generator name and step go into the statement text rather than being bound as
    // parameters; a step of 0 returns the current value without changing it.
    st.prepare(QStringLiteral("SELECT GEN_ID(%1, %2) FROM RDB$DATABASE").arg(QLatin1String(generator)).arg(step));
    st.execute();
    if (!st.fetch())
        throw fb::Error(QStringLiteral("%1 sayacı okunamadı.").arg(QLatin1String(generator)));
    return st.value(0).toLongLong();
}

qint64 GeneratorDraws::take(fb::Transaction& tr, const char* generator, int step)
{
    const qint64 last = DrawGenerator(m_db, tr, generator, step);
    // Each draw is recorded with its step and the value it left, which is what giveBack needs to
    // undo it.
    m_draws.push_back({generator, step, last});
    return last;
}

void GeneratorDraws::giveBack() noexcept
{
    // Runs in a transaction of its own because generators do not roll back; any error is
    // swallowed, and the numbers then stay drawn.
    try {
        fb::Transaction tr(m_db);
        tr.start();
        // Draws are undone newest first, and each is stepped back only while the generator still
        // holds the value it left. Example: a step of 5 left KISI_ID at 105; if it still reads 105
        // it goes back by 5 to 100, but if someone drew since then the gap stays.
        for (auto it = m_draws.rbegin(); it != m_draws.rend(); ++it)
            if (DrawGenerator(m_db, tr, it->generator, 0) == it->last)
                DrawGenerator(m_db, tr, it->generator, -it->step);
        tr.commit();
    } catch (...) {}
}

CodeSettings ReadCodeSettings(fb::Database& db, fb::Transaction& tr)
{
    CodeSettings c;
    fb::Statement st(db, tr);
    st.prepare(u("SELECT FIRST 1 CROTONO, CRBASSAYI, CRBASEK, CRSONEK FROM AYAR ORDER BY BLAYARKODU"));
    st.execute();
    if (st.fetch()) {
        c.rowExists = true;
        // Automatic codes are on only when CROTONO is exactly "1"; in the default branch below the
        // suffix stays empty.
        c.automatic = st.value(0).toString() == QLatin1String("1");
        c.digits = st.value(1).toString();
        c.prefix = st.value(2).toString();
        c.suffix = st.value(3).toString();
    } else {
        // No settings row yet (a new database): the row the first login writes.
        c.automatic = kDefaultAutoCode == QLatin1String("1");
        c.digits = kDefaultCodeDigits;
        c.prefix = kDefaultCodePrefix;
    }
    return c;
}

qint64 TakeCodeNumbers(fb::Database& db, fb::Transaction& tr, GeneratorDraws& draws, const CodeSettings& codes,
                       int count)
{
    // The drawn value minus one is the last code's number, the drawn value the next one's, as
    // the card draws them one at a time.
    const qint64 last = draws.take(tr, "KISI_ID", count);
    if (codes.rowExists) {
        fb::Statement up(db, tr);
        // CRNO only moves forward: a row whose counter is already at or above the drawn value is
        // left unchanged.
        up.prepare(u("UPDATE AYAR SET CRNO = ? WHERE CRNO IS NULL OR CRNO < ?"));
        up.setParam(0, double(last));
        up.setParam(1, double(last));
        up.execute();
    }
    // Example: the generator is at 100 and count is 3, so last is 103 and the result is 100; the
    // codes are 100, 101 and 102, and CRNO becomes 103.
    return last - count;
}
