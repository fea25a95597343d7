#pragma once
// The person search on datasets: the person a relative is sought for, read from the person
// dataset, and the key lists its statement asks for, run on a helper dataset.
#include "family/search/KisiAraSql.h"

class Dataset;

// Reads P, F, M, E and the gender from the current row of an open person dataset; all empty
// when it is closed or has no row.
KisiAraSubject SubjectFrom(Dataset& person);
// Runs statement on dataset (left closed afterwards) and joins its first column with ", ".
QString JoinedKeys(Dataset& dataset, const QString& statement);
