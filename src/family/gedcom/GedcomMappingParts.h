#pragma once
// What the GEDCOM mapping keeps between reading the records and tying them together.
#include "family/gedcom/GedcomModel.h"
#include "family/gedcom/GedcomReader.h"

#include <QHash>

#include <memory>

namespace gedcom_detail {

struct FamcLink {
    QString xref;
    QString pedi; // upper case, empty when not given
    int line = 0;
};

struct PendingRef {
    int owner = 0; // person index (or family index for family notes)
    QString xref;
    int line = 0;
    bool family = false;
};

// A MARR or DIV of a family: an exact day goes into a column, anything else stays as written.
struct FamilyEvent {
    int line = 0;
    QDate date;
    QString dateText; // as written when not one exact day
    QString place;
    QString detail; // TYPE of a marriage, CAUS of a divorce
    int year = 0;   // for ordering, 0 when the date gives none
};

struct RawFamily {
    std::vector<FamilyEvent> marriages, divorces; // divorces: only those the file says happened
    QString husband, wife;
    int husbandLine = 0, wifeLine = 0;
    std::vector<std::pair<QString, int>> children; // xref, line
    QString esHolder;                              // "HUSB" or "WIFE" from our own tag
    QStringList remark;                            // goes to EV_NOT
    QString notes;
};

struct RawPerson {
    std::vector<FamcLink> famc;
    std::vector<std::pair<QString, int>> fams; // xref, line: checked only
};

// The persons of a large file kept aside in a temporary file as they are mapped: in memory stay
// only what tying the file together needs (names, sex, code, dates, links). They come back
// whole, one at a time and in order, with what the tying added.
class PersonSpool {
public:
    PersonSpool();
    ~PersonSpool();
    bool open(); // false when no temporary file can be made: then nothing is kept aside
    // Writes the person aside and leaves p with what the tying needs.
    void put(GedcomPerson& p);
    // The next person whole: slim as the tying left it, the rest from the file.
    GedcomPerson take(const GedcomPerson& slim);

private:
    struct Private;
    std::unique_ptr<Private> d;
};

struct MappingState {
    MappingState();
    ~MappingState();
    GedcomModel model;
    // Set for an import: each person goes aside as soon as it is mapped (see GedcomMapper).
    std::unique_ptr<PersonSpool> spool;
    bool ours = false; // written by this program: its own fields come back as they went out
    QString folder;
    std::vector<RawPerson> rawPersons;
    std::vector<RawFamily> rawFamilies;
    GedcomXrefMap personIndex, familyIndex; // xref -> index into persons, families
    QHash<QString, QString> noteTexts;      // NOTE records
    QHash<QString, QString> sourceTitles;   // SOUR records
    QHash<QString, QString> objectFiles;    // OBJE records: FILE
    std::vector<PendingRef> notes, sources, objects;

    // Fits a value to Windows-1254 and to the column's width, telling the report what changed.
    QString fit(int line, const QString& what, const QString& value, int width, QStringList* remark);
    void put(GedcomPerson& p, int line, const QString& column, const QString& value);
    void report(const GedcomRecord& r); // every line of the record that nobody used
};

void MapIndividual(MappingState& s, GedcomRecord& r);
void MapFamily(MappingState& s, GedcomRecord& r);
// Ties persons and couples together, checks the lineage and builds K_NOT and EV_NOT (K_NOT only
// without a spool: then it is built as each person comes back).
void LinkGedcom(MappingState& s);
// K_NOT from the person's notes and remark, what does not fit told.
void FinishRemark(MappingState& s, GedcomPerson& p);

QString EventLabel(const QString& tag);

} // namespace gedcom_detail
