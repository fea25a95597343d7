#pragma once
// For the diagram builders' tests: an embedded database of the current structure on its own
// connection, rows written with chosen keys, and trees as text.
#include "core/SqlText.h"
#include "data/Schema.h"
#include "familydb/trees/DiagramBuilders.h"
#include "DiagramWalks.h"
#include "fb/Firebird.h"
#include "SchemaFixtures.h"
#include "ScratchDb.h"
#include "TestSupport.h"

#include <QString>
#include <QStringList>

#include <memory>

class DiagramBuildersDb : public ScratchDb {
public:
    using ScratchDb::ScratchDb;

    // gender and born are SQL texts ("'0'", "null", "'1990-05-01'").
    void person(qint64 key, const QString& ad, const QString& gender, qint64 father = 0, qint64 mother = 0,
                qint64 spouse = 0, const QString& born = QStringLiteral("null"),
                const QString& place = QStringLiteral("null"))
    {
        const auto link = [](qint64 k) { return k ? QString::number(k) : QStringLiteral("null"); };
        exec(QStringLiteral("INSERT INTO KISI (BLKISIKODU, KISI_KOD, AD, SOYAD, CINSIYET, BABA_KOD, ANNE_KOD, ES_KOD, "
                            "DOG_TAR, DOG_YER) VALUES (%1, 'T%1', %2, 'Soy', %3, %4, %5, %6, %7, %8)")
                 .arg(key)
                 .arg(QuotedStr(ad), gender, link(father), link(mother), link(spouse), born, place));
    }
};

// A tree as lines: two blanks per level, then key, ":" and kind, and with captions " " + the caption
// with its line breaks shown as "/".
inline QStringList TreeLines(const TreeNodes& tree, bool withCaptions = false)
{
    QStringList out;
    for (const TreeNode* n : tree.preOrder()) {
        QString line = QString(n->level() * 2, QLatin1Char(' ')) + QString::number(n->stateIndex) + QLatin1Char(':')
                       + QString::number(n->selectedIndex);
        if (withCaptions) {
            QString c = n->text;
            c.replace(QStringLiteral("\r\n"), QStringLiteral("/"));
            line += QLatin1Char(' ') + c;
        }
        out << line;
    }
    return out;
}
