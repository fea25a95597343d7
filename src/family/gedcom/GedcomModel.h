#pragma once
// The persons and couples of a GEDCOM file as the database will hold them: KISI columns by
// name, links as indexes into the person list, and every line that could not be kept exactly
// as a notice for the report. Free of the database and of widgets.
#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

// A line of the file that was not kept, or kept otherwise than written.
struct GedcomNotice {
    int line = 0; // 0 when the notice concerns no single line
    QString text;
};

struct GedcomPerson {
    int line = 0;
    QString xref;
    QDate dogTar, olTar, kayTar;
    QString notes;      // NOTE texts, first in K_NOT
    QStringList remark; // what the columns could not hold, appended to K_NOT
    QString photoFile;  // absolute path of an existing picture file, empty when none
    int father = -1, mother = -1;
    int esKod = -1; // the person this row's ES_KOD names
    int famc = -1;  // birth family, index into families

    // Text columns of KISI that are set (AD, SOYAD, AILE_AD, LAKAP, CINSIYET, KISI_KOD, ...),
    // already fitted to their width and to Windows-1254. K_NOT is built from notes and remark.
    QString text(const QString& column) const;
    bool hasText(const QString& column) const; // set and not empty
    void setText(const QString& column, const QString& value);
    // The set columns as indexes into KisiTextColumns() with their values, in the order first set.
    std::vector<std::pair<int, QString>> texts() const;
    // The texts as stored, to be kept aside and put back whole.
    const QByteArray& packedTexts() const { return m_texts; }
    void setPackedTexts(const QByteArray& packed) { m_texts = packed; }

private:
    // A file of a million persons is held whole until it is written: the texts of a person go
    // into one packed array (column, length, UTF-8), not a string object each.
    QByteArray m_texts;
};

struct GedcomFamily {
    int line = 0;
    QString xref;
    int husband = -1, wife = -1; // indexes into persons
    std::vector<int> children;
    bool marriageRow = true; // becomes an EVLILIK row when both partners are known
    QDate evTar, ayrTar;
    QString yer, evNot, ek1, ek2; // EVLILIK columns, fitted
};

struct GedcomModel {
    std::vector<GedcomPerson> persons;
    std::vector<GedcomFamily> families;
    std::vector<GedcomNotice> notices;
    QString charset; // how the file was read
    QString source;  // the program that wrote it
    int photoCount = 0;
    int coupleCount = 0; // EVLILIK rows to be written
    // Links that could not stand (a pointer to no record, a person his own parent, the link
    // that closes an ancestry cycle) and were left out, the rest of the file kept.
    std::vector<GedcomNotice> droppedLinks;

    void notice(int line, const QString& text) { notices.push_back({line, text}); }
    void dropLink(int line, const QString& text)
    {
        droppedLinks.push_back({line, text});
        notices.push_back({line, text});
    }
};

// The text columns of KISI with their widths (K_NOT included), in table order.
const std::vector<std::pair<QString, int>>& KisiTextColumns();
int KisiColumnWidth(const QString& column);
