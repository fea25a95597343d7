/*
 * Turns the tool's argument list into a checked CliArgs value, and supplies the help text, the
 * version line and date normalising. CliOptions is the table of every option: its name, the kind
 * of value it takes, its allowed choices and the commands that accept it. FindCliOption looks
 * names up in that table. ParseCliArgs makes one pass over the arguments, filling fields and
 * checking each value as it is read. Only after the loop, once the command is known, does it run
 * the checks for each command, ending with refuseForeignOptions against the table. Every failure
 * throws UsageError with a Turkish message that names the offending argument.
 */
#include "CliArgs.h"

#include "core/ProgramIdentity.h"

#include <QDate>
#include <QHash>
#include <QRegularExpression>

#include <functional>

namespace {

// Converts from UTF-8, because many literals here contain non-ASCII letters that a Latin-1
// conversion would corrupt.
QString u(const char* s) { return QString::fromUtf8(s); }

// Options that set a text criterion of the filter panel.
const QHash<QString, QString KisiFilterCriteria::*>& textOptions()
{
    // Built once, on the first call, as a function-local static. Each name maps to a
    // pointer-to-member of KisiFilterCriteria, so the parser stores a value with
    // a.criteria.*pointer instead of one branch per field. The same keys are also appended to the
    // option table as list-only options.
    static const QHash<QString, QString KisiFilterCriteria::*> options = {
        {u("--anahtar-bas"), &KisiFilterCriteria::blKisiKoduFrom},
        {u("--anahtar-son"), &KisiFilterCriteria::blKisiKoduTo},
        {u("--kod"), &KisiFilterCriteria::kisiKod},
        {u("--aile-adi"), &KisiFilterCriteria::aileAd},
        {u("--lakap"), &KisiFilterCriteria::lakap},
        {u("--ozel-kod1"), &KisiFilterCriteria::ozelKod1},
        {u("--ozel-kod2"), &KisiFilterCriteria::ozelKod2},
        {u("--ad"), &KisiFilterCriteria::ad},
        {u("--soyad"), &KisiFilterCriteria::soyad},
        {u("--dogum-yeri"), &KisiFilterCriteria::dogYer},
        {u("--kaydeden"), &KisiFilterCriteria::kaydeden},
        {u("--duzenleyen"), &KisiFilterCriteria::duzenleyen},
    };
    return options;
}

// Works the same way as textOptions, but for date criteria. The parser stores these values only
// after FilterDateText has turned them into dd.MM.yyyy, so an unreadable date never reaches the
// criteria.
const QHash<QString, QString KisiFilterCriteria::*>& dateOptions()
{
    static const QHash<QString, QString KisiFilterCriteria::*> options = {
        {u("--kayit-bas"), &KisiFilterCriteria::kayTarFrom},
        {u("--kayit-son"), &KisiFilterCriteria::kayTarTo},
        {u("--dogum-bas"), &KisiFilterCriteria::dogTarFrom},
        {u("--dogum-son"), &KisiFilterCriteria::dogTarTo},
    };
    return options;
}

// Accepts a field name in any case, "yok" for no sorting (-1), or the index itself from -1 to 5.
// For example, "Soyad" gives 3 and "4" gives 4. "6" fails because it is not below names.size(), so
// it falls through to the error.
int sortIndexOf(const QString& text)
{
    const QStringList names = {u("anahtar"), u("kod"), u("ad"), u("soyad"), u("anne"), u("baba")};
    if (const int i = names.indexOf(text.toLower()); i >= 0)
        return i;
    if (text == u("yok"))
        return -1;
    bool ok = false;
    const int n = text.toInt(&ok);
    if (ok && n >= -1 && n < names.size())
        return n;
    throw UsageError{u("Geçersiz sıralama : ") + text + u(" (anahtar, kod, ad, soyad, anne, baba ya da yok)")};
}

// Surrounding spaces are ignored, and the range 10 to 1000 is inclusive. So " 150" gives 150,
// while "5" or "150%" is refused.
int zoomOf(const QString& text)
{
    bool ok = false;
    const int percent = text.trimmed().toInt(&ok);
    if (!ok || percent < 10 || percent > 1000)
        throw UsageError{u("Geçersiz yakınlaştırma : ") + text + u(" (10 ile 1000 arasında bir yüzde olmalı)")};
    return percent;
}

// Runs only for the diagram command, after the loop. The checks go in this order, so the first
// missing piece is the one reported: kind, known kind, person, integer key, then destination.
void checkDiagramArgs(const CliArgs& a)
{
    if (a.diagramKind.isEmpty())
        throw UsageError{u("Şema türü belirtilmedi: diagram desc, anc, spouse, kin2 ya da cousins.")};
    if (!CliDiagramKinds().contains(a.diagramKind))
        throw UsageError{u("Bilinmeyen şema türü : ") + a.diagramKind + u(" (desc, anc, spouse, kin2 ya da cousins)")};
    if (a.person.trimmed().isEmpty())
        throw UsageError{u("Kişi belirtilmedi: --person ANAHTAR gerekli.")};
    bool ok = false;
    // Only the ok flag matters here and the parsed number is discarded. Any integer passes this
    // check, including 0 or a negative key.
    a.person.trimmed().toLongLong(&ok);
    if (!ok)
        throw UsageError{u("Geçersiz kişi anahtarı : ") + a.person + u(" (tam sayı olmalı)")};
    // At least one destination is required. Giving both --out and --tree is not refused here.
    if (a.outFile.isEmpty() && !a.printTree)
        throw UsageError{u("Şemanın nereye yazılacağı belirtilmedi: --out DOSYA ya da --tree gerekli.")};
}

// An option given to a command that does not use it would be ignored in silence.
void refuseForeignOptions(const CliArgs& a, const QStringList& given)
{
    // Names missing from the table are skipped, as are options with an empty command list (help
    // and version) and options listed for this command. The first option left over stops parsing.
    // For example, --zoom given with list names diagram as its only command.
    for (const QString& name : given) {
        const CliOption* o = FindCliOption(name);
        if (!o || o->commands.isEmpty() || o->commands.contains(a.command))
            continue;
        // --db is refused for backup because backup is not in databaseCommands. That case gets its
        // own message pointing to --from.
        if (name == u("--db") && a.command == u("backup"))
            throw UsageError{u("--db seçeneği backup komutuyla kullanılmaz: backup bir dizindeki bütün "
                               "veritabanlarını yedekler; dizini --from DİZİN ile verin.")};
        throw UsageError{name + u(" seçeneği ") + a.command + u(" komutuyla kullanılmaz (kullanıldığı komutlar: ")
                         + o->commands.join(u(", ")) + u(").")};
    }
}

// kShareSelections is both the Choice list of --select in the table and the set that the parser
// checks --select against. kShareRemarks is checked item by item for --remarks.
const QStringList kShareSelections{u("all"), u("desc"), u("anc"), u("both"), u("keys")};
const QStringList kShareRemarks{u("kisisel"), u("egitim"), u("saglik"), u("is"), u("evlilik"), u("hepsi")};

// Takes a non-const CliArgs because --keys can rewrite the selection. A given person must be a
// positive integer written in its plain form. The round trip through QString::number rejects
// "012", "+5" and "12abc": the last parses to 0 and fails the <= 0 test.
void checkShareArgs(CliArgs& a)
{
    if (a.shareFile.isEmpty())
        throw UsageError{u("share için sayfa dosyası belirtilmedi: tavrion-cli share DOSYA.html --db VERİTABANI")};
    if (!a.person.isEmpty() && (a.person.toLongLong() <= 0 || QString::number(a.person.toLongLong()) != a.person))
        throw UsageError{u("Geçersiz kişi anahtarı : ") + a.person + u(" (pozitif tam sayı olmalı)")};
    // desc, anc and both walk from a person, so those selections need --person.
    const bool tree = a.shareSelect == u("desc") || a.shareSelect == u("anc") || a.shareSelect == u("both");
    if (tree && a.person.isEmpty())
        throw UsageError{u("--select ") + a.shareSelect + u(" için kişi belirtilmedi: --person ANAHTAR gerekli.")};
    if (a.shareSelect == u("keys") && a.shareKeys.isEmpty())
        throw UsageError{u("--select keys için kişiler belirtilmedi: --keys ANAHTAR,ANAHTAR,... gerekli.")};
    // --keys given while the selection is still "all" switches the selection to keys. With desc,
    // anc or both selected, --keys is refused.
    if (a.shareSelect != u("keys") && !a.shareKeys.isEmpty()) {
        if (a.shareSelect != u("all"))
            throw UsageError{u("--keys yalnızca --select keys ile kullanılır.")};
        a.shareSelect = u("keys"); // the keys say it alone
    }
    // A generation count from 1 to 100 is refused unless the selection is desc, anc or both.
    if (a.generations > 0 && !tree)
        throw UsageError{u("--generations yalnızca --select desc, anc ya da both ile kullanılır.")};
}

} // namespace

