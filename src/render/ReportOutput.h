#pragma once
// Painting a laid-out report: one page on any painter, every page on a paged device (a printer,
// the print preview's printer), a PDF file.
#include "render/ReportDocument.h"

class QPagedPaintDevice;
class QPainter;

namespace rpt {

// Paints one page (0-based). The painter's origin is the printable area's top-left corner and
// dotsPerMm its resolution.
void paintPage(QPainter& painter, const ReportDocument& doc, int page, double dotsPerMm);
// Every page on a device whose page layout is already set.
void printDocument(const ReportDocument& doc, QPagedPaintDevice& device);
// False when the file cannot be written.
bool writePdf(const ReportDocument& doc, const QString& pdfFile);

} // namespace rpt
