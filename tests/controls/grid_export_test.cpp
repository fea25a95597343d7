// Exports of the data grid: the tab-separated text file and the HTML page, the free file
// search and the dataset walk behind them.
#include "controls/GridExport.h"
#include "grid_fixture.h"
#include "core/AppPaths.h"

#include <QDir>
#include <QFile>
#include <QUrl>

#include <stdexcept>

namespace {

// SOYAD is hidden and DOG centred, and the record number is recorded each time afterScroll fires.
class GridExportTest : public GridFixture {
protected:
    void SetUp() override
    {
        GridFixture::SetUp();
        defineColumns();
        std::vector<GridColumn> cols = grid->columns();
        cols[2].visible = false;                 // SOYAD is not exported
        cols[4].alignment = ColumnAlign::Center; // DOG
        grid->setColumns(cols);
        ds->open();
        ds->afterScroll = [this](Dataset& d) { scrolls << d.recNo(); };
    }
    // The base name has no number or extension. The text export adds a number and ".txt"; the HTML
    // export adds ".html".
    QString base() const { return ProgramDir() + "TEMP/Temp"; }

    GridUrlRecorder urls;
    QList<int> scrolls;
};

TEST_F(GridExportTest, TextExportWritesTabsAndTakesOutLineBreaksAndQuotes)
{
    // The walk starts from a middle row, so its end position is a real change.
    ds->moveTo(1);
    scrolls.clear();
    // The last argument is the first number tried, hence Temp1.txt.
    const QString file = ExportGridToExcel(grid, base(), 1);

    EXPECT_EQ(file, ProgramDir() + "TEMP/Temp1.txt");
    // Three leading bytes come first, then tab-separated cells with CRLF line ends. SOYAD is left
    // out as hidden; the CR LF, lone LF and tab inside NOTLAR become single spaces; quotes are
    // taken out; NULL dates give empty cells; "<b>&" stays raw.
    const QByteArray expected = "\xEF\xBB\xBF"
                                "No\tAd\xC4\xB1\tNotlar\tDo\xC4\x9Fum Tar.\r\n"
                                "1\tAli\tbirinci ikinci\t01.03.1950\r\n"
                                "2\tAy\xC5\x9F"
                                "e\tiki t\xC4\xB1rnak var\t\r\n"
                                "3\t<b>&\tsekme var\t31.12.2001\r\n"
                                "4\t \tyaln\xC4\xB1z LF\t\r\n";
    EXPECT_EQ(readAll(file).toStdString(), expected.toStdString());
    // The file goes to the desktop as a file URL, which GridUrlRecorder catches.
    EXPECT_EQ(urls.opened, QStringList({file}));

    // The walk ran with the after-scroll handler held back; it runs once, on the last row,
    // and the grid stands there too.
    EXPECT_EQ(scrolls, QList<int>({3}));
    // recNo counts from 0, so 3 is the fourth and last row.
    EXPECT_EQ(ds->recNo(), 3);
    EXPECT_EQ(grid->currentIndex().row(), 3);
    ASSERT_TRUE(ds->afterScroll);
}

TEST_F(GridExportTest, TextExportSkipsFilesThatAreInUse)
{
    // TEMP is created so that the lock file can be written into it.
    QDir().mkpath(ProgramDir() + "TEMP");
    // Temp1.txt is open in a spreadsheet program (its lock file), Temp2.txt cannot be created.
    writeAll(ProgramDir() + "TEMP/.~lock.Temp1.txt#", "x");
    writeAll(ProgramDir() + "TEMP/Temp1.txt", "kept");
    // A folder with this name means no file called Temp2.txt can be created.
    QDir().mkpath(ProgramDir() + "TEMP/Temp2.txt");
    // Temp1 is skipped for its lock file and Temp2 because it cannot be a file, so Temp3 is the
    // first free name.
    EXPECT_EQ(FreeExportFile(base()), ProgramDir() + "TEMP/Temp3.txt");
    const QString file = ExportGridToExcel(grid, base(), 1);
    EXPECT_EQ(file, ProgramDir() + "TEMP/Temp3.txt");
    // The locked file's contents are untouched.
    EXPECT_EQ(readAll(ProgramDir() + "TEMP/Temp1.txt"), "kept");
    EXPECT_TRUE(readAll(file).contains("birinci ikinci"));

    // Once the spreadsheet program lets go, Temp1.txt is used again.
    QFile::remove(ProgramDir() + "TEMP/.~lock.Temp1.txt#");
    // Without the lock file, Temp1.txt is free again and is overwritten.
    EXPECT_EQ(ExportGridToExcel(grid, base(), 1), ProgramDir() + "TEMP/Temp1.txt");
}

TEST_F(GridExportTest, ExportThatCannotWriteAnywhereReportsIt)
{
    // A file called TEMP means the folder cannot be made, so no number works.
    writeAll(ProgramDir() + "TEMP", "a file where the folder should be");
    try {
        ExportGridToExcel(grid, base(), 1);
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        // The error names the first file tried.
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QString::fromUtf8("Temp1.txt dosyası oluşturulamadı.")))
            << e.what();
    }
    EXPECT_TRUE(urls.opened.isEmpty());
    ASSERT_TRUE(ds->afterScroll); // handed back although the export failed
}

