#pragma once
// The person list report "Kişi Kartlar Listesi" over the list dataset's rows.
// Formerly KisiListeReport.
#include "reports/Report.h"

#include <QString>

class Dataset;

// The report over the list's rows; laying it out keeps the dataset's current row.
rpt::Report KisiListeReport(Dataset& list);
// The report written to a PDF file; false when the file cannot be written.
bool RenderKisiListeReportToPdf(Dataset& list, const QString& pdfFile);
