#pragma once
// From the records of a GEDCOM file to the plain model of persons and couples that the
// database import writes: names, dates, places, addresses, occupation, education, notes,
// photographs, codes, parents from each person's birth family, couples and their marriages.
#include "family/gedcom/GedcomModel.h"
#include "family/gedcom/GedcomReader.h"

#include <QByteArray>
#include <QString>

#include <functional>

// folder: where the file lies, to find its photographs. progress gets 0..1 and returns false to
// cancel (GedcomCancelled). Throws GedcomError for a file that cannot be taken as a whole.
// bytesRead: see ReadGedcom.
GedcomModel MapGedcom(QByteArray bytes, const QString& folder, const std::function<bool(double)>& progress = {},
                      const GedcomBytesRead& bytesRead = {});
