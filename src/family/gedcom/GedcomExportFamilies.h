#pragma once
// The families of a GEDCOM export, worked out from the persons' links and the marriage rows alone:
// one per father and mother of a child, per marriage row and per childless-spouse link, numbered in
// the order of their partners (that order survives a round trip); and the records written from
// them, the header and the FAM records. No database here.
#include "family/gedcom/GedcomWriter.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <map>
#include <utility>
#include <vector>

// One person of the export as pass one reads it; links are keys, 0 for none.
struct GedcomExportPerson {
    qint64 key = 0;
    qint64 father = 0;
    qint64 mother = 0;
    qint64 spouse = 0; // ES_KOD
    bool man = false;  // CINSIYET "0"
};

// One EVLILIK row: the partners' keys and EV_TAR, EV_NOT, AYR_TAR, EK_1, EK_2, YER.
struct GedcomMarriageRow {
    qint64 husband = 0;
    qint64 wife = 0;
    QVariantList values;
};

struct GedcomExportCouple {
    int husband = -1, wife = -1; // person indexes
    std::vector<int> children;
    bool hasRow = false;
    QVariantList row; // EV_TAR, EV_NOT, AYR_TAR, EK_1, EK_2, YER
    QString esHolder; // "HUSB"/"WIFE" when the pair is linked by ES_KOD
    int xref = 0;
};

struct GedcomExportFamilies {
    QHash<qint64, int> index;                                  // person key -> person index
    std::map<std::pair<int, int>, GedcomExportCouple> couples; // (husband, wife), -1 for none
    std::vector<std::pair<int, int>> childFamily;              // the couple of a child; {-2, -2}: none
    std::vector<std::vector<int>> familiesOf;                  // numbers of a person's own families
    std::vector<const GedcomExportCouple*> ordered;            // by number

    // The index of a person of the export, -1 for a key of 0 or below or of a person left out.
    int indexOf(qint64 key) const { return key > 0 ? index.value(key, -1) : -1; }
    // The number of the family person i is a child of, 0 when none.
    int childFamilyOf(int i) const;
};

// persons in the order they are written (their index is their place), marriage rows in the order
// they are read. A marriage row with a partner outside the persons is left out; a couple's second
// row adds a line to warnings.
GedcomExportFamilies PlanGedcomFamilies(const std::vector<GedcomExportPerson>& persons,
                                        std::vector<GedcomMarriageRow> marriages, QStringList& warnings);

// HEAD and the submitter record (SUBM, named user or the program).
void WriteGedcomHead(GedcomWriter& w, const QString& user);

// The FAM records, in number order.
void WriteGedcomFamilies(GedcomWriter& w, const GedcomExportFamilies& families);
