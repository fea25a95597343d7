#pragma once
// The person list report "Kişi Kartlar Listesi" over the list dataset's rows, and the person
// columns the list reports with sub-lists of persons share.
// Formerly KisiListeReport.
#include "reports/Report.h"

#include <QString>

#include <array>

class Dataset;

// The report over the list's rows; laying it out keeps the dataset's current row.
rpt::Report KisiListeReport(Dataset& list);
// The report written to a PDF file; false when the file cannot be written.
bool RenderKisiListeReportToPdf(Dataset& list, const QString& pdfFile);

// A person list with sub-lists of persons under each listed person (the kinship list reports):
// heading, each person's line in bold and the closing count. The caller adds the sub-lists,
// made with PersonSubList so that they show every person alike.
rpt::Report PersonsWithSubListsReport(Dataset& list, const QString& title);

// A sub-list's columns: a lead column titled with the list's name, then "Kişi Kodu", "Adı",
// "Soyadı", "Doğ.Tarihi", "Telefon" and a last column of the caller's.
struct PersonSubListColumns {
    std::array<double, 7> lefts{}; // mm, the lead column's first
    QString name{};
    double nameSize = 9; // points; the other titles are 9
    QString leadField{}; // printed in the lead column of each row; none when empty
    QString lastTitle{}, lastField{};
    bool printIfEmpty = true;
};
rpt::SubDetail PersonSubList(Dataset& persons, const PersonSubListColumns& columns);
