#pragma once
// The list report of the second-degree and cousin screens: every listed person with the
// sub-list of his or her relatives, printed only for persons who have some.
#include "reports/Report.h"

class Dataset;

rpt::Report KinListReport(Dataset& list, Dataset& relatives, const QString& title, const QString& subListHeader);
