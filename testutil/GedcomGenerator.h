#pragma once
// A made-up GEDCOM 5.5.1 file of many persons, written the way other genealogy programs write
// them: families with children, second marriages, childless couples, partial and approximate
// dates, places, occupations, notes, some person codes. The same seed gives the same file.
#include <QByteArray>
#include <QtGlobal>

QByteArray GenerateGedcom(int persons, quint32 seed);
