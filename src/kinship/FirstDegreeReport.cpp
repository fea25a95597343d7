#include "kinship/FirstDegreeReport.h"

#include "data/Dataset.h"

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

// The sub-lists start one column in from the person's line.
const double kSubColumns[] = {21, 42, 62, 88, 114, 136, 160};

rpt::SubDetail subList(Dataset& ds, const char* first, const char* last, const char* lastField, bool printIfEmpty)
{
    using namespace rpt;
    SubDetail s;
    s.dataset = &ds;
    s.printIfEmpty = printIfEmpty;
    s.header.height = 5;
    s.header.frame = FrameLeft | FrameRight;
    const QString titles[] = {u(first), u("Kişi Kodu"), u("Adı"), u("Soyadı"), u("Doğ.Tarihi"), u("Telefon"), u(last)};
    for (int i = 0; i < 7; ++i) {
        // The list's name in 8 bold, the column titles in 9.
        s.header.add(text(kSubColumns[i], titles[i], i == 0 ? 8 : 9, i == 0)).items.back().top = 0.5;
    }
    s.detail.height = 4.2;
    s.detail.frame = FrameLeft | FrameRight;
    const QString fields[] = {u("KISI_KOD"), u("AD"), u("SOYAD"), u("DOG_TAR"), u("TEL1"), u(lastField)};
    for (int i = 0; i < 6; ++i)
        s.detail.add(field(kSubColumns[i + 1], fields[i], 8));
    fitColumns(s.header);
    fitColumns(s.detail);
    return s;
}

} // namespace

rpt::Report Akr1ListReport(Dataset& list, Dataset& parents, Dataset& siblings, Dataset& children)
{
    using namespace rpt;
    Report r;
    addListHeading(r, u("Kişiye Göre 1.Derece Akraba Listesi"));
    r.dataset = &list;
    r.scrollMaster = true;

    r.columnHeader.height = 6;
    r.columnHeader.frame = FrameAll;
    r.detail.height = 5;
    r.detail.frame = FrameLeft | FrameRight | FrameTop;
    addListColumns(r, {2, 21, 52, 88, 124, 150},
                   {u("Kişi Kodu"), u("Adı"), u("Soyadı"), u("Aile Adı"), u("Doğ.Tarihi"), u("Telefon")},
                   {u("KISI_KOD"), u("AD"), u("SOYAD"), u("AILE_AD"), u("DOG_TAR"), u("TEL1")}, true);

    // The parents' and siblings' parts only for a person with parents listed, the siblings'
    // even when empty: its header line closes the parents' part. The children's part always.
    SubDetail parentPart = subList(parents, "Baba -Anne", "Durumu", "DURUM", false);
    SubDetail siblingPart = subList(siblings, "Kardeşler", "Anne Adı", "ANNE_ADI_2", false);
    parentPart.footer = siblingPart.header;
    siblingPart.header = Band();
    r.subDetails.push_back(std::move(parentPart));
    r.subDetails.push_back(std::move(siblingPart));
    r.subDetails.push_back(subList(children, "Çocuklar", "Durumu", "DURUM", true));

    r.summary.height = 7;
    r.summary.frame = FrameTop;
    r.summary.add(text(4, u("Listelenen Kişi kayıt sayısı   = "), 9, true)).add(detailCount(52, 9, true));
    for (Item& item : r.summary.items)
        item.top = 1.5;
    return r;
}
