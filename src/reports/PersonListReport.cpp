/*
 * Builds the person list reports from the shared list helpers. They are the plain person list, a
 * list of persons in bold with sub-lists under each, and the band pair those sub-lists use. All
 * share the same person columns, so every list reads alike.
 */
#include "reports/PersonListReport.h"

#include "data/Dataset.h"
#include "reports/ReportLayout.h"
#include "render/ReportOutput.h"

rpt::Report KisiListeReport(Dataset& list)
{
    using namespace rpt;
    // 4.5 mm rows framed at the sides only, so consecutive rows read as one column box under the
    // fully framed column header.
    Report r = listReport(list, QStringLiteral("Kişi Kartlar Listesi"), 4.5, FrameLeft | FrameRight);
    addListColumns(
        r, {2, 21, 42, 70, 106, 144, 163},
        {QStringLiteral("Kişi Kodu"), QStringLiteral("Adı"), QStringLiteral("Soyadı"), QStringLiteral("Anne Adı"),
         QStringLiteral("Baba Adı"), QStringLiteral("Doğ.Tarihi"), QStringLiteral("Telefon")},
        {QStringLiteral("KISI_KOD"), QStringLiteral("AD"), QStringLiteral("SOYAD"), QStringLiteral("ANNE_AD"),
         QStringLiteral("BABA_AD"), QStringLiteral("DOG_TAR"), QStringLiteral("TEL1")},
        false);
    addListSummary(r, QStringLiteral("Listelenen kayıt sayısı   = "), 45);
    return r;
}

rpt::Report PersonsWithSubListsReport(Dataset& list, const QString& title)
{
    using namespace rpt;
    // Rows are 5 mm with a top line as well, which separates each person from the sub-lists
    // printed under the previous one.
    Report r = listReport(list, title, 5, FrameLeft | FrameRight | FrameTop);
    // Layout moves the master to each row whenever sub-lists exist; this makes it do so even
    // before the caller adds any.
    r.scrollMaster = true;
    addListColumns(r, {2, 21, 52, 88, 124, 150},
                   {QStringLiteral("Kişi Kodu"), QStringLiteral("Adı"), QStringLiteral("Soyadı"),
                    QStringLiteral("Aile Adı"), QStringLiteral("Doğ.Tarihi"), QStringLiteral("Telefon")},
                   {QStringLiteral("KISI_KOD"), QStringLiteral("AD"), QStringLiteral("SOYAD"),
                    QStringLiteral("AILE_AD"), QStringLiteral("DOG_TAR"), QStringLiteral("TEL1")},
                   true);
    addListSummary(r, QStringLiteral("Listelenen Kişi kayıt sayısı   = "), 52);
    return r;
}

rpt::SubDetail PersonSubList(Dataset& persons, const PersonSubListColumns& c)
{
    using namespace rpt;
    SubDetail s;
    s.dataset = &persons;
    s.printIfEmpty = c.printIfEmpty;
    s.header.height = 5;
    s.header.frame = FrameLeft | FrameRight;
    s.detail.height = 4.2;
    s.detail.frame = FrameLeft | FrameRight;
    // Seven titles and fields, matched by index to c.lefts, which always has seven entries; the
    // lead title uses c.nameSize in bold, the others 9-point regular.
    const QString titles[] = {c.name,
                              QStringLiteral("Kişi Kodu"),
                              QStringLiteral("Adı"),
                              QStringLiteral("Soyadı"),
                              QStringLiteral("Doğ.Tarihi"),
                              QStringLiteral("Telefon"),
                              c.lastTitle};
    const QString fields[] = {c.leadField,
                              QStringLiteral("KISI_KOD"),
                              QStringLiteral("AD"),
                              QStringLiteral("SOYAD"),
                              QStringLiteral("DOG_TAR"),
                              QStringLiteral("TEL1"),
                              c.lastField};
    for (size_t i = 0; i < c.lefts.size(); ++i) {
        s.header.add(text(c.lefts[i], titles[i], i == 0 ? c.nameSize : 9, i == 0)).items.back().top = 0.5;
        // An empty field name leaves that column as a title only, which is what an empty leadField
        // or lastField gives.
        if (!fields[i].isEmpty())
            s.detail.add(field(c.lefts[i], fields[i], 8));
    }
    fitColumns(s.header);
    fitColumns(s.detail);
    return s;
}

bool RenderKisiListeReportToPdf(Dataset& list, const QString& pdfFile)
{
    // Laying the report out reads every row of list before the pages are written to pdfFile.
    return rpt::writePdf(rpt::layoutReport(KisiListeReport(list)), pdfFile);
}
