#pragma once
// The menu's "GEDCOM Dosyasından Al..." and "GEDCOM Dosyasına Ver...": choosing the file, the
// progress window with its cancel button, and the closing summary.
#include <QList>

#include <functional>

class QWidget;
class QProgressDialog;

// Asks for a .ged file and imports it on the program's connection. The server's grants decide
// whether the user may insert; a refusal rolls everything back and reaches showError (called
// inside the catch block), or the caller when there is none. A failure that left the file grown
// is followed by the offer of a maintenance run.
void RunGedcomImport(QWidget* parent, const std::function<void()>& showError = {});

// Asks for the file to write; keys empty: every person, otherwise those persons.
void RunGedcomExport(QWidget* parent, const QList<double>& keys = {});

// The progress window both use ("GEDCOM" caption, "İptal" button); the caller owns it. Exposed
// for tests, which press its button.
QProgressDialog* BuildGedcomProgress(QWidget* parent, const QString& label);
