#pragma once
// The commands of tavrion-cli, on the same statements and layers the program's screens use.
#include "CliArgs.h"

#include <QTextStream>

namespace fb {
class Database;
}

// A failure the user must read (in Turkish); the program ends with exit code 1.
struct CommandError {
    QString text;
};

// True for HOST[/PORT]:PATH (through a server); false for a file (the embedded engine). A
// drive letter ("C:\...") is a file.
bool IsServerDatabase(const QString& database);

// Opens the database of the arguments. Throws CommandError.
void OpenDatabase(fb::Database& db, const CliArgs& args);
// Commands that read the family refuse a database without its tables in plain words.
void RequireTavrionDatabase(fb::Database& db, const CliArgs& args);

void RunInfo(fb::Database& db, const CliArgs& args, QTextStream& out);
void RunList(fb::Database& db, const CliArgs& args, QTextStream& out);
// The parents, children and siblings of --person, one row per relative: LISTE ("ebeveyn",
// "cocuk", "kardes"), DURUM and the relatives' columns. Throws CommandError when not found.
void RunKin1(fb::Database& db, const CliArgs& args, QTextStream& out);
// The second-degree relatives of --person: DURUM (1-4), DURUMU_C and the relatives' columns.
void RunKin2(fb::Database& db, const CliArgs& args, QTextStream& out);
// The cousins of --person, one row per path: DURUM, DURUMU_C, KUZENLIK_STR and the relatives'
// columns.
void RunCousins(fb::Database& db, const CliArgs& args, QTextStream& out);

// A database file named for import that does not exist is created empty, with the schema.
void CreateMissingDatabase(const CliArgs& args);
// import: the GEDCOM file into the database (created empty when missing); the summary to out.
// Returns the exit code: 0, or 3 when the persons were written but the report could not be.
int RunImport(fb::Database& db, const CliArgs& args, QTextStream& out);
// export: the whole database into the GEDCOM file.
void RunExport(fb::Database& db, const CliArgs& args, QTextStream& out);

// edevlet: the e-Devlet ancestry report; the plan as a table to out, problems and the summary
// to err; without --dry-run the plan is written in one transaction.
void RunEdevlet(fb::Database& db, const CliArgs& args, QTextStream& out, QTextStream& err);

// Backs the data folder (or --from) up into a new set under --to; the progress lines go to
// out. Throws CommandError when no set was made.
// Where backup writes the central copies of the info files: TAVRION_HOME/Data/BACKUPINF, else the
// user's data folder (~/.local/share/tavrion/Data/BACKUPINF).
QString CliInfoFolder();
void RunBackup(const CliArgs& args, QTextStream& out);
// Restores the set folder --set into the source folder its info file names.
void RunRestore(const CliArgs& args, QTextStream& out);

// passwd: the login's own server password, from --password to --new-password (or two lines of
// standard input). Throws CommandError with what was refused.
void RunPasswd(const CliArgs& args, QTextStream& out);

// The program users of PERSONEL with their right flags and whether the server has an account of
// that name; passwords are never shown. The accounts are read from --host, else from the server
// of the database, else from the embedded engine.
void RunUsers(fb::Database& db, const CliArgs& args, QTextStream& out);

// duplicates: the pairs of persons that are probably one, best first (ANAHTAR1, AD_SOYAD1,
// ANAHTAR2, AD_SOYAD2, PUAN, NEDEN), leaving out those below --min-score and those marked
// "Farklı Kişiler".
void RunDuplicates(fb::Database& db, const CliArgs& args, QTextStream& out);
// merge: --remove into --keep with the default choices, in one transaction. Throws CommandError
// with the reason when refused, or when remarks would not fit (nothing is written then).
void RunMerge(fb::Database& db, const CliArgs& args, QTextStream& out);