// These are the known command names, checked after the loop. The list is also the command list of
// --user and --password in the table, which lets those two options go with every command.
const QStringList& CliCommands()
{
    static const QStringList commands{u("info"),        u("list"),    u("kin1"),     u("kin2"),   u("cousins"),
                                      u("generations"), u("diagram"), u("relation"), u("import"), u("export"),
                                      u("backup"),      u("restore"), u("users"),    u("passwd"), u("edevlet"),
                                      u("duplicates"),  u("merge"),   u("share")};
    return commands;
}

// checkDiagramArgs accepts only these kinds for the diagram command's second positional argument.
const QStringList& CliDiagramKinds()
{
    static const QStringList kinds{u("desc"), u("anc"), u("spouse"), u("kin2"), u("cousins")};
    return kinds;
}

// Built once by an immediately invoked lambda, which lets the shared command lists be local to it.
// An empty command list means every command accepts the option. backup and restore are not in
// databaseCommands, so --db is foreign to them. --host is listed for users as well as for backup
// and restore.
const QList<CliOption>& CliOptions()
{
    static const QList<CliOption> options = [] {
        const QStringList databaseCommands{u("info"),    u("list"),        u("kin1"),    u("kin2"),
                                           u("cousins"), u("generations"), u("diagram"), u("relation"),
                                           u("import"),  u("export"),      u("users"),   u("passwd"),
                                           u("edevlet"), u("duplicates"),  u("merge"),   u("share")};
        const QStringList tableCommands{u("info"),        u("list"),  u("kin1"),    u("kin2"),      u("cousins"),
                                        u("generations"), u("users"), u("edevlet"), u("duplicates")};
        const QStringList personCommands{u("kin1"),    u("kin2"),     u("cousins"), u("generations"),
                                         u("diagram"), u("relation"), u("share")};
        const QStringList list{u("list")};
        const QStringList diagram{u("diagram")};
        QList<CliOption> o = {
            {u("--help"), OptionValue::None, {}, {}},
            {u("-h"), OptionValue::None, {}, {}},
            {u("--yardim"), OptionValue::None, {}, {}},
            {u("--version"), OptionValue::None, {}, {}},
            {u("--db"), OptionValue::File, {}, databaseCommands},
            {u("--user"), OptionValue::Text, {}, CliCommands()},
            {u("--password"), OptionValue::Text, {}, CliCommands()},
            {u("--format"), OptionValue::Choice, {u("tsv"), u("csv"), u("json")}, tableCommands},
            {u("--cinsiyet"), OptionValue::Choice, {u("bay"), u("bayan")}, list},
            {u("--sirala"),
             OptionValue::Choice,
             {u("anahtar"), u("kod"), u("ad"), u("soyad"), u("anne"), u("baba"), u("yok")},
             list},
            {u("--azalan"), OptionValue::None, {}, list},
            {u("--person"), OptionValue::Text, {}, personCommands},
            {u("--pairs"), OptionValue::File, {}, {u("relation")}},
            {u("--out"), OptionValue::File, {}, diagram},
            {u("--tree"), OptionValue::None, {}, diagram},
            {u("--g1"), OptionValue::None, {}, diagram},
            {u("--photos"), OptionValue::None, {}, {u("diagram"), u("share")}},
            {u("--zoom"), OptionValue::Text, {}, diagram},
            {u("--to"), OptionValue::Folder, {}, {u("backup")}},
            {u("--from"), OptionValue::Folder, {}, {u("backup")}},
            {u("--overwrite"), OptionValue::None, {}, {u("backup")}},
            {u("--set"), OptionValue::Folder, {}, {u("restore")}},
            {u("--force-disconnect"), OptionValue::None, {}, {u("restore")}},
            {u("--host"), OptionValue::Text, {}, {u("backup"), u("restore"), u("users")}},
            {u("--rapor"), OptionValue::File, {}, {u("import")}},
            {u("--tekrar-ekle"), OptionValue::None, {}, {u("import")}},
            {u("--new-password"), OptionValue::Text, {}, {u("passwd")}},
            {u("--dry-run"), OptionValue::None, {}, {u("edevlet")}},
            {u("--min-score"), OptionValue::Text, {}, {u("duplicates")}},
            {u("--keep"), OptionValue::Text, {}, {u("merge")}},
            {u("--remove"), OptionValue::Text, {}, {u("merge")}},
            {u("--select"), OptionValue::Choice, kShareSelections, {u("share")}},
            {u("--keys"), OptionValue::Text, {}, {u("share")}},
            {u("--generations"), OptionValue::Text, {}, {u("share")}},
            {u("--living"), OptionValue::Choice, {u("hide"), u("initials"), u("show")}, {u("share")}},
            {u("--remarks"), OptionValue::Text, {}, {u("share")}},
            {u("--by"), OptionValue::Text, {}, {u("share")}},
            {u("--title"), OptionValue::Text, {}, {u("share")}},
        };
        // QHash gives its keys in no fixed order. Sorting them puts the criteria options into the
        // table in a stable, alphabetical order.
        QStringList criteria = textOptions().keys() + dateOptions().keys();
        criteria.sort();
        for (const QString& name : criteria)
            o.append({name, OptionValue::Text, {}, list});
        return o;
    }();
    return options;
}

