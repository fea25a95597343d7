#include "kinship/KinReport.h"

#include "data/Dataset.h"

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

// The relation in the first column, then the relative's line.
const double kSubColumns[] = {4, 30, 50, 76, 102, 124, 150};

} // namespace

rpt::Report KinListReport(Dataset& list, Dataset& relatives, const QString& title, const QString& subListHeader)
{
    using namespace rpt;
    Report r;
    addListHeading(r, title);
    r.dataset = &list;
    r.scrollMaster = true;
    r.columnHeader.height = 6;
    r.columnHeader.frame = FrameAll;
    r.detail.height = 5;
    r.detail.frame = FrameLeft | FrameRight | FrameTop;
    addListColumns(r, {2, 21, 52, 88, 124, 150},
                   {u("Kişi Kodu"), u("Adı"), u("Soyadı"), u("Aile Adı"), u("Doğ.Tarihi"), u("Telefon")},
                   {u("KISI_KOD"), u("AD"), u("SOYAD"), u("AILE_AD"), u("DOG_TAR"), u("TEL1")}, true);

    SubDetail s;
    s.dataset = &relatives;
    s.printIfEmpty = false;
    s.header.height = 5;
    s.header.frame = FrameLeft | FrameRight;
    const QString titles[] = {subListHeader, u("Kişi Kodu"), u("Adı"), u("Soyadı"), u("Doğ.Tarihi"), u("Telefon"), u("Medeni Hal")};
    for (int i = 0; i < 7; ++i)
        s.header.add(text(kSubColumns[i], titles[i], 9, i == 0)).items.back().top = 0.5;
    s.detail.height = 4.2;
    s.detail.frame = FrameLeft | FrameRight;
    const QString fields[] = {u("DURUMU_C"), u("KISI_KOD"), u("AD"), u("SOYAD"), u("DOG_TAR"), u("TEL1"), u("M_HAL")};
    for (int i = 0; i < 7; ++i)
        s.detail.add(field(kSubColumns[i], fields[i], 8));
    fitColumns(s.header);
    fitColumns(s.detail);
    r.subDetails.push_back(std::move(s));

    r.summary.height = 7;
    r.summary.frame = FrameTop;
    r.summary.add(text(4, u("Listelenen Kişi kayıt sayısı   = "), 9, true)).add(detailCount(52, 9, true));
    for (Item& item : r.summary.items)
        item.top = 1.5;
    return r;
}
