#include "reports/PersonListReport.h"

#include "data/Dataset.h"
#include "reports/ReportLayout.h"
#include "render/ReportOutput.h"

rpt::Report KisiListeReport(Dataset& list)
{
    using namespace rpt;
    Report r;
    addListHeading(r, QStringLiteral("Kişi Kartlar Listesi"));
    r.dataset = &list;

    r.columnHeader.height = 6;
    r.columnHeader.frame = FrameAll;
    r.detail.height = 4.5;
    r.detail.frame = FrameLeft | FrameRight;
    addListColumns(r, {2, 21, 42, 70, 106, 144, 163},
                   {QStringLiteral("Kişi Kodu"), QStringLiteral("Adı"), QStringLiteral("Soyadı"), QStringLiteral("Anne Adı"),
                    QStringLiteral("Baba Adı"), QStringLiteral("Doğ.Tarihi"), QStringLiteral("Telefon")},
                   {QStringLiteral("KISI_KOD"), QStringLiteral("AD"), QStringLiteral("SOYAD"), QStringLiteral("ANNE_AD"),
                    QStringLiteral("BABA_AD"), QStringLiteral("DOG_TAR"), QStringLiteral("TEL1")},
                   false);

    r.summary.height = 7;
    r.summary.frame = FrameTop;
    r.summary.add(text(4, QStringLiteral("Listelenen kayıt sayısı   = "), 9, true)).add(detailCount(45, 9, true));
    for (Item& item : r.summary.items)
        item.top = 1.5;
    return r;
}

bool RenderKisiListeReportToPdf(Dataset& list, const QString& pdfFile)
{
    return rpt::writePdf(rpt::layoutReport(KisiListeReport(list)), pdfFile);
}
