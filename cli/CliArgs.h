#pragma once
// The command line of tavrion-cli: COMMAND --db DATABASE [options].
#include "family/search/KisiFilter.h"

#include <QString>
#include <QStringList>

enum class OutputFormat { Tsv, Csv, Json };

struct CliArgs {
    QString
        command; // "info", "list", "kin1", ..., "diagram", "relation", "share", "backup", "restore"; empty with --help
    bool help = false;
    bool version = false;
    QString database; // a file (embedded engine) or HOST[/PORT]:PATH (a server)
    QString user;     // --user, else ISC_USER, else SYSDBA
    QString password; // --password, else ISC_PASSWORD
    OutputFormat format = OutputFormat::Tsv;
    KisiFilterCriteria criteria;
    QString person;      // kin1, kin2, cousins, generations, diagram: --person KEY
    QStringList persons; // every --person in order (relation takes two)
    QString pairsFile;   // relation --pairs FILE: one pair of keys a line
    // diagram
    QString diagramKind;    // "desc", "anc" or "spouse"
    QString outFile;        // --out FILE
    bool printTree = false; // --tree
    bool g1 = false;        // --g1
    bool photos = false;    // --photos
    int zoom = 0;           // --zoom PERCENT; 0 when not given
    // backup and restore
    QString backupTo;             // backup: --to FOLDER (the backup root)
    QString setFolder;            // restore: --set FOLDER
    QString sourceFolder;         // backup: --from FOLDER; default the program's data folder
    QString host;                 // --host HOST: the services of that server; empty: embedded
    bool overwrite = false;       // --overwrite: an existing set folder is used
    bool forceDisconnect = false; // restore --force-disconnect: other sessions are ended
    // import and export
    QString gedcomFile;    // the .ged file
    QString reportFile;    // import: --rapor FILE; default beside the .ged file
    bool addAgain = false; // import --tekrar-ekle: persons already in the database are added again
    // edevlet
    QString edevletFile; // the report: .pdf, .html or .txt
    bool dryRun = false; // --dry-run: the plan only
    // passwd
    QString newPassword; // --new-password; empty: read twice from standard input
    bool newPasswordGiven = false;
    // duplicates and merge
    int minScore = 60; // --min-score
    QString keepKey;   // merge: --keep KEY
    QString removeKey; // merge: --remove KEY
    // share
    QString shareFile;                           // the .html file written
    QString shareSelect = QStringLiteral("all"); // --select all|desc|anc|both|keys
    QStringList shareKeys;                       // --keys K1,K2,...
    int generations = 0;                         // --generations N; 0 without a limit
    QString living = QStringLiteral("initials"); // --living hide|initials|show
    QStringList remarks;                         // --remarks: kisisel,egitim,saglik,is,evlilik or hepsi
    QString sharedBy;                            // --by NAME; default the user's login name
    QString title;                               // --title TEXT
};

// A command line that cannot be run: the text says why, in Turkish.
struct UsageError {
    QString text;
};

// arguments without the program name. Throws UsageError.
CliArgs ParseCliArgs(const QStringList& arguments);

// The Turkish usage text of --help.
QString CliHelpText();

// "tavrion-cli (Tavrion) s1.02.08f": the line of --version, in the form help2man reads.
QString CliVersionText();

// Every command and option the parser accepts: the parser refuses an option missing here, and
// the shell's completion offers what is here, so the two cannot part.
enum class OptionValue {
    None,   // a switch
    Text,   // free text
    File,   // a file name
    Folder, // a folder name
    Choice, // one of the option's words
};

struct CliOption {
    QString name;
    OptionValue value = OptionValue::None;
    QStringList choices;  // Choice: the words the parser accepts
    QStringList commands; // the commands that use it; empty: asked for alone (--help, --version)
};

const QStringList& CliCommands();
const QStringList& CliDiagramKinds();
const QList<CliOption>& CliOptions();
const CliOption* FindCliOption(const QString& name);

// "dd.MM.yyyy" or "yyyy-MM-dd" as the date edit of the filter panel shows it ("dd.MM.yyyy");
// empty for a text that is no valid date.
QString FilterDateText(const QString& text);
