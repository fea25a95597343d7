#pragma once
// What a GEDCOM import leaves behind besides the rows: its result, the summary the program and the
// command line show, and the report file listing every line that could not be kept exactly.
#include "family/gedcom/GedcomModel.h"

#include <QString>

struct GedcomImportResult {
    bool cancelled = false;
    int persons = 0;
    int couples = 0; // EVLILIK rows written
    int photos = 0;
    int warnings = 0; // lines of the report
    QString reportFile;
    QString charset;
};

// The summary the program and the command line show after an import.
QString GedcomImportSummary(const GedcomImportResult& r);

// Where the report of the import of file goes: reportFile when given, otherwise beside the GEDCOM
// file, "<name>-rapor.txt".
QString GedcomReportPath(const QString& file, const QString& reportFile);

// Writes the report to path, the model's notices in line order. Throws GedcomError when the file
// cannot be written.
void WriteGedcomReport(const QString& path, const QString& file, GedcomModel& model, const GedcomImportResult& r);
