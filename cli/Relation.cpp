/*
 * Answers how two persons are related, either for the two --person keys or for each line of a
 * --pairs file. The relation graph is loaded once, in a transaction that is committed before any
 * answer is worked out. In pair mode every line gets an output line whatever happens. Only at the
 * end are unanswered pairs turned into an error, so the output stays complete even when the
 * command fails.
 */
#include "Relation.h"

#include "Commands.h"
#include "familydb/relation/RelationGraphDb.h"
#include "family/relation/RelationText.h"
#include "fb/Firebird.h"

#include <QFile>
#include <QRegularExpression>

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

// The pairs of a --pairs file, read before the family so that a missing file costs nothing.
QStringList readPairLines(const QString& path)
{
    // Blank lines are dropped, and each kept line is trimmed.
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        throw CommandError{u("Kişi çiftleri dosyası okunamadı : ") + path + u("\n") + f.errorString()};
    QStringList lines;
    for (const QString& line : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n')))
        if (!line.trimmed().isEmpty())
            lines << line.trimmed();
    return lines;
}

// Returns 0 for text that is not a number or not positive, so 0 marks an invalid key.
qint64 keyOf(const QString& text)
{
    bool ok = false;
    const qint64 key = text.toLongLong(&ok);
    return ok && key > 0 ? key : 0;
}

} // namespace

void RunRelation(fb::Database& db, const CliArgs& args, QTextStream& out)
{
    const QStringList pairs = args.pairsFile.isEmpty() ? QStringList() : readPairLines(args.pairsFile);
    fb::Transaction tr(db);
    tr.start();
    const RelationGraph g = LoadRelationGraph(db, tr);
    tr.commit();
    if (args.pairsFile.isEmpty()) {
        // In single mode both keys must be in the graph; the first one missing is reported.
        int ends[2];
        for (int i = 0; i < 2; ++i) {
            ends[i] = g.indexOf(args.persons[i].toLongLong());
            if (ends[i] < 0)
                throw CommandError{QStringLiteral("Kişi bulunamadı : ") + args.persons[i]};
        }
        const RelationResult r = FindRelation(g, ends[0], ends[1]);
        out << RelationAnswerText(DescribeRelation(g, ends[0], ends[1], r));
        return;
    }
    // One line per pair, so a script reads the answers back in its own order.
    int unanswered = 0;
    // Keys may be separated by any run of spaces, commas or semicolons. For example, "12, 34"
    // splits into "12" and "34".
    static const QRegularExpression separator(u("[\\s,;]+"));
    for (const QString& line : pairs) {
        const QStringList keys = line.split(separator, Qt::SkipEmptyParts);
        QString answer;
        bool answered = false;
        if (keys.size() != 2 || !keyOf(keys[0]) || !keyOf(keys[1])) {
            answer = u("Geçersiz satır (iki pozitif tam sayı anahtar olmalı) : ") + line;
        } else {
            const int a = g.indexOf(keyOf(keys[0]));
            const int b = g.indexOf(keyOf(keys[1]));
            answered = a >= 0 && b >= 0;
            answer = answered ? DescribeRelation(g, a, b, FindRelation(g, a, b)).sentence
                              : u("Kişi bulunamadı : ") + (a < 0 ? keys[0] : keys[1]);
        }
        if (!answered)
            ++unanswered;
        // value() gives an empty text for a missing key, so a malformed line still prints two key
        // columns.
        out << keys.value(0) << '\t' << keys.value(1) << '\t' << answer << '\n';
    }
    out.flush();
    // The error comes only after every line has been written and flushed.
    if (unanswered > 0)
        throw CommandError{QString::number(unanswered) + u(" çift yanıtlanamadı.")};
}
