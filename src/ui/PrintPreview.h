#pragma once
// The print preview of a laid-out report.
#include "render/ReportDocument.h"

#include <functional>

class QPrintPreviewDialog;
class QWidget;

namespace rpt {

// Shows the print preview of the document (nothing for a document without pages). While a
// hook is installed it gets the ready, unshown dialog instead of the user: tests count its
// pages or grab it; nullptr restores the modal preview.
using PreviewHook = std::function<void(QPrintPreviewDialog&)>;
void setPreviewHook(PreviewHook hook);
void showPreview(const ReportDocument& doc, QWidget* parent = nullptr);

} // namespace rpt
