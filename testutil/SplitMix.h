#pragma once
// The generators' random numbers: splitmix64, the same output for a seed on every platform
// and compiler, so a generated family is the same wherever it is made.
#include <QStringList>

class Rng {
public:
    explicit Rng(quint64 seed) : m_s(seed) {}
    quint64 next()
    {
        quint64 z = (m_s += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    int below(int n) { return n <= 1 ? 0 : int(next() % quint64(n)); }
    bool chance(int percent) { return below(100) < percent; }
    const QString& pick(const QStringList& l) { return l.at(below(int(l.size()))); }

private:
    quint64 m_s;
};
