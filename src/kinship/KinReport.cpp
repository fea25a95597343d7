/*
 * Extends the person list report with one sub-list per listed person, taken from the relatives
 * dataset. lefts gives the column positions in order, DURUMU_C leads each line, and M_HAL is
 * printed last under "Medeni Hal". printIfEmpty = false drops the sub-list for persons with no
 * relatives.
 */
#include "kinship/KinReport.h"

#include "data/Dataset.h"
#include "reports/PersonListReport.h"

rpt::Report KinListReport(Dataset& list, Dataset& relatives, const QString& title, const QString& subListHeader)
{
    rpt::Report r = PersonsWithSubListsReport(list, title);
    // The relation in the first column, then the relative's line.
    r.subDetails.push_back(PersonSubList(relatives, {.lefts = {4, 30, 50, 76, 102, 124, 150},
                                                     .name = subListHeader,
                                                     .leadField = QStringLiteral("DURUMU_C"),
                                                     .lastTitle = QStringLiteral("Medeni Hal"),
                                                     .lastField = QStringLiteral("M_HAL"),
                                                     .printIfEmpty = false}));
    return r;
}