// A desktop without a program for the file keeps the export and tells where it is.
TEST_F(GridExportTest, ExportThatNoProgramOpensSaysWhereTheFileIs)
{
    // openUrl reports failure here, and the messages vector records what the exports tell the
    // user.
    struct NoViewer : FakeDialogService {
        bool openUrl(const QUrl&) override { return false; }
    } dialogs;
    const QString files[] = {ExportGridToExcel(grid, base(), 1), ExportGridToHtml(grid, base())};
    // One message per export, in call order: text export first, then HTML.
    ASSERT_EQ(dialogs.messages.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(files[i].toStdString());
        ASSERT_FALSE(files[i].isEmpty());
        EXPECT_TRUE(readAll(files[i]).contains("birinci"));
        const MessageRequest& m = dialogs.messages[i];
        EXPECT_EQ(m.icon, MsgIcon::Information);
        // The message shows the path with native separators.
        EXPECT_TRUE(m.text.contains(QDir::toNativeSeparators(files[i]))) << m.text.toStdString();
        EXPECT_TRUE(m.text.contains(QString::fromUtf8("kaydedildi"))) << m.text.toStdString();
        EXPECT_TRUE(m.text.contains(QString::fromUtf8("açacak bir program bulunamadı"))) << m.text.toStdString();
    }
    EXPECT_TRUE(urls.opened.isEmpty());
    ASSERT_TRUE(ds->afterScroll);
}

TEST_F(GridExportTest, HtmlExportEscapesFieldTexts)
{
    const QString file = ExportGridToHtml(grid, base());
    // The HTML file carries no number.
    EXPECT_EQ(file, ProgramDir() + "TEMP/Temp.html");
    // Spaces become "&nbsp"; "<", ">" and "&" are escaped; the tab is kept. ID cells are right
    // aligned, DOG cells are centred only when they hold a date, and empty cells hold "&nbsp".
    const QString expected = QString::fromUtf8(
        "<HTML>\n"
        "<STYLE TYPE=\"TEXT/CSS\"> TD {HEIGHT:12PX;FONT-FAMILY:TAHOMA;FONT-SIZE:12PX;BORDER-RIGHT:#000000 1px Solid;"
        "BORDER-BOTTOM:#000000 1px Solid}  .ALIGNRIGHT {TEXT-ALIGN : RIGHT} .ALIGNCENTER {TEXT-ALIGN:CENTER} </STYLE>\n"
        "<title>Rapor</title>\n"
        "<BODY>\n"
        "<TABLE BORDER= \"0\" CELLSPACING=\"0\" CELLPADDING=\"3\" style=\"BORDER-LEFT:#000000 1px Solid;"
        "BORDER-TOP:#000000 1px Solid\">\n"
        "<TR style=\"BACKGROUND=silver; color:black\"><TD><strong>No</strong></TD><TD><strong>Adı</strong></TD>"
        "<TD><strong>Notlar</strong></TD><TD><strong>Doğum&nbspTar.</strong></TD></TR>\n"
        "<TR><TD class=ALIGNRIGHT>1</TD><TD>Ali</TD><TD>birinci&nbspikinci</TD><TD "
        "class=ALIGNCENTER>01.03.1950</TD></TR>\n"
        "<TR><TD class=ALIGNRIGHT>2</TD><TD>Ayşe</TD><TD>iki&nbsptırnak&nbspvar</TD><TD>&nbsp</TD></TR>\n"
        "<TR><TD class=ALIGNRIGHT>3</TD><TD>&lt;b&gt;&amp;</TD><TD>sekme\tvar</TD><TD "
        "class=ALIGNCENTER>31.12.2001</TD></TR>\n"
        "<TR><TD class=ALIGNRIGHT>4</TD><TD>&nbsp</TD><TD>yalnız&nbspLF</TD><TD>&nbsp</TD></TR>\n"
        "</TABLE> </BODY> </HTML>\n");
    const QByteArray bytes = readAll(file);
    // The three leading bytes are checked first, and the rest is compared as UTF-8.
    ASSERT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    EXPECT_EQ(QString::fromUtf8(bytes.mid(3)).toStdString(), expected.toStdString());
    EXPECT_EQ(urls.opened, QStringList({file}));
    // The HTML walk also leaves one afterScroll call, at the last row.
    EXPECT_EQ(scrolls, QList<int>({3}));

    // Always the same file, replaced.
    ds->close();
    ds->setSql("SELECT * FROM P WHERE ID > 1 ORDER BY ID");
    ds->open();
    // Different rows, same Temp.html: the file is replaced rather than numbered.
    EXPECT_EQ(ExportGridToHtml(grid, base()), file);
    EXPECT_FALSE(readAll(file).contains("<TD>Ali</TD>"));
}

TEST_F(GridExportTest, NothingIsWrittenWithoutAnOpenDataset)
{
    ds->close();
    EXPECT_TRUE(ExportGridToExcel(grid, base(), 1).isEmpty());
    EXPECT_TRUE(ExportGridToHtml(grid, base()).isEmpty());
    // Not even the TEMP folder is created.
    EXPECT_FALSE(QDir(ProgramDir() + "TEMP").exists());
    EXPECT_TRUE(urls.opened.isEmpty());
}

TEST_F(GridExportTest, EmptyListExportsTheTitlesOnly)
{
    ds->close();
    ds->setSql("SELECT * FROM P WHERE ID < 0");
    ds->open();
    scrolls.clear();
    const QString file = ExportGridToExcel(grid, base(), 1);
    EXPECT_EQ(readAll(file), QByteArray("\xEF\xBB\xBFNo\tAd\xC4\xB1\tNotlar\tDo\xC4\x9Fum Tar.\r\n"));
    // afterScroll still fires once for a walk over no rows.
    EXPECT_EQ(scrolls.size(), 1);
}

} // namespace
