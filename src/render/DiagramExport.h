#pragma once
// Saving and printing a tree diagram: the whole picture as a bitmap with its numbered
// page-sized pieces, vector files (SVG, PDF), PNG, and pages for the printer.
#include "render/BmpWriter.h"
#include "render/DiagramPainter.h"

#include <QSize>
#include <QStringList>

class QPagedPaintDevice;

// The whole picture (its width, its height + 30) to fileName and, beside it, the pieces of
// pieceSize pixels over the drawn size (boxes and margin), row by row, left to right, in the
// folder <base>/ as <base>001<ext>, ...; the last piece of a row or column holds what is left. Returns the pieces' paths. Throws
// Refusal with a Turkish message on a folder or file that cannot be written.
QStringList SaveDiagramBitmap(const DiagramPainter& painter, const QString& fileName, BmpDepth depth, QSize pieceSize);
// The names the pieces of fileName get (for n pieces).
QStringList DiagramPieceNames(const QString& fileName, int count);

// By the file's extension: .svg and .pdf as vectors, .png, .bmp (24 bits, the whole picture
// only); as large as the boxes need, without the screen's empty room below them. Throws Refusal for an unknown extension, a picture too large or a file not written.
void SaveDiagramFile(const DiagramPainter& painter, const QString& fileName);

// The picture at its screen size spread over as many pages as it needs, row by row.
int DiagramPageCount(const DiagramPainter& painter, const QPagedPaintDevice& device);
void PaintDiagramPages(const DiagramPainter& painter, QPagedPaintDevice& device);
