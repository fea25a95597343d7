/*
 * Turns a grid's visible columns into export lines and writes them to files. GridTextLines and
 * GridHtmlLines build a header from the column titles, then add one line per dataset row through
 * walkRows, which moves the dataset's cursor over every row while its signals are blocked. The two
 * export functions create the folder, choose the file name, write the lines through writeFile and
 * pass the file to openFile. Write failures and the lack of a free file name are thrown as
 * std::runtime_error with a message for the user.
 */
#include "controls/GridExport.h"
#include "controls/DataGrid.h"
#include "core/Messages.h"
#include "core/ShellOpen.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalBlocker>

#include <functional>
#include <stdexcept>

namespace {

// Walks every row of the grid's dataset with its after-scroll handler held back and its
// controls frozen; the handler runs once at the end, on the last row.
void walkRows(DataGrid* grid, const std::function<void()>& perRow)
{
    Dataset& ds = *grid->dataset();
    // The handler is moved out and the member set to null so that the row moves made by the walk
    // cannot fire it; restore puts it back on both the normal and the exception path.
    Dataset::Handler handler = std::move(ds.afterScroll);
    ds.afterScroll = nullptr;
    grid->setFollowDataset(false);
    auto restore = [&] {
        ds.afterScroll = handler;
        grid->setFollowDataset(true);
    };
    try {
        ds.recordCount(); // every row reaches the views before they are frozen
        ds.first();
        {
            // Blocking keeps bound controls from following each next(); the block ends at the
            // closing brace, so only the single currentChanged below gets through.
            const QSignalBlocker frozen(&ds);
            for (; !ds.eof(); ds.next()) {
                perRow();
                // Runs once per row so that the window stays responsive during a long walk.
                QCoreApplication::processEvents();
            }
        }
        emit ds.currentChanged(ds.recNo()); // bound controls show the row the walk ended on
    } catch (...) {
        restore();
        throw;
    }
    restore();
    // The handler runs only when the dataset had one before the walk.
    if (ds.afterScroll)
        ds.afterScroll(ds);
}

std::vector<int> visibleColumns(const DataGrid* grid)
{
    std::vector<int> cols;
    // Keeps the grid's column order; hidden columns are left out of both the title line and the
    // rows.
    for (int i = 0; i < grid->columnCount(); ++i)
        if (grid->column(i).visible)
            cols.push_back(i);
    return cols;
}

// Line breaks become blanks so that each row stays one line of the file.
QString oneLine(QString t)
{
    // The CR LF pair is replaced first so that it becomes a single blank rather than two.
    t.replace(QLatin1String("\r\n"), QLatin1String(" "));
    t.replace(QLatin1Char('\r'), QLatin1Char(' '));
    t.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return t;
}

QString htmlText(QString t)
{
    t = oneLine(t);
    t.remove(QLatin1Char('"'));
    // Escaping comes before the blanks are replaced, so the ampersands added for blanks are not
    // escaped again: "a  <b" becomes "a&nbsp&nbsp&lt;b", and runs of blanks keep their width.
    return t.toHtmlEscaped().replace(QLatin1Char(' '), QLatin1String("&nbsp"));
}

void writeFile(const QString& path, const QStringList& lines, const char* lineEnd)
{
    QFile f(path);
    QByteArray out("\xEF\xBB\xBF"); // lets spreadsheet programs and browsers see UTF-8
    for (const QString& l : lines)
        out += l.toUtf8() + lineEnd;
    // The whole content is built in memory and written in one call; an open error, a short write
    // and a failed flush all raise the same error, and Truncate replaces any older content.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(out) != out.size() || !f.flush())
        throw std::runtime_error(
            QStringLiteral("%1 dosyası yazılamadı.").arg(QDir::toNativeSeparators(path)).toStdString());
}

void openFile(const QString& path)
{
    // The file is written either way; without a program for it the user still gets its place.
    if (!ShellOpen(path))
        ShowInfo(ExportNotOpenedText(path));
}

} // namespace

QString ExportNotOpenedText(const QString& path)
{
    return QStringLiteral(
               "Aktarılan liste şu dosyaya kaydedildi:\r\n%1\r\n\r\n"
               "Bu dosyayı açacak bir program bulunamadı; dosyayı uygun bir programla kendiniz açabilirsiniz.")
        .arg(QDir::toNativeSeparators(path));
}

QStringList GridTextLines(DataGrid* grid)
{
    if (!grid || !grid->dataActive())
        return {};
    const std::vector<int> cols = visibleColumns(grid);
    QStringList titles;
    for (int c : cols)
        titles << grid->column(c).title;
    QStringList lines{titles.join(QLatin1Char('\t'))};
    walkRows(grid, [&] {
        QStringList cells;
        for (int c : cols)
            cells << grid->currentText(c).replace(QLatin1Char('\t'), QLatin1Char(' '));
        QString line = oneLine(cells.join(QLatin1Char('\t')));
        line.remove(QLatin1Char('"'));
        lines << line;
    });
    return lines;
}

