#pragma once
// GEDCOM files in and out of the database: the import writes every person and couple of a file
// in one transaction (a cancelled or failed import leaves the database as it was), the export
// writes the whole database or a chosen set of persons as GEDCOM 5.5.1 in UTF-8.
#include "family/gedcom/GedcomImportReport.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>

namespace fb {
class Database;
}

// A picture file as the person card stores it (a bitmap, scaled down); empty with *error set
// when the file cannot be read. The layers that know pictures supply it.
using GedcomPhotoLoader = std::function<QByteArray(const QString& file, QString* error)>;

// percent 0..100 and what is being done; returning false cancels.
using GedcomProgress = std::function<bool(int percent, const QString& stage)>;

struct GedcomImportOptions {
    QString user; // KAYDEDEN of the new persons (files of other programs)
    GedcomPhotoLoader photoLoader;
    GedcomProgress progress;
    QString reportFile; // empty: beside the GEDCOM file, "<name>-rapor.txt"
    // Asked when persons of the file are already in the database (by code, or by name, dates
    // and parents' names), before anything is written: known of total, a few of them named.
    // False cancels the import. Not set: they are added again.
    std::function<bool(int known, int total, const QStringList& names)> confirmKnown;
};

// Throws GedcomError for a file that cannot be taken (nothing is written), fb::Error when the
// database refuses (everything is rolled back).
GedcomImportResult ImportGedcomFile(fb::Database& db, const QString& file, const GedcomImportOptions& options);

struct GedcomExportOptions {
    QString user;       // named as submitter
    QList<double> keys; // the persons to write; empty: every person
    GedcomProgress progress;
};

struct GedcomExportResult {
    bool cancelled = false;
    int persons = 0;
    int families = 0;
    int photos = 0;
    QStringList warnings;
};

// Writes file (and the photographs into "<name>_resimler" beside it). Throws GedcomError when
// the file cannot be written, fb::Error when the database refuses.
GedcomExportResult ExportGedcomFile(fb::Database& db, const QString& file, const GedcomExportOptions& options);
