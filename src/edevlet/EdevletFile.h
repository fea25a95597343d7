#pragma once
// Reading the file a user saved from e-Devlet's "Alt-Üst Soy Bilgisi Sorgulama": the PDF (printed
// by a browser, or the barcoded document), the saved web page or the table copied as text. All
// three give the same rows; what is not understood is in the report's problems.
#include "family/edevlet/EdevletReport.h"

#include <QByteArray>
#include <QString>

// Throws EdevletReadError with a Turkish message when the file is missing, unreadable, damaged,
// encrypted or no such report.
EdevletReport ReadEdevletFile(const QString& path);

// The PDF form: words with their positions, the columns from where the table header's words
// stand on each page (header and table header repeat on every page, cells wrap).
EdevletReport ReadEdevletPdf(const QByteArray& bytes);
// The web page: the document's tables as Qt reads HTML, the one with the report's header.
EdevletReport ReadEdevletHtml(const QByteArray& bytes);
