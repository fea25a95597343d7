/*
 * Shows a laid-out report in a maximized, modal print preview, or passes the prepared dialog to an
 * installed hook instead. The hook lives in a function-local static, so it exists before its first
 * use. The preview renders pages through printDocument each time it asks for them.
 */
#include "ui/PrintPreview.h"

#include "render/ReportOutput.h"

#include <QPrintPreviewDialog>
#include <QPrinter>

namespace rpt {

namespace {
PreviewHook& previewHook()
{
    static PreviewHook hook;
    return hook;
}
} // namespace

void setPreviewHook(PreviewHook hook) { previewHook() = std::move(hook); }

void showPreview(const ReportDocument& doc, QWidget* parent)
{
    if (doc.pageCount() == 0)
        return;
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(doc.layout);
    printer.setDocName(doc.title);
    QPrintPreviewDialog dialog(&printer, parent);
    dialog.setWindowTitle(doc.title);
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [&doc](QPrinter* p) { printDocument(doc, *p); });
    if (previewHook()) {
        // The dialog is a local object, so the hook must not keep it. It is destroyed when this
        // function returns, without ever being shown.
        previewHook()(dialog);
        return;
    }
    dialog.setWindowState(dialog.windowState() | Qt::WindowMaximized);
    dialog.exec();
}

} // namespace rpt
