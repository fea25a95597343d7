#pragma once
// The first-degree relatives list report: every listed person with the parents, siblings and
// children sub-lists under it. Laying it out moves the list, whose after-scroll step refills
// the three relatives datasets for each person.
// Formerly Akr1Report.
#include "reports/Report.h"

class Dataset;

rpt::Report Akr1ListReport(Dataset& list, Dataset& parents, Dataset& siblings, Dataset& children);
