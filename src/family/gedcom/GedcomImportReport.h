#pragma once
// What a GEDCOM import leaves behind besides the rows: its result, the summary the program and the
// command line show, and the report file listing every line that could not be kept exactly.
#include "family/gedcom/GedcomModel.h"

#include <QString>
#include <QStringList>

#include <vector>

struct GedcomImportResult {
    bool cancelled = false;
    int persons = 0;
    int couples = 0; // EVLILIK rows written
    int photos = 0;
    int warnings = 0;    // lines of the report
    QString reportFile;  // empty when the report could not be put in place
    QString reportError; // why, when it could not
    QString charset;
    int existingCodes = 0;                  // persons whose code the database already held
    std::vector<GedcomNotice> droppedLinks; // links left out, the rest of the file kept
    QStringList kinds;                      // the report's lines counted by kind, most first
};

// The notices counted by kind (the text without its names, values and numbers), most first:
// "354 × Doğum tarihi "…" tam bir gün değil (…); açıklamaya yazıldı.".
QStringList GedcomNoticeKinds(const std::vector<GedcomNotice>& notices);

// The summary the program and the command line show after an import.
QString GedcomImportSummary(const GedcomImportResult& r);

// Where the report of the import of file goes: reportFile when given, otherwise beside the GEDCOM
// file, "<name>-rapor.txt", or "<name>-rapor-2.txt" and on when an earlier import's report is there.
QString GedcomReportPath(const QString& file, const QString& reportFile);

// The report is written whole before the import commits and put in place after: a report that
// cannot be written stops the import with nothing changed, one that is in place tells what the
// database holds. Where the asked place refuses, it goes into the user's own report folder, in a
// file made new there (never one already present, nor through a link) that only the user reads.
class GedcomReportFile {
public:
    GedcomReportFile();
    ~GedcomReportFile(); // an uncommitted report is thrown away
    GedcomReportFile(const GedcomReportFile&) = delete;
    GedcomReportFile& operator=(const GedcomReportFile&) = delete;

    // Writes the report (the model's notices in line order) to path or, when that fails, to the
    // fallback folder. False, with error(), when neither takes it.
    bool write(const QString& path, const QString& file, GedcomModel& model, const GedcomImportResult& r);
    // Makes the written report visible; false, with error(), when that fails.
    bool commit();
    QString path() const { return m_path; }
    QString error() const { return m_error; }

private:
    struct Private;
    Private* d;
    QString m_path, m_error;
};

// The user's own folder for reports that could not go where they were asked to (created
// owner-only when missing).
QString GedcomOwnReportFolder();
