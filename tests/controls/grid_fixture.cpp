/*
 * Builds the world the grid tests share. It creates a fresh database file under the temporary home
 * with a person table P and four rows chosen for awkward texts, a dataset over it ordered by ID,
 * and a grid named ZYRXDBGrid1 on a 640 by 300 form named F_TestF. GridUrlRecorder takes over file
 * URLs while it lives, so exports record their files instead of opening them. Tests add columns
 * and open the dataset themselves after SetUp.
 */
#include "grid_fixture.h"
#include "core/AppPaths.h"

#include <QDesktopServices>
#include <QFile>
#include <QVBoxLayout>

// While this object lives, every file URL given to QDesktopServices::openUrl reaches open().
GridUrlRecorder::GridUrlRecorder() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "open"); }
GridUrlRecorder::~GridUrlRecorder() { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
void GridUrlRecorder::open(const QUrl& url) { opened << url.toLocalFile(); }

void GridFixture::SetUp()
{
    db.setDatabaseName(home.path() + "grid.fdb");
    db.setParams({"user_name=SYSDBA", "password=x", "lc_ctype=WIN1254"});
    db.create();
    fb::Transaction ddl(db);
    db.executeImmediate(ddl, "CREATE TABLE P (ID INTEGER NOT NULL PRIMARY KEY, "
                             "AD VARCHAR(30) CHARACTER SET WIN1254 COLLATE PXW_TURK, "
                             "SOYAD VARCHAR(30) CHARACTER SET WIN1254 COLLATE PXW_TURK, "
                             "NOTLAR VARCHAR(200) CHARACTER SET WIN1254, DOG DATE, TUTAR DOUBLE PRECISION)");
    // The table is committed before the inserts that use it.
    ddl.commit();
    // The rows hold a CR LF pair, quotes, a tab, a lone LF, HTML characters, a single-space name
    // and NULL dates and amounts, for the export tests.
    db.executeImmediate(ddl, "INSERT INTO P VALUES (1, 'Ali', 'Yılmaz', 'birinci' || ASCII_CHAR(13) || ASCII_CHAR(10) "
                             "|| 'ikinci', '1950-03-01', 12.5)");
    db.executeImmediate(ddl, "INSERT INTO P VALUES (2, 'Ayşe', 'Kaya', 'iki \"tırnak\" var', NULL, NULL)");
    db.executeImmediate(
        ddl, "INSERT INTO P VALUES (3, '<b>&', 'Şahin', 'sekme' || ASCII_CHAR(9) || 'var', '2001-12-31', 7)");
    db.executeImmediate(ddl, "INSERT INTO P VALUES (4, ' ', 'Öz', 'yalnız' || ASCII_CHAR(10) || 'LF', NULL, 1000)");
    ddl.commit();
    // Later work, the dataset's included, defaults to tr.
    db.setDefaultTransaction(&tr);

    ds = std::make_unique<Dataset>(db, tr);
    ds->setSql("SELECT * FROM P ORDER BY ID");
    form = std::make_unique<QWidget>();
    form->setObjectName("F_TestF");
    form->resize(640, 300);
    auto* layout = new QVBoxLayout(form.get());
    grid = new DataGrid(form.get());
    grid->setObjectName("ZYRXDBGrid1");
    layout->addWidget(grid);
    grid->setDataset(ds.get());
}

void GridFixture::TearDown()
{
    // The form, and the grid in it, go before the dataset the grid was given.
    form.reset();
    ds.reset();
    if (tr.active())
        tr.commit();
}

void GridFixture::defineColumns()
{
    grid->addColumn("ID", "No", 40);
    grid->addColumn("AD", "Adı", 80);
    grid->addColumn("SOYAD", "Soyadı", 90);
    grid->addColumn("NOTLAR", "Notlar", 150);
    grid->addColumn("DOG", "Doğum Tar.", 90);
}

QString GridFixture::iniDir() const { return IniDir(); }

QByteArray GridFixture::readAll(const QString& path)
{
    QFile f(path);
    // A file that cannot be opened gives an empty array, which tests use to see that a file is
    // gone.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void GridFixture::writeAll(const QString& path, const QByteArray& data)
{
    QFile f(path);
    // Truncate, so an older, longer content cannot remain.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(data);
}

QStringList GridFixture::fieldOrder() const
{
    QStringList out;
    for (const GridColumn& c : grid->columns())
        out << c.fieldName;
    return out;
}