// A linear search by exact, case-sensitive name. It returns a pointer into the static table, which
// stays valid for the rest of the program, or nullptr for an unknown name.
const CliOption* FindCliOption(const QString& name)
{
    for (const CliOption& o : CliOptions())
        if (o.name == name)
            return &o;
    return nullptr;
}

// The product name and display version come from ProgramIdentity, with the tool's own name in
// front and a closing newline.
QString CliVersionText()
{
    return u("tavrion-cli (") + ProgramIdentity::ProductName + u(") ") + ProgramIdentity::displayVersion() + u("\n");
}

// Surrounding spaces are trimmed, then day.month.year is tried first and ISO form second. For
// example, "2001-03-04" gives "04.03.2001". "31.02.2001" is invalid in both forms, so the result
// is an empty string, which the caller treats as an error.
QString FilterDateText(const QString& text)
{
    const QString t = text.trimmed();
    QDate d = QDate::fromString(t, u("dd.MM.yyyy"));
    if (!d.isValid())
        d = QDate::fromString(t, u("yyyy-MM-dd"));
    return d.isValid() ? d.toString(u("dd.MM.yyyy")) : QString();
}

// Credentials start from ISC_USER and ISC_PASSWORD, so --user and --password override the
// environment. A user name that is still empty at either return becomes SYSDBA.
CliArgs ParseCliArgs(const QStringList& arguments)
{
    CliArgs a;
    // These hold the last option seen of each group, so that a misuse found after the loop can
    // name the option the user typed.
    QString diagramOption; // the last option only the diagram command takes
    QString backupOption;  // likewise for backup and restore
    QString hostOption;    // backup, restore and users
    // Collected during the loop because the command may come after its options.
    // refuseForeignOptions can only judge them once the command is known.
    QStringList given;     // every option, as the table names it
    a.user = qEnvironmentVariable("ISC_USER");
    a.password = qEnvironmentVariable("ISC_PASSWORD");
    // Options and positional arguments may come in any order. takeValue advances i itself, so a
    // consumed value is never read as an option or as a command.
    for (int i = 0; i < arguments.size(); ++i) {
        const QString& arg = arguments[i];
        QString name = arg;
        QString value;
        bool inlineValue = false;
        // "--name=value" is split at the first '=', and section(…, 1) keeps everything after it.
        // For example, "--title=a=b" gives the name "--title" and the value "a=b". Short options
        // such as "-h" are never split.
        if (arg.startsWith(u("--")) && arg.contains(QLatin1Char('='))) {
            name = arg.section(QLatin1Char('='), 0, 0);
            value = arg.section(QLatin1Char('='), 1);
            inlineValue = true;
        }
        // The value of an option: after "=" or the next argument.
        auto takeValue = [&]() -> QString {
            // An inline value wins even when it is empty, so "--title=" sets an empty title and
            // does not consume the next argument.
            if (inlineValue)
                return value;
            // A value-taking option as the last argument has nothing to consume. The next argument
            // is taken as it is, even when it starts with "-", such as a password "-x".
            if (i + 1 >= arguments.size())
                throw UsageError{name + u(" seçeneğinin değeri eksik.")};
            return arguments[++i];
        };
        // Anything starting with "-" must be in the table, so a lone "-" and negative numbers used
        // as positional arguments are rejected here.
        if (name.startsWith(u("-")) && !FindCliOption(name))
            throw UsageError{u("Bilinmeyen seçenek : ") + name};
        if (name.startsWith(u("-")))
            given << name;
        // Help and version only set flags. The loop still rejects unknown options, but all the
        // checks after the loop are skipped.
        if (name == u("--help") || name == u("-h") || name == u("--yardim")) {
            a.help = true;
        } else if (name == u("--version")) {
            a.version = true;
        } else if (name == u("--db")) {
            a.database = takeValue();
        } else if (name == u("--user")) {
            a.user = takeValue();
        } else if (name == u("--password")) {
            a.password = takeValue();
        } else if (name == u("--format")) {
            // The value is lowercased, so "JSON" is accepted.
            const QString f = takeValue().toLower();
            if (f == u("tsv"))
                a.format = OutputFormat::Tsv;
            else if (f == u("csv"))
                a.format = OutputFormat::Csv;
            else if (f == u("json"))
                a.format = OutputFormat::Json;
            else
                throw UsageError{u("Geçersiz çıktı biçimi : ") + f + u(" (tsv, csv ya da json)")};
        } else if (name == u("--anahtar-bas") || name == u("--anahtar-son")) {
            // Key bounds must parse as 64-bit integers, negative ones included. They are stored as
            // the trimmed text through the textOptions pointer.
            const QString v = takeValue().trimmed();
            bool ok = false;
            v.toLongLong(&ok);
            if (!ok)
                throw UsageError{u("Geçersiz anahtar : ") + v + u(" (") + name + u(" bir tam sayı ister)")};
            a.criteria.*textOptions().value(name) = v;
        } else if (textOptions().contains(name)) {
            // Other text criteria are stored exactly as given, untrimmed and possibly empty.
            a.criteria.*textOptions().value(name) = takeValue();
        } else if (dateOptions().contains(name)) {
            // Both accepted date forms are stored as dd.MM.yyyy.
            const QString v = takeValue();
            const QString date = FilterDateText(v);
            if (date.isEmpty())
                throw UsageError{u("Geçersiz tarih : ") + v};
            a.criteria.*dateOptions().value(name) = date;
        } else if (name == u("--cinsiyet")) {
            const QString g = takeValue().toLower();
            // Either the word or its digit is accepted: bay or 0, bayan or 1.
            if (g == u("bay") || g == u("0"))
                a.criteria.gender = 0;
            else if (g == u("bayan") || g == u("1"))
                a.criteria.gender = 1;
            else
                throw UsageError{u("Geçersiz cinsiyet : ") + g + u(" (bay ya da bayan)")};
        } else if (name == u("--sirala")) {
            a.criteria.sortIndex = sortIndexOf(takeValue());
        } else if (name == u("--person")) {
            // " 12" from a script's column is the key 12.
            a.person = takeValue().trimmed();
            // person keeps only the last key, while persons keeps every one in order. For example,
            // "--person 5 --person 9" leaves person "9" and persons [5, 9]. relation uses the
            // list.
            a.persons << a.person;
        } else if (name == u("--pairs")) {
            a.pairsFile = takeValue();
        } else if (name == u("--azalan")) {
            a.criteria.sortDescending = true;
        } else if (name == u("--out")) {
            // --out, --tree, --g1 and --zoom record their name in diagramOption so a misuse can be
            // reported. --photos does not, because share also takes it.
            a.outFile = takeValue();
            diagramOption = name;
        } else if (name == u("--tree")) {
            a.printTree = true;
            diagramOption = name;
        } else if (name == u("--g1")) {
            a.g1 = true;
            diagramOption = name;
        } else if (name == u("--photos")) {
            a.photos = true;
        } else if (name == u("--zoom")) {
            a.zoom = zoomOf(takeValue());
            diagramOption = name;
        } else if (name == u("--to")) {
            // The backup and restore options record their name in backupOption. --host has its own
            // slot because users also accepts it.
            a.backupTo = takeValue();
            backupOption = name;
        } else if (name == u("--set")) {
            a.setFolder = takeValue();
            backupOption = name;
        } else if (name == u("--from")) {
            a.sourceFolder = takeValue();
            backupOption = name;
        } else if (name == u("--host")) {
            a.host = takeValue();
            hostOption = name;
        } else if (name == u("--overwrite")) {
            a.overwrite = true;
            backupOption = name;
        } else if (name == u("--force-disconnect")) {
            a.forceDisconnect = true;
            backupOption = name;
        } else if (name == u("--rapor")) {
            a.reportFile = takeValue();
        } else if (name == u("--tekrar-ekle")) {
            a.addAgain = true;
        } else if (name == u("--dry-run")) {
            a.dryRun = true;
        } else if (name == u("--new-password")) {
            // The flag tells "--new-password" given with an empty value apart from no new password
            // at all.
            a.newPassword = takeValue();
            a.newPasswordGiven = true;
        } else if (name == u("--min-score")) {
            const QString v = takeValue();
            bool ok = false;
            // The value is trimmed and must be an integer from 0 to 100 inclusive.
            a.minScore = v.trimmed().toInt(&ok);
            if (!ok || a.minScore < 0 || a.minScore > 100)
                throw UsageError{u("Geçersiz en düşük puan : ") + v + u(" (0 ile 100 arasında bir sayı olmalı)")};
        } else if (name == u("--select")) {
            a.shareSelect = takeValue().toLower();
            if (!kShareSelections.contains(a.shareSelect))
                throw UsageError{u("Geçersiz seçim : ") + a.shareSelect + u(" (all, desc, anc, both ya da keys)")};
        } else if (name == u("--keys")) {
            // The static regular expression is compiled only once. Runs of spaces, commas and
            // semicolons separate keys, so "3, 7;;9" gives 3, 7 and 9. Repeated --keys options add
            // to the same list.
            static const QRegularExpression separator(u("[\\s,;]+"));
            for (const QString& k : takeValue().split(separator, Qt::SkipEmptyParts)) {
                if (k.toLongLong() <= 0 || QString::number(k.toLongLong()) != k)
                    throw UsageError{u("Geçersiz kişi anahtarı : ") + k + u(" (pozitif tam sayı olmalı)")};
                a.shareKeys << k;
            }
        } else if (name == u("--generations")) {
            const QString v = takeValue();
            bool ok = false;
            // Only 1 to 100 is accepted, so a set count is always positive. checkShareArgs relies
            // on that with its generations > 0 test.
            a.generations = v.trimmed().toInt(&ok);
            if (!ok || a.generations < 1 || a.generations > 100)
                throw UsageError{u("Geçersiz kuşak sayısı : ") + v + u(" (1 ile 100 arasında olmalı)")};
        } else if (name == u("--living")) {
            a.living = takeValue().toLower();
            if (a.living != u("hide") && a.living != u("initials") && a.living != u("show"))
                throw UsageError{u("Geçersiz yaşayan kişi seçimi : ") + a.living + u(" (hide, initials ya da show)")};
        } else if (name == u("--remarks")) {
            // The items are lowercased and trimmed before the membership check. The error message
            // shows the item untrimmed, and repeated --remarks options add to the list.
            for (const QString& r : takeValue().toLower().split(QLatin1Char(','), Qt::SkipEmptyParts)) {
                if (!kShareRemarks.contains(r.trimmed()))
                    throw UsageError{u("Geçersiz açıklama türü : ") + r
                                     + u(" (kisisel, egitim, saglik, is, evlilik ya da hepsi)")};
                a.remarks << r.trimmed();
            }
        } else if (name == u("--by")) {
            a.sharedBy = takeValue();
        } else if (name == u("--title")) {
            a.title = takeValue();
        } else if (name == u("--keep")) {
            // These are stored unchecked here. The merge checks after the loop test that both are
            // present, valid and different.
            a.keepKey = takeValue();
        } else if (name == u("--remove")) {
            a.removeKey = takeValue();
        } else if (name.startsWith(u("-"))) {
            throw UsageError{u("Bilinmeyen seçenek : ") + name};
        } else if (a.command.isEmpty()) {
            a.command = arg;
        } else if (a.command == u("diagram") && a.diagramKind.isEmpty()) {
            a.diagramKind = arg;
        } else if ((a.command == u("import") || a.command == u("export")) && a.gedcomFile.isEmpty()) {
            a.gedcomFile = arg;
        } else if (a.command == u("edevlet") && a.edevletFile.isEmpty()) {
            a.edevletFile = arg;
        } else if (a.command == u("share") && a.shareFile.isEmpty()) {
            a.shareFile = arg;
        } else {
            throw UsageError{u("Fazla değişken : ") + arg};
        }
    }
    // Help and version return before the command checks, so "--help" works without a command or
    // --db.
    if (a.help || a.version)
        return a;
    if (a.command.isEmpty())
        throw UsageError{u("Komut eksik. Kullanım için: tavrion-cli --help")};
    if (!CliCommands().contains(a.command))
        throw UsageError{u("Bilinmeyen komut : ") + a.command + u(". Kullanım için: tavrion-cli --help")};
    // backup and restore leave early: they need no --db, and only their own folder option is
    // required.
    if (a.command == u("backup") || a.command == u("restore")) {
        if (a.command == u("backup") && a.backupTo.isEmpty())
            throw UsageError{u("Yedekleme dizini belirtilmedi: --to DİZİN gerekli.")};
        if (a.command == u("restore") && a.setFolder.isEmpty())
            throw UsageError{u("Geri yüklenecek yedek belirtilmedi: --set DİZİN gerekli.")};
        // This check comes before refuseForeignOptions so that a diagram option gets the plainer
        // "diagram only" message.
        if (!diagramOption.isEmpty())
            throw UsageError{diagramOption + u(" seçeneği yalnızca diagram komutuyla kullanılır.")};
        refuseForeignOptions(a, given);
        if (a.user.isEmpty())
            a.user = u("SYSDBA");
        return a;
    }
    // backupOption is filled by --to, --set, --from, --overwrite and --force-disconnect. Outside
    // backup and restore those options are refused here.
    if (!backupOption.isEmpty())
        throw UsageError{backupOption + u(" seçeneği yalnızca backup ve restore komutlarıyla kullanılır.")};
    // The backup and restore branch has already returned, so users is the only other command that
    // may take --host.
    if (!hostOption.isEmpty() && a.command != u("users"))
        throw UsageError{hostOption + u(" seçeneği yalnızca backup, restore ve users komutlarıyla kullanılır.")};
    // Every command that reaches this point works on a database, so --db is required.
    if (a.database.isEmpty())
        throw UsageError{u("Veritabanı belirtilmedi: --db VERİTABANI gerekli.")};
    const bool kin = a.command == u("kin1") || a.command == u("kin2") || a.command == u("cousins");
    if (kin && a.person.isEmpty())
        throw UsageError{a.command + u(" için kişi belirtilmedi: --person ANAHTAR gerekli.")};
    // The same plain positive integer rule applies as for share, so "012" or "0" is refused.
    if (kin && (a.person.toLongLong() <= 0 || QString::number(a.person.toLongLong()) != a.person))
        throw UsageError{u("Geçersiz kişi anahtarı : ") + a.person + u(" (pozitif tam sayı olmalı)")};
    // relation takes its persons either from a pairs file or from exactly two --person options,
    // never from both. With a pairs file, the persons are checked by whatever reads that file.
    if (a.command == u("relation") && !a.pairsFile.isEmpty()) {
        if (!a.persons.isEmpty())
            throw UsageError{u("relation için kişiler ya --person ile ya da --pairs dosyasıyla verilir, ikisi "
                               "birden değil.")};
    } else if (a.command == u("relation")) {
        if (a.persons.size() != 2)
            throw UsageError{u("relation için iki kişi gerekli: --person ANAHTAR --person ANAHTAR.")};
        for (const QString& p : a.persons)
            if (p.toLongLong() <= 0 || QString::number(p.toLongLong()) != p)
                throw UsageError{u("Geçersiz kişi anahtarı : ") + p + u(" (pozitif tam sayı olmalı)")};
    }
    if (a.command == u("merge")) {
        // Both keys must be present and in plain positive form. That makes the text comparison
        // below enough to catch the same person given twice, since "5" and "05" cannot both pass.
        for (const QString& k : {a.keepKey, a.removeKey}) {
            if (k.isEmpty())
                throw UsageError{u("merge için iki kişi gerekli: --keep ANAHTAR --remove ANAHTAR.")};
            if (k.toLongLong() <= 0 || QString::number(k.toLongLong()) != k)
                throw UsageError{u("Geçersiz kişi anahtarı : ") + k + u(" (pozitif tam sayı olmalı)")};
        }
        if (a.keepKey == a.removeKey)
            throw UsageError{u("Bir kişi kendisiyle birleştirilemez: --keep ve --remove farklı olmalı.")};
    }
    // For generations, any integer key passes, including 0 or a negative number, once it is
    // non-empty.
    if (a.command == u("generations") && a.person.trimmed().isEmpty())
        throw UsageError{u("Kişi belirtilmedi: --person ANAHTAR gerekli.")};
    if (a.command == u("generations")) {
        bool ok = false;
        a.person.toLongLong(&ok);
        if (!ok)
            throw UsageError{u("Geçersiz kişi anahtarı : ") + a.person + u(" (tam sayı olmalı)")};
    }
    if ((a.command == u("import") || a.command == u("export")) && a.gedcomFile.isEmpty())
        throw UsageError{a.command + u(" için GEDCOM dosyası belirtilmedi: tavrion-cli ") + a.command
                         + u(" DOSYA.ged --db VERİTABANI")};
    if (a.command == u("edevlet") && a.edevletFile.isEmpty())
        throw UsageError{u("edevlet için soy belgesi dosyası belirtilmedi: tavrion-cli edevlet DOSYA --db VERİTABANI")};
    // --dry-run, --new-password and --rapor are checked here with their own messages. Because
    // these checks run before refuseForeignOptions, these messages are the ones the user sees.
    if (a.dryRun && a.command != u("edevlet"))
        throw UsageError{u("--dry-run seçeneği yalnızca edevlet komutuyla kullanılır.")};
    if (a.newPasswordGiven && a.command != u("passwd"))
        throw UsageError{u("--new-password seçeneği yalnızca passwd komutuyla kullanılır.")};
    if (!a.reportFile.isEmpty() && a.command != u("import"))
        throw UsageError{u("--rapor seçeneği yalnızca import komutuyla kullanılır.")};
    // checkShareArgs can rewrite shareSelect, which is why it needs a mutable CliArgs.
    if (a.command == u("share"))
        checkShareArgs(a);
    if (a.command == u("diagram"))
        checkDiagramArgs(a);
    else if (!diagramOption.isEmpty())
        throw UsageError{diagramOption + u(" seçeneği yalnızca diagram komutuyla kullanılır.")};
    // This last pass catches every remaining table-listed option given to a command that does not
    // take it. An example is --format with merge.
    refuseForeignOptions(a, given);
    if (a.user.isEmpty())
        a.user = u("SYSDBA");
    return a;
}

