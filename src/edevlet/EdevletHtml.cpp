// The saved web page. Pages saved from a browser are rarely well-formed, so Qt's HTML reader
// (QTextDocument) takes them, and its tables are walked.
#include "edevlet/EdevletFile.h"

#include <QStringDecoder>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

namespace {

// Turns a table into rows of cell text. A spanned cell is read once, at its top-left position, so
// such rows have fewer entries than the table has columns. The paragraph and line separators that
// selectedText puts in place of line breaks become '\n', so a multi-line cell keeps its lines.
QList<QStringList> cellsOf(QTextTable* table)
{
    QList<QStringList> rows;
    for (int r = 0; r < table->rows(); ++r) {
        QStringList row;
        for (int c = 0; c < table->columns(); ++c) {
            const QTextTableCell cell = table->cellAt(r, c);
            if (cell.column() != c || cell.row() != r)
                continue; // the rest of a spanned cell
            QTextCursor cursor = cell.firstCursorPosition();
            cursor.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
            QString text = cursor.selectedText();
            text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
            text.replace(QChar::LineSeparator, QLatin1Char('\n'));
            row << text;
        }
        rows << row;
    }
    return rows;
}

// Depth-first walk: tables inside other frames or table cells are collected too, each parent
// before its children, so an outer layout table comes before a data table nested in it.
void collectTables(QTextFrame* frame, QList<QTextTable*>& out)
{
    for (QTextFrame* child : frame->childFrames()) {
        if (auto* table = qobject_cast<QTextTable*>(child))
            out << table;
        collectTables(child, out);
    }
}

} // namespace

EdevletReport ReadEdevletHtml(const QByteArray& bytes)
{
    // The encoding comes from a byte-order mark or the page's charset declaration, and is UTF-8
    // when neither is found.
    QStringDecoder decoder(QStringConverter::encodingForHtml(bytes).value_or(QStringConverter::Utf8));
    const QString html = decoder.decode(bytes);
    QTextDocument document;
    document.setHtml(html);
    QList<QTextTable*> tables;
    collectTables(document.rootFrame(), tables);
    // Tables are tried in document order; the first one EdevletRowsFromCells accepts is returned,
    // and each one that throws is skipped.
    for (QTextTable* table : tables) {
        try {
            EdevletReport report = EdevletRowsFromCells(cellsOf(table));
            // A page without a closing html tag is taken as partly saved: the report is still
            // returned, with a warning placed first among its problems.
            if (!html.contains(QLatin1String("</html>"), Qt::CaseInsensitive))
                report.problems.prepend(QStringLiteral("Web sayfası yarım kaydedilmiş görünüyor (sayfanın sonu yok); "
                                                       "son satırlar eksik olabilir."));
            return report;
        } catch (const EdevletReadError&) {
            // another table of the page (a menu, a frame)
        }
    }
    // Reached when no table was accepted, including a page with no tables at all.
    throw EdevletReadError{QStringLiteral("Web sayfasında e-Devlet Alt-Üst Soy Bilgisi tablosu bulunamadı. "
                                          "Sayfayı sorgu sonucu ekrandayken \"Farklı Kaydet\" ile kaydedin.")};
}
