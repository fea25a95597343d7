// tavrion-cli: the family database from the command line, for scripts and checks from outside.
#include "CliArgs.h"
#include "Commands.h"
#include "Completion.h"
#include "Diagram.h"
#include "Generations.h"
#include "Relation.h"
#include "Share.h"
#include "fb/EmbeddedLock.h"
#include "fb/Firebird.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QTextStream>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {
void printError(const QString& text) { std::fprintf(stderr, "tavrion-cli: %s\n", text.toUtf8().constData()); }
} // namespace

int main(int argc, char** argv)
{
    // The application object depends on the command: painting text needs a QGuiApplication.
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    QTextStream out(stdout);
    out.setEncoding(QStringConverter::Utf8);
    QTextStream err(stderr);
    err.setEncoding(QStringConverter::Utf8);
    // The shell's completion asks for its words on every Tab: no application object, no database.
    if (arguments.value(0) == QLatin1String("--complete")) {
        const QStringList words = CompletionWords(arguments.mid(1));
        for (const QString& word : words)
            out << word << '\n';
        return 0;
    }
    CliArgs args;
    try {
        args = ParseCliArgs(arguments);
    } catch (const UsageError& e) {
        printError(e.text);
        return 2;
    }
    if (args.version) {
        out << CliVersionText();
        return 0;
    }
    std::unique_ptr<QCoreApplication> app;
    // The web page form of the e-Devlet report is read by Qt's HTML reader, which needs fonts.
    if (args.command == QLatin1String("diagram") || args.command == QLatin1String("edevlet")) {
        // No display needed unless the caller chose a platform.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    if (args.help) {
        out << CliHelpText();
        return 0;
    }
    fb::ChooseEmbeddedLockFolder();
    try {
        if (args.command == QLatin1String("backup") || args.command == QLatin1String("restore")) {
            int code = 0;
            try {
                if (args.command == QLatin1String("backup"))
                    RunBackup(args, out);
                else
                    RunRestore(args, out);
            } catch (const CommandError& e) {
                printError(e.text);
                code = 1;
            }
            // The embedded engine ends a service in a thread of its own after the caller
            // detached; unloading the engine at exit (or in fb_shutdown) can pull the code from
            // under that thread. Every file is closed by now, so leave without unloading.
            out.flush();
            std::fflush(nullptr);
            std::_Exit(code);
        }
        if (args.command == QLatin1String("passwd")) {
            // Opens its own connection with the old password.
            RunPasswd(args, out);
            return 0;
        }
        if (args.command == QLatin1String("import") || args.command == QLatin1String("edevlet"))
            CreateMissingDatabase(args);
        fb::Database db;
        OpenDatabase(db, args);
        // info says so itself, among its figures; import builds the tables of an empty file.
        if (args.command != QLatin1String("info") && args.command != QLatin1String("import"))
            RequireTavrionDatabase(db, args);
        if (args.command == QLatin1String("info"))
            RunInfo(db, args, out);
        else if (args.command == QLatin1String("kin1"))
            RunKin1(db, args, out);
        else if (args.command == QLatin1String("kin2"))
            RunKin2(db, args, out);
        else if (args.command == QLatin1String("cousins"))
            RunCousins(db, args, out);
        else if (args.command == QLatin1String("generations"))
            RunGenerations(db, args, out);
        else if (args.command == QLatin1String("users"))
            RunUsers(db, args, out);
        else if (args.command == QLatin1String("relation"))
            RunRelation(db, args, out);
        else if (args.command == QLatin1String("diagram"))
            RunDiagram(db, args, out, err);
        else if (args.command == QLatin1String("import")) {
            if (const int code = RunImport(db, args, out); code != 0) {
                db.close();
                return code;
            }
        } else if (args.command == QLatin1String("export"))
            RunExport(db, args, out);
        else if (args.command == QLatin1String("edevlet"))
            RunEdevlet(db, args, out, err);
        else if (args.command == QLatin1String("duplicates"))
            RunDuplicates(db, args, out);
        else if (args.command == QLatin1String("merge"))
            RunMerge(db, args, out);
        else if (args.command == QLatin1String("share"))
            RunShare(db, args, out, err);
        else
            RunList(db, args, out);
        db.close();
    } catch (const CommandError& e) {
        printError(e.text);
        return 1;
    } catch (const fb::Error& e) {
        printError(QStringLiteral("Veritabanı hatası:\n") + e.text());
        return 1;
    } catch (const std::exception& e) {
        printError(QStringLiteral("Beklenmeyen hata: ") + QString::fromUtf8(e.what()));
        return 1;
    }
    return 0;
}
