/*
 * Opens the Firebird database named on the command line, checks that it is a Tavrion database, and
 * runs the table commands info, list, kin1, kin2 and cousins. OpenDatabase must succeed before any
 * Run function is called. Each Run function starts its own transaction and prepares the statements
 * built by the filter and kinship layers. It writes the rows through a TableWriter in the chosen
 * format and then calls finish. The kinship commands first read the person's two parent links with
 * personLinks, which throws when the key is unknown.
 */
#include "Commands.h"

#include "TableWriter.h"
#include "family/kinship/CousinKin.h"
#include "family/kinship/FirstDegreeKin.h"
#include "family/kinship/SecondDegreeKin.h"
#include "family/search/KisiFilter.h"
#include "core/SqlText.h"
#include "fb/Firebird.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cstdio>

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

// Prepares sql on the caller's transaction and returns the first column of the first row, or a
// null QVariant when no row comes back.
QVariant single(fb::Database& db, fb::Transaction& tr, const QString& sql)
{
    fb::Statement st(db, tr);
    st.prepare(sql);
    st.execute();
    return st.fetch() ? st.value(0) : QVariant();
}

// The name is placed inside the quotes unescaped, so it must be an upper-case name without
// apostrophes, the form in which Firebird stores unquoted identifiers.
bool tableExists(fb::Database& db, fb::Transaction& tr, const QString& table)
{
    return single(db, tr, u("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = '") + table + u("'")).toInt()
           > 0;
}

} // namespace

bool IsServerDatabase(const QString& database)
{
    // At least two characters without slash, backslash or colon, an optional /digits, then a
    // colon. "srv/3050:/d/a.fdb" matches; "C:\a.fdb" does not, because "C" is one character;
    // "/d/a.fdb" does not, because it starts with a slash.
    static const QRegularExpression server(QStringLiteral("^[^/\\\\:]{2,}(/[0-9]+)?:"));
    return server.match(database).hasMatch();
}