// The text is a raw string literal passed through u, so its Turkish letters and the typographic
// quotes around "içerir" stay intact.
QString CliHelpText()
{
    return u(R"(Kullanım: tavrion-cli KOMUT --db VERİTABANI [seçenekler]

Tavrion soyağacı veritabanını komut satırından okur.

Komutlar:
  info                  Veritabanı dosyası, disk yapısı sürümü, kişi ve evlilik sayıları, program
                        sürümü
  list                  Kişi listesi (filtre paneliyle aynı sorgu); satırlar ölçütlere uyan kişiler
  kin1 --person ANAHTAR
                        Kişinin 1. derece akrabaları; LISTE sütunu ebeveyn, cocuk ya da kardes,
                        DURUM yakınlığı (Öz Anne, Üvey Baba, Öz, Babadan Öz, ...)
  kin2 --person ANAHTAR
                        Kişinin 2. derece akrabaları (amca, hala, dayı, teyze, büyükanne ve
                        büyükbabalar); DURUM 1-4, DURUMU_C yakınlık
  cousins --person ANAHTAR
                        Kişinin kuzenleri; DURUM 1-4, DURUMU_C kuzenlik (Amca Çocuğu, ...),
                        KUZENLIK_STR kuzenliği sağlayan amca, hala, teyze ya da dayının adı
  generations --person ANAHTAR
                        Kişi ve 4 kuşak ebeveyni: 15 kutu (KUTU, BLKISIKODU, BASLIK); boş kutu "?"
  diagram desc|anc|spouse|kin2|cousins --person ANAHTAR (--out DOSYA | --tree)
                        Programın şema ekranlarının ağacı: desc torunlar, anc atalar, spouse
                        eşlere göre torunlar, kin2 2. derece akrabalar, cousins kuzenler (baba ve
                        anne tarafına göre); görünüş Ayar.Ini dosyasındaki şema ayarlarından
  relation (--person ANAHTAR --person ANAHTAR | --pairs DOSYA)
                        İki kişi arasındaki akrabalık: ikincinin birinciye ne olduğu tek cümleyle,
                        ardından en kısa bağların her biri (bağ zinciri, akrabalık adı ve aradaki
                        kişiler). --pairs: dosyanın her satırındaki iki anahtar için (boşluk ya da
                        virgülle ayrılmış) bir satır, ANAHTAR1, ANAHTAR2 ve cümle sekmeyle
                        ayrılmış; aile bir kez okunur. Yanıtlanamayan satırlar (geçersiz anahtar,
                        bulunmayan kişi) yerinde açıklanır ve çıkış kodu 1 olur.
  import DOSYA.ged [--rapor DOSYA] [--tekrar-ekle]
                        GEDCOM dosyasındaki kişileri ve evlilikleri tek işlemde veritabanına
                        ekler; veritabanı dosyası yoksa boş veritabanı oluşturulur. Alınamayan
                        satırlar rapor dosyasına (varsayılan DOSYA-rapor.txt; o varsa
                        DOSYA-rapor-2.txt, ...) yazılır. Rapor oraya yazılamazsa kullanıcının
                        Data/GEDCOM Raporları dizinine, o da olmazsa aktarım yapılmaz (çıkış 1).
                        Kişiler yazıldığı halde rapor yerine konamazsa çıkış kodu 3 olur.
                        Dosyadaki kişiler veritabanında zaten varsa (aynı kod ya da aynı ad,
                        tarihler ve anne-baba adları) hiçbir şey eklenmez; --tekrar-ekle ile
                        yine de eklenir.
  edevlet DOSYA [--dry-run]
                        e-Devlet Alt-Üst Soy Bilgisi belgesini (PDF, kaydedilmiş web sayfası ya da
                        kopyalanmış metin) okur; her satırın olacağı kişiyi (yeni ya da eşleşen,
                        nedeniyle), babasını ve annesini yazar, sorunları ve özeti hata akışına.
                        --dry-run yoksa hepsini tek işlemde veritabanına ekler.
  export DOSYA.ged
                        Veritabanındaki bütün kişileri GEDCOM 5.5.1 (UTF-8) dosyasına yazar;
                        fotoğraflar DOSYA_resimler dizinine.
  backup --to DİZİN [--from DİZİN] [--overwrite] [--host SUNUCU]
                        Veri dizinindeki (ya da --from dizinindeki) her .FDB dosyasını DİZİN
                        altında tarih ve saatle adlanan bir yedek dizinine yedekler; bilgi dosyası
                        $TAVRION_HOME/Data/BACKUPINF içine (TAVRION_HOME yoksa
                        ~/.local/share/tavrion/Data/BACKUPINF içine) de yazılır. Yedek dizini ve
                        dosyaları yalnızca sahibince okunur. --overwrite: aynı dakikanın yedek
                        dizini varsa yeni yedek yanına yazılır ve eskisinin yerine ancak
                        tamamlanınca geçer. --db kullanılmaz.
  restore --set DİZİN [--host SUNUCU] [--force-disconnect]
                        Yedek dizinindeki .IBK dosyalarını bilgi dosyasında yazan kaynak dizine
                        geri yükler; her dosya önce yanına yüklenir, veritabanı ancak yeni dosya
                        açılınca değiştirilir. Veritabanına bağlı başka oturumlar varsa kimin
                        bağlı olduğu yazılır ve geri yükleme yapılmaz; --force-disconnect ile
                        veritabanı sunucu üzerinden kapatılır (bağlantılar kesilir), dosya
                        değiştirilir ve yeniden kullanıma açılır.
  passwd [--new-password YENİ]
                        Oturumun kendi sunucu şifresini değiştirir (--user, --password eski
                        şifre). Yeni şifre verilmezse standart girdiden iki kez okunur (yeni şifre
                        ve tekrarı). Yalnızca SUNUCU:YOL veritabanlarıyla.
  duplicates [--min-score PUAN]
                        Aynı kişinin iki kaydı olabilecek çiftler, en olası önce: ANAHTAR1,
                        ANAHTAR2, PUAN (0-100), NEDEN (ör. "ad ve soyad aynı, doğum yılı aynı");
                        PUAN altındakiler (varsayılan 60) ve "Farklı Kişiler" diye işaretlenenler
                        listelenmez.
  merge --keep ANAHTAR --remove ANAHTAR
                        İki kaydı tek işlemde birleştirir: tutulan kişi boş alanlarını ve daha uzun
                        değerleri silinenden alır, notlar birleştirilir; çocukların, eşlerin ve
                        evliliklerin bağları tutulana geçer, silinen kayıt en son silinir. Kişi kendi
                        annesi, babası ya da eşi olacaksa, ya da notlar sütuna sığmıyorsa hiçbir şey
                        yazılmaz ve nedeni söylenir.
  share DOSYA.html [--person ANAHTAR] [--select all|desc|anc|both|keys] [--keys ANAHTARLAR] [--photos]
        [--generations N] [--living hide|initials|show] [--remarks TÜRLER] [--by AD] [--title BAŞLIK]
                        Aileyi telefonda ya da bilgisayarda internetsiz açılan tek bir web
                        sayfası olarak yazar: arama, kişi sayfaları (tarihler, yerler, anne-baba,
                        eşler, çocuklar, kardeşler) ve basit soy ağacı; her kişinin --person
                        kişisine yakınlığı akrabalık hesaplamasıyla yazılır.
  users [--host SUNUCU]
                        Program kullanıcıları (PERSONEL): BLPERKODU, USERNAME, ADI, SOYADI, yetki
                        bayrakları G_INSERT, G_UPDATE, G_DELETE ve SUNUCU_HESABI (1: sunucuda bu
                        adla hesap var, 0: yok). Hesaplar, veritabanının sunucusundan (dosya ise
                        gömülü motordan) ya da --host sunucusundan okunur; parola gösterilmez.

VERİTABANI:
  DOSYA                 Gömülü motorla açılır (ör. Data/KUSAK.FDB)
  SUNUCU[/PORT]:YOL     Firebird sunucusu üzerinden açılır (ör. 127.0.0.1:/veri/KUSAK.FDB)

Genel seçenekler:
  --user AD             Kullanıcı adı (yoksa ISC_USER, o da yoksa SYSDBA)
  --password PAROLA     Parola (yoksa ISC_PASSWORD)
  --format BİÇİM        tsv (varsayılan), csv ya da json; çıktı UTF-8
  --host SUNUCU         backup, restore ve users: bu sunucunun servisleri (ör. 127.0.0.1); yoksa gömülü motor
  --help, -h, --yardim  Bu metin
  --version             Programın adı ve sürümü

list ölçütleri (metinler büyük/küçük harf ayırmadan “içerir” diye aranır):
  --ad METİN            --soyad METİN          --aile-adi METİN      --lakap METİN
  --ozel-kod1 METİN     --ozel-kod2 METİN      --dogum-yeri METİN
  --kod KOD             Kişi kodu (tam eşleşme)
  --anahtar-bas SAYI    --anahtar-son SAYI     Bil. kişi kodu aralığı
  --cinsiyet bay|bayan
  --kayit-bas TARİH     --kayit-son TARİH      Kayıt tarihi aralığı (GG.AA.YYYY ya da YYYY-AA-GG)
  --dogum-bas TARİH     --dogum-son TARİH      Doğum tarihi aralığı
  --kaydeden KULLANICI  --duzenleyen KULLANICI
  --sirala ALAN         anahtar (varsayılan), kod, ad, soyad, anne, baba ya da yok
  --azalan              Büyükten küçüğe sırala

diagram seçenekleri:
  --out DOSYA           Şemayı resim olarak kaydet; biçim uzantıdan: .svg, .pdf, .png ya da .bmp
  --tree                Ağacı metin olarak yaz: her kutu bir satır, her kuşak iki boşluk içeride;
                        anahtar, kutu türü ve başlık sekmeyle ayrılır, başlık satırları " | " ile
  --g1                  İki kişinin ortak çocuğunu ikisinin altında da göster
  --photos              Kutularda fotoğrafları göster
  --zoom YÜZDE          Yakınlaştırma, 10 ile 1000 arası (varsayılan 100)

share seçenekleri:
  --person ANAHTAR      Sayfanın merkezindeki kişi (yoksa ilk paylaşılan kişi)
  --select SEÇİM        all (varsayılan) bütün kişiler, desc kişinin torunları (eşleriyle), anc
                        ataları, both ikisi, keys --keys ile verilen kişiler
  --keys ANAHTARLAR     Virgülle ayrılmış kişi anahtarları
  --generations N       desc, anc, both: en çok N kuşak (varsayılan sınırsız)
  --living SEÇİM        Yaşayanlar (ölüm tarihi yok, 100 yıldan yeni doğmuş): hide gizle,
                        initials yalnızca adı ve soyadının baş harfi (varsayılan), show tam göster
  --remarks TÜRLER      Paylaşılacak açıklamalar, virgülle: kisisel, egitim, saglik, is, evlilik
                        ya da hepsi; verilmezse hiçbiri
  --by AD               Paylaşanın adı (varsayılan oturumdaki kullanıcı adı)
  --title BAŞLIK        Sayfanın başlığı (varsayılan "Aile Ağacı")
  --photos              Fotoğraflar küçültülerek sayfanın içine konur (ayrıntıları paylaşılmayan
                        yaşayanlarınki hariç)

Çıkış kodları: 0 başarılı, 1 veritabanı ya da dosya hatası, bulunamayan kişi; 2 hatalı komut satırı.
Gömülü motorla açılan bir veritabanını aynı anda yalnızca bir program kullanabilir; Tavrion
açıkken sunucu üzerinden bağlanın.
)");
}
