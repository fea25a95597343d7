#include "kinship/FirstDegreeReport.h"

#include "data/Dataset.h"
#include "reports/PersonListReport.h"

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

// The list's name in 8 bold; the rows start one column in, under "Kişi Kodu".
rpt::SubDetail subList(Dataset& ds, const char* name, const char* last, const char* lastField, bool printIfEmpty)
{
    return PersonSubList(ds, {.lefts = {21, 42, 62, 88, 114, 136, 160},
                              .name = u(name),
                              .nameSize = 8,
                              .lastTitle = u(last),
                              .lastField = u(lastField),
                              .printIfEmpty = printIfEmpty});
}

} // namespace

rpt::Report Akr1ListReport(Dataset& list, Dataset& parents, Dataset& siblings, Dataset& children)
{
    using namespace rpt;
    Report r = PersonsWithSubListsReport(list, u("Kişiye Göre 1.Derece Akraba Listesi"));
    // The parents' and siblings' parts only for a person with parents listed, the siblings'
    // even when empty: its header line closes the parents' part. The children's part always.
    SubDetail parentPart = subList(parents, "Baba -Anne", "Durumu", "DURUM", false);
    SubDetail siblingPart = subList(siblings, "Kardeşler", "Anne Adı", "ANNE_ADI_2", false);
    parentPart.footer = siblingPart.header;
    siblingPart.header = Band();
    r.subDetails.push_back(std::move(parentPart));
    r.subDetails.push_back(std::move(siblingPart));
    r.subDetails.push_back(subList(children, "Çocuklar", "Durumu", "DURUM", true));
    return r;
}