void OpenDatabase(fb::Database& db, const CliArgs& args)
{
    QString name = args.database;
    // A server path is passed on as given. A local file is checked first, so a missing file or a
    // folder gets a plain message instead of the engine's error, and the file's absolute path is
    // used.
    if (!IsServerDatabase(name)) {
        const QFileInfo info(name);
        if (!info.exists())
            throw CommandError{u("Veritabanı dosyası bulunamadı : ") + name};
        if (!info.isFile())
            throw CommandError{u("Veritabanı bir dosya değil : ") + name};
        name = info.absoluteFilePath();
    }
    db.setDatabaseName(name);
    db.setParams({u("user_name=") + args.user, u("password=") + args.password, u("lc_ctype=WIN1254")});
    try {
        db.open();
    } catch (const fb::Error& e) {
        // A file on a read-only medium (a CD, a write-protected stick): the engine opens a
        // database for writing only, so the commands that only read use a private copy.
        if (e.text().contains(u("no permission for read-write access")) && args.command != u("import")) {
            // Static, so the folder and the copy live until the program ends and are removed then;
            // any earlier copy of the same name in this run is deleted first, because QFile::copy
            // does not overwrite.
            static QTemporaryDir copyFolder;
            const QString copy = copyFolder.filePath(QFileInfo(name).fileName());
            QFile::remove(copy);
            // The copy is made writable for the owner, since a copy of a read-only file can keep
            // that permission and the engine would refuse it again.
            if (copyFolder.isValid() && QFile::copy(name, copy)
                && QFile::setPermissions(copy, QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
                // The notice goes to stderr, so the table written to standard output is left
                // unchanged.
                std::fprintf(stderr, "%s\n",
                             u("tavrion-cli: Veritabanı dosyasına yazılamıyor (salt okunur ortam); dosyanın geçici "
                               "bir kopyası okunuyor, hiçbir değişiklik kaydedilmez.")
                                 .toUtf8()
                                 .constData());
                db.setDatabaseName(copy);
                // A failure of this second open is not caught here and leaves as fb::Error, not as
                // CommandError.
                db.open();
                return;
            }
        }
        // Known engine messages are recognized by substring and replaced by a Turkish explanation,
        // which keeps the engine text for most of them. Other messages pass on verbatim, and so
        // does a read-only file opened for import.
        QString why = e.text();
        if (why.contains(u("user name and password")))
            why = u("Kullanıcı adı ya da parola hatalı.");
        else if (why.contains(u("Unable to complete network request")))
            why = u("Sunucuya bağlanılamadı.\n") + e.text();
        else if (why.contains(u("File size is less than expected")) || why.contains(u("not a valid database"))
                 || why.contains(u("unsupported on-disk structure")))
            why = u("Dosya bir Firebird veritabanı değil ya da bozuk.\n") + e.text();
        else if (why.contains(u("\"lock\" operation")) || why.contains(u("already opened"), Qt::CaseInsensitive))
            why = u("Veritabanı başka bir program tarafından kullanılıyor olabilir; sunucu üzerinden bağlanın.\n")
                  + e.text();
        throw CommandError{u("Veritabanı açılamadı : ") + args.database + u("\n") + why};
    }
}

void RequireTavrionDatabase(fb::Database& db, const CliArgs& args)
{
    // A short transaction of its own, committed before the check can throw, so none is left open.
    fb::Transaction tr(db);
    tr.start();
    const bool tavrion = tableExists(db, tr, u("KISI"));
    tr.commit();
    if (!tavrion)
        throw CommandError{u("Bu veritabanı bir Tavrion veritabanı değil (KISI tablosu yok) : ") + args.database};
}

void RunInfo(fb::Database& db, const CliArgs& args, QTextStream& out)
{
    fb::Transaction tr(db);
    tr.start();
    if (!tableExists(db, tr, u("KISI")))
        throw CommandError{u("Bu veritabanı bir Tavrion veritabanı değil (KISI tablosu yok) : ") + args.database};
    // The on-disk structure version of the file, shown as "major.minor".
    const fb::OdsVersion ods = db.odsVersion();
    const QVariant persons = single(db, tr, u("SELECT COUNT(*) FROM KISI"));
    // EVLILIK and AYAR may be missing. Without EVLILIK the marriage count is 0, and without AYAR
    // the version is empty. FIRST 1 with ORDER BY BLAYARKODU takes the settings row with the
    // lowest key.
    const QVariant marriages =
        tableExists(db, tr, u("EVLILIK")) ? single(db, tr, u("SELECT COUNT(*) FROM EVLILIK")) : QVariant(0);
    const QVariant version = tableExists(db, tr, u("AYAR"))
                                 ? single(db, tr, u("SELECT FIRST 1 PROG_SURUM FROM AYAR ORDER BY BLAYARKODU"))
                                 : QVariant();
    // Committed before writing, since every value is already held in a QVariant.
    tr.commit();
    TableWriter w(out, args.format, {u("DOSYA"), u("ODS"), u("KISI_SAYISI"), u("EVLILIK_SAYISI"), u("PROG_SURUM")});
    w.row({db.databaseName(), QStringLiteral("%1.%2").arg(ods.major).arg(ods.minor), persons, marriages,
           version.toString().trimmed()});
    w.finish();
}

void RunList(fb::Database& db, const CliArgs& args, QTextStream& out)
{
    fb::Transaction tr(db);
    tr.start();
    fb::Statement st(db, tr);
    st.prepare(JoinStatement(BuildListStatement(args.criteria)));
    st.execute();
    // The photograph is binary: it has no place in a text table.
    std::vector<int> shown;
    QStringList names;
    for (int i = 0; i < st.columnCount(); ++i) {
        const fb::Column& c = st.column(i);
        // Blob subtype 1 is text and is kept; other blobs are dropped. The header names and the
        // row values both come from shown, so the columns stay aligned.
        if (c.type == fb::SqlType::Blob && c.subType != 1)
            continue;
        shown.push_back(i);
        names << c.name;
    }
    TableWriter w(out, args.format, names);
    while (st.fetch()) {
        QVariantList values;
        values.reserve(qsizetype(shown.size()));
        for (int i : shown)
            values << st.value(i);
        w.row(values);
    }
    w.finish();
    tr.commit();
}

namespace {

// The relatives column set, in the grids' order; the parents' rows leave the names empty.
const char* const kKinColumns[] = {
    "AD",       "SOYAD",  "ANNE_ADI_2", "BABA_ADI_2", "AILE_AD",  "OZEL_KOD1", "OZEL_KOD2", "KAY_TAR",   "BABA_KOD",
    "ANNE_KOD", "ES_KOD", "CNS",        "DOG_TAR",    "OL_TAR",   "DOG_YER",   "M_HAL",     "ASKERLIK",  "ADRES",
    "IL",       "ILCE",   "TEL1",       "TEL2",       "CEP_TEL1", "CEP_TEL2",  "K_NOT",     "MEZUNIYET", "OKUL_AD",
    "O_IL",     "O_ILCE", "E_NOT",      "TIC_UNV",    "T_NOT",    "IS_TEL",    "IS_FAX",    "IS_ADRES",  "IS_IL",
    "IS_ILCE",  "SAGLIK", "S_NOT",      "BLKISIKODU", "KISI_KOD"};

// Chooses both the LISTE word of the rows and which relation function fills DURUM.
enum class KinList { Parents, Children, Siblings };

void writeKinRows(fb::Database& db, fb::Transaction& tr, const QStringList& statement, KinList list, const QString& p,
                  const QString& f, const QString& m, TableWriter& w)
{
    // An empty statement writes no rows, and the header written by the caller still stands.
    if (statement.isEmpty())
        return;
    fb::Statement st(db, tr);
    st.prepare(JoinStatement(statement));
    st.execute();
    const QString name = list == KinList::Parents ? u("ebeveyn") : list == KinList::Children ? u("cocuk") : u("kardes");
    while (st.fetch()) {
        // Looks a column up by name on each row. A column the statement does not return gives a
        // null value, so one header fits all three lists.
        auto field = [&](const char* column) -> QVariant {
            const int i = st.columnIndex(QLatin1String(column));
            return i < 0 ? QVariant() : st.value(i);
        };
        QString durum;
        if (list == KinList::Parents)
            durum = ParentRelation(field("CINSIYET"), field("BLKISIKODU"), f, m);
        else if (list == KinList::Children)
            durum = ChildRelation(field("BABA_KOD"), field("ANNE_KOD"), p);
        else
            durum = SiblingRelation(field("BABA_KOD"), field("ANNE_KOD"), f, m);
        QVariantList values{name, durum};
        for (const char* column : kKinColumns) {
            const QLatin1String c(column);
            // CNS is not read directly: it is the text of CINSIYET. The parents' names are cut to
            // the grid widths kAnneAdi2Width and kBabaAdi2Width.
            if (c == QLatin1String("CNS"))
                values << GenderText(field("CINSIYET"));
            else if (c == QLatin1String("ANNE_ADI_2"))
                values << FitParentName(field(column), kAnneAdi2Width);
            else if (c == QLatin1String("BABA_ADI_2"))
                values << FitParentName(field(column), kBabaAdi2Width);
            else
                values << field(column);
        }
        w.row(values);
    }
    // Closes the cursor before the caller prepares the next list on the same transaction.
    st.closeCursor();
}

} // namespace

namespace {

// f holds BABA_KOD and m holds ANNE_KOD, both as text from KeyText.
struct PersonLinks {
    QString f, m;
};

// F and M of the person as the screens read them (a link stored as 0 is none).
PersonLinks personLinks(fb::Database& db, fb::Transaction& tr, const QString& p)
{
    fb::Statement st(db, tr);
    // QuotedStr turns the key into a quoted SQL literal.
    st.prepare(u("SELECT BABA_KOD, ANNE_KOD FROM KISI WHERE BLKISIKODU=") + QuotedStr(p));
    st.execute();
    if (!st.fetch())
        throw CommandError{u("Kişi bulunamadı : ") + p};
    PersonLinks links{KeyText(st.value(0)), KeyText(st.value(1))};
    st.closeCursor();
    return links;
}

enum class WiderKin { SecondDegree, Cousins };

// The relatives column set without the first-degree lists' parent names.
QStringList widerKinColumns()
{
    // Keeps the order of kKinColumns and leaves out only ANNE_ADI_2 and BABA_ADI_2.
    QStringList names;
    for (const char* column : kKinColumns)
        if (qstrcmp(column, "ANNE_ADI_2") != 0 && qstrcmp(column, "BABA_ADI_2") != 0)
            names << QLatin1String(column);
    return names;
}

void runWiderKin(fb::Database& db, const CliArgs& args, QTextStream& out, WiderKin kin)
{
    fb::Transaction tr(db);
    tr.start();
    const QString p = args.person;
    const PersonLinks links = personLinks(db, tr, p);
    const QStringList columns = widerKinColumns();
    // Header: DURUM and DURUMU_C, then KUZENLIK_STR for cousins only, then the shared columns.
    QStringList names{u("DURUM"), u("DURUMU_C")};
    if (kin == WiderKin::Cousins)
        names << u("KUZENLIK_STR");
    TableWriter w(out, args.format, names + columns);
    const QStringList statement =
        kin == WiderKin::Cousins ? CousinsStatement(p, links.f, links.m) : SecondDegreeStatement(p, links.f, links.m);
    if (!statement.isEmpty()) {
        fb::Statement st(db, tr);
        st.prepare(JoinStatement(statement));
        st.execute();
        // Column positions are looked up once per statement; -1 marks a column the statement
        // lacks, which comes out as a null value.
        std::vector<int> at;
        for (const QString& c : columns)
            at.push_back(st.columnIndex(c));
        const int gender = st.columnIndex(u("CINSIYET"));
        while (st.fetch()) {
            auto field = [&](const char* column) { return st.value(st.columnIndex(QLatin1String(column))); };
            // The first result column is taken as DURUM, the code that the relation and
            // cousin-parent helpers turn into text.
            const QVariant durum = st.value(0);
            QVariantList values{durum};
            if (kin == WiderKin::Cousins)
                values << CousinRelation(durum)
                       << CousinParentText(durum, field("ANNE_ADI"), field("ANNE_SOYADI"), field("BABA_ADI"),
                                           field("BABA_SOYADI"));
            else
                values << SecondDegreeRelation(durum, st.value(gender));
            // CNS is again the text of CINSIYET; every other column is copied from its looked-up
            // position.
            for (qsizetype i = 0; i < columns.size(); ++i)
                values << (columns[i] == u("CNS") ? GenderText(st.value(gender))
                           : at[size_t(i)] < 0    ? QVariant()
                                                  : st.value(at[size_t(i)]));
            w.row(values);
        }
        st.closeCursor();
    }
    w.finish();
    tr.commit();
}

} // namespace

void RunKin1(fb::Database& db, const CliArgs& args, QTextStream& out)
{
    fb::Transaction tr(db);
    tr.start();
    const QString p = args.person;
    const PersonLinks links = personLinks(db, tr, p);
    const QString f = links.f, m = links.m;
    // Header: LISTE and DURUM, then every column of kKinColumns, parent names included.
    QStringList names{u("LISTE"), u("DURUM")};
    for (const char* column : kKinColumns)
        names << QLatin1String(column);
    TableWriter w(out, args.format, names);
    // The screen's order: parents, children, siblings.
    writeKinRows(db, tr, ParentsStatement(f, m), KinList::Parents, p, f, m, w);
    writeKinRows(db, tr, ChildrenStatement(p), KinList::Children, p, f, m, w);
    writeKinRows(db, tr, SiblingsStatement(p, f, m), KinList::Siblings, p, f, m, w);
    w.finish();
    tr.commit();
}

void RunKin2(fb::Database& db, const CliArgs& args, QTextStream& out)
{
    runWiderKin(db, args, out, WiderKin::SecondDegree);
}

void RunCousins(fb::Database& db, const CliArgs& args, QTextStream& out)
{
    runWiderKin(db, args, out, WiderKin::Cousins);
}
