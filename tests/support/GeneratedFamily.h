#pragma once
// The large generated families of the statement comparisons, made once per build rather than in
// every test program: each is kept in the build's test cache, named after its size, its seed and
// the sources that make it (the generator and the database structure), and every test opens a
// copy of its own.
#include <QString>
#include <QtGlobal>

struct GeneratedFamily {
    int persons = 0;
    quint32 seed = 0;
};

// Writes to path a database of the current structure holding what GenerateFamily writes for
// family.persons and family.seed into an empty one, committed.
void copyGeneratedFamily(const QString& path, const GeneratedFamily& family);
