#pragma once
// The menu's "GEDCOM Dosyasından Al..." and "GEDCOM Dosyasına Ver...": choosing the file, the
// progress window with its cancel button, and the closing summary.
#include <QList>

class QWidget;
class QProgressDialog;

// Asks for a .ged file and imports it on the program's connection. The server's grants decide
// whether the user may insert; a refusal rolls everything back and reaches the error handler.
void RunGedcomImport(QWidget* parent);

// Asks for the file to write; keys empty: every person, otherwise those persons.
void RunGedcomExport(QWidget* parent, const QList<double>& keys = {});

// The progress window both use ("GEDCOM" caption, "İptal" button); the caller owns it. Exposed
// for tests, which press its button.
QProgressDialog* BuildGedcomProgress(QWidget* parent, const QString& label);