QStringList GridHtmlLines(DataGrid* grid)
{
    if (!grid || !grid->dataActive())
        return {};
    const std::vector<int> cols = visibleColumns(grid);
    QStringList lines{
        QStringLiteral("<HTML>"),
        QStringLiteral(
            "<STYLE TYPE=\"TEXT/CSS\"> TD {HEIGHT:12PX;FONT-FAMILY:TAHOMA;FONT-SIZE:12PX;BORDER-RIGHT:#000000 1px "
            "Solid;BORDER-BOTTOM:#000000 1px Solid}  .ALIGNRIGHT {TEXT-ALIGN : RIGHT} .ALIGNCENTER "
            "{TEXT-ALIGN:CENTER} </STYLE>"),
        QStringLiteral("<title>Rapor</title>"),
        QStringLiteral("<BODY>"),
        QStringLiteral("<TABLE BORDER= \"0\" CELLSPACING=\"0\" CELLPADDING=\"3\" style=\"BORDER-LEFT:#000000 1px "
                       "Solid;BORDER-TOP:#000000 1px Solid\">"),
    };
    QString header = QStringLiteral("<TR style=\"BACKGROUND=silver; color:black\">");
    for (int c : cols)
        header += QStringLiteral("<TD><strong>") + htmlText(grid->column(c).title) + QStringLiteral("</strong></TD>");
    lines << header + QStringLiteral("</TR>");
    walkRows(grid, [&] {
        QString row = QStringLiteral("<TR>");
        for (int c : cols) {
            const QString t = grid->currentText(c);
            const Qt::Alignment a = grid->columnAlignment(c);
            // An empty or single-blank cell gets "&nbsp" so that no cell of the table is left
            // empty.
            if (t.isEmpty() || t == QLatin1String(" "))
                row += QStringLiteral("<TD>&nbsp</TD>");
            else if (a & Qt::AlignRight)
                row += QStringLiteral("<TD class=ALIGNRIGHT>") + htmlText(t) + QStringLiteral("</TD>");
            else if (a & Qt::AlignHCenter)
                row += QStringLiteral("<TD class=ALIGNCENTER>") + htmlText(t) + QStringLiteral("</TD>");
            else
                row += QStringLiteral("<TD>") + htmlText(t) + QStringLiteral("</TD>");
        }
        lines << row + QStringLiteral("</TR>");
    });
    lines << QStringLiteral("</TABLE> </BODY> </HTML>");
    return lines;
}

QString FreeExportFile(const QString& basePath)
{
    // For basePath ".../liste", the candidates are liste1.txt, liste2.txt and so on up to
    // liste9999.txt. The file for liste1.txt is skipped when ".~lock.liste1.txt#" exists beside
    // it. Opening with Append creates a missing file without emptying an existing one, and the
    // first candidate that opens is returned.
    for (int n = 1; n < 10000; ++n) {
        const QString path = basePath + QString::number(n) + QStringLiteral(".txt");
        const QFileInfo info(path);
        // A spreadsheet program that has the file open keeps a lock file beside it.
        if (QFile::exists(info.path() + QStringLiteral("/.~lock.") + info.fileName() + QLatin1Char('#')))
            continue;
        QFile f(path);
        if (f.open(QIODevice::WriteOnly | QIODevice::Append))
            return path;
    }
    // Reached only after all 9999 candidates are locked or fail to open; the message names the
    // first candidate.
    throw std::runtime_error(QStringLiteral("%1 dosyası oluşturulamadı.")
                                 .arg(QDir::toNativeSeparators(basePath + QStringLiteral("1.txt")))
                                 .toStdString());
}

QString ExportGridToExcel(DataGrid* grid, const QString& basePath, int mode)
{
    (void)mode; // the program only ever opens the file in the spreadsheet program
    if (!grid || !grid->dataActive())
        return {};
    // The folder is created first so that FreeExportFile and writeFile can open files in it.
    QDir().mkpath(QFileInfo(basePath).absolutePath());
    const QStringList lines = GridTextLines(grid);
    const QString path = FreeExportFile(basePath);
    writeFile(path, lines, "\r\n");
    openFile(path);
    return path;
}

QString ExportGridToHtml(DataGrid* grid, const QString& basePath)
{
    if (!grid || !grid->dataActive())
        return {};
    QDir().mkpath(QFileInfo(basePath).absolutePath());
    const QStringList lines = GridHtmlLines(grid);
    const QString path = basePath + QStringLiteral(".html");
    // The HTML page ends its lines with LF alone, while the text export uses CR LF.
    writeFile(path, lines, "\n");
    openFile(path);
    return path;
}
