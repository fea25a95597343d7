#pragma once
// Internal to the diagram builders: one person row as the builders keep it, and the order of the
// rows. Reading rows from statements is the database layer's part (familydb/trees/DiagramRowsDb.h).
#include "family/trees/BoxCaption.h"
#include "family/trees/DiagramTree.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <vector>

namespace diagram_detail {

// BuildBoxCaption for many rows of one statement: the template is taken apart once (which of its
// fields the rows have is the same for every row), and each row's texts are put into the pieces.
// The result is BuildBoxCaption's; where putting texts into pieces could differ from its
// replacing one field after the other (a template with brackets outside its fields, a text with a
// "["), BuildBoxCaption itself runs.
class CaptionMaker {
public:
    CaptionMaker(const QString& captionTemplate, const CaptionRow& sample);
    QString make(const CaptionRow& row) const;

private:
    QString m_template;
    bool m_pieces = false;
    QStringList m_literals;   // literal i comes before field i; one more literal at the end
    QStringList m_fieldNames; // as the template writes them
};

struct PersonRow {
    qint64 key = 0;      // BLKISIKODU as a whole number
    double keyValue = 0; // as stored (for the order)
    QVariant gender;     // CINSIYET as stored (null or text)
    QDate dogTar;        // null date for none
    // Links as stored; NaN for null (or when the row lacks the column): WholeKey makes it 0.
    double baba = 0, anne = 0, es = 0;
    QString caption;
    int kind = -1;      // CINSIYET as an integer
    int genderRank = 0; // the server's order of CINSIYET (fast builders)

    QString genderText() const { return gender.isNull() ? QString() : gender.toString(); }
};

// A stored link or key read as a whole number (NaN, that is null: 0).
qint64 WholeKey(double v);

// ORDER BY K.CINSIYET, K.DOG_TAR, K.BLKISIKODU (after RankGenders).
inline bool RowBefore(const PersonRow& a, const PersonRow& b)
{
    if (a.genderRank != b.genderRank)
        return a.genderRank < b.genderRank;
    if (a.dogTar.isNull() != b.dogTar.isNull())
        return a.dogTar.isNull();
    if (a.dogTar != b.dogTar)
        return a.dogTar < b.dogTar;
    return a.keyValue < b.keyValue;
}

// The statement text from its lines.
QString Lines(const QStringList& lines);

// Keys as a comma-separated list of plain numbers.
QString KeyList(const std::vector<qint64>& keys, size_t from, size_t count);

TreeNode* AddRowNode(TreeNodes& tree, TreeNode* parent, const PersonRow& row, int kind);

// The select lists and joins of the by-spouse walk as first written, which the fast builders
// keep.
QString SpouseSelect(); // the by-spouse walk's spouse rows
QString ChildSelect();  // the by-spouse walk's child rows
QString JoinMother();
QString JoinFather();

// The field names of a caption template, as BuildBoxCaption finds them.
QStringList TemplateFieldNames(const QString& captionTemplate);

// By-spouse spouse kind: 2 for "0", 3 for "1", -1 (no box) otherwise.
int SpouseKind(const QVariant& cinsiyet);

} // namespace diagram_detail

// The box kind of a CINSIYET value read as an integer (-1 when it is not a number).
int GenderBoxKind(const QVariant& cinsiyet);
