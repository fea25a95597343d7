#pragma once
// From the records of a GEDCOM file to the plain model of persons and couples that the
// database import writes: names, dates, places, addresses, occupation, education, notes,
// photographs, codes, parents from each person's birth family, couples and their marriages.
#include "family/gedcom/GedcomModel.h"
#include "family/gedcom/GedcomReader.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>

// folder: where the file lies, to find its photographs. progress gets 0..1 and returns false to
// cancel (GedcomCancelled). Throws GedcomError for a file that cannot be taken as a whole.
// bytesRead: see ReadGedcom.
GedcomModel MapGedcom(QByteArray bytes, const QString& folder, const std::function<bool(double)>& progress = {},
                      const GedcomBytesRead& bytesRead = {});

// The same for an import too large to hold whole: each person goes aside into a temporary file as
// soon as it is mapped, and map()'s model holds of a person only what ties the file together
// (names, sex, code, dates, links). person() gives them back whole, in order, as MapGedcom would.
class GedcomMapper {
public:
    GedcomMapper();
    ~GedcomMapper();
    GedcomModel& map(QByteArray bytes, const QString& folder, const std::function<bool(double)>& progress = {},
                     const GedcomBytesRead& bytesRead = {});
    GedcomModel& model();
    // Person i whole; asked for 0, 1, 2, ... in turn. Throws GedcomError when the temporary file
    // cannot be read back.
    GedcomPerson person(int i);

private:
    struct State;
    std::unique_ptr<State> m;
};

namespace gedcom_detail {
struct MappingState;
// MapGedcom's work on a state the caller keeps.
void MapGedcomInto(MappingState& s, QByteArray bytes, const QString& folder,
                   const std::function<bool(double)>& progress, const GedcomBytesRead& bytesRead);
} // namespace gedcom_detail
