// What the Debian package carries and what it promises: both programs' --version without a
// display, bash completion that offers what the parser takes and --help documents, and (label
// slow) the .deb itself built by CPack, read back with dpkg-deb.
#include "TestSupport.h"

#include "core/ProgramIdentity.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>

// Failures show texts, not UTF-16 code units.
static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

struct Output {
    int exitCode = -1;
    QString out;
    QString err;
};

Output run(const QString& program, const QStringList& arguments,
           const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment())
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(program, arguments);
    if (!p.waitForFinished(-1))
        return {-1, {}, p.errorString()};
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

Output cli(const QStringList& arguments) { return run(QStringLiteral(TAVRION_CLI_PATH), arguments); }

QString completionScript() { return testenv::sourcePath(QStringLiteral("resources/completion/tavrion-cli")); }

// COMPREPLY of the completion script for the words typed (the last one is the word under the
// cursor), with the built tavrion-cli first on PATH; the script runs in `folder`.
QStringList complete(const QStringList& words, const QString& folder = QDir::currentPath())
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PATH"),
               QFileInfo(QStringLiteral(TAVRION_CLI_PATH)).absolutePath() + QLatin1Char(':') + env.value("PATH"));
    QProcess p;
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(folder);
    p.start(QStringLiteral("bash"),
            QStringList{QStringLiteral("-c"),
                        QStringLiteral("source \"$0\"; COMP_WORDS=(\"$@\"); COMP_CWORD=$(($# - 1)); _tavrion_cli; "
                                       "printf '%s\\n' \"${COMPREPLY[@]}\""),
                        completionScript(), QStringLiteral("tavrion-cli")}
                + words);
    EXPECT_TRUE(p.waitForFinished(-1));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    QStringList reply = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    reply.sort();
    return reply;
}

std::string joined(const QStringList& list) { return list.join(QLatin1Char(' ')).toStdString(); }

// The commands --help documents: the words at the start of the lines of its "Komutlar:" part.
QStringList documentedCommands(const QString& help)
{
    QStringList commands;
    bool inCommands = false;
    static const QRegularExpression line(QStringLiteral("^  ([a-z0-9]+)( |$)"));
    for (const QString& l : help.split(QLatin1Char('\n'))) {
        if (l == QLatin1String("Komutlar:"))
            inCommands = true;
        else if (inCommands && l.isEmpty())
            break;
        else if (const auto m = line.match(l); inCommands && m.hasMatch())
            commands << m.captured(1);
    }
    commands.sort();
    return commands;
}

QSet<QString> documentedOptions(const QString& help)
{
    QSet<QString> options;
    static const QRegularExpression option(QStringLiteral("(?<![\\w-])(--?[a-z][a-z0-9-]*)"));
    for (auto it = option.globalMatch(help); it.hasNext();)
        options.insert(it.next().captured(1));
    return options;
}

TEST(ProgramVersion, BothProgramsAnswerWithoutADisplay)
{
    // With the X11 platform and no display, a program that made its application object first
    // would abort instead of answering.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    const struct {
        const char* path;
        const char* name;
    } programs[] = {{TAVRION_PATH, "tavrion"}, {TAVRION_CLI_PATH, "tavrion-cli"}};
    for (const auto& program : programs) {
        SCOPED_TRACE(program.name);
        const Output r = run(QString::fromUtf8(program.path), {QStringLiteral("--version")}, env);
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        EXPECT_EQ(r.out, QString::fromUtf8(program.name) + QStringLiteral(" (Tavrion) ")
                             + ProgramIdentity::displayVersion() + QLatin1Char('\n'));
        EXPECT_EQ(r.err, QString());
    }
}

// The first word: exactly the commands --help documents, each of which the parser knows, and
// the options that stand alone.
TEST(Completion, FirstWordIsEveryDocumentedCommand)
{
    const Output help = cli({QStringLiteral("--help")});
    ASSERT_EQ(help.exitCode, 0);
    const QStringList commands = documentedCommands(help.out);
    ASSERT_GE(commands.size(), 10) << help.out.toStdString();

    QStringList expected =
        commands + QStringList{QStringLiteral("--help"), QStringLiteral("--version"), QStringLiteral("--yardim")};
    expected.sort();
    EXPECT_EQ(joined(complete({QString()})), joined(expected));
    EXPECT_EQ(joined(complete({QStringLiteral("k")})),
              joined(commands.filter(QRegularExpression(QStringLiteral("^k")))));

    for (const QString& command : commands) {
        const Output r = cli({command});
        EXPECT_NE(r.exitCode, 0) << command.toStdString(); // nothing to work on
        EXPECT_FALSE(r.err.contains(QStringLiteral("Bilinmeyen komut"))) << r.err.toStdString();
    }
}

// Every option offered after a command is one the parser takes with that command and --help
// documents; every option --help documents is offered somewhere.
TEST(Completion, OptionsAreTakenAndDocumented)
{
    const QString help = cli({QStringLiteral("--help")}).out;
    const QStringList commands = documentedCommands(help);
    QSet<QString> offered = {QStringLiteral("-h")}; // the short form is not worth a Tab
    for (const QString& word : complete({QString()}))
        offered.insert(word);
    for (const QString& command : commands) {
        SCOPED_TRACE(command.toStdString());
        QStringList before{command};
        if (command == QLatin1String("diagram"))
            before << QStringLiteral("desc");
        else if (command == QLatin1String("import") || command == QLatin1String("export"))
            before << QStringLiteral("aile.ged");
        const QStringList options = complete(before + QStringList{QStringLiteral("--")});
        EXPECT_TRUE(options.contains(QStringLiteral("--user"))) << joined(options);
        for (const QString& option : options) {
            offered.insert(option);
            EXPECT_TRUE(documentedOptions(help).contains(option)) << option.toStdString();
            // Every option gets an empty value (a switch sees one word too many): then no command
            // gets as far as doing anything, whatever the option.
            const Output r = cli(before + QStringList{option, QString()});
            EXPECT_FALSE(r.err.contains(QStringLiteral("Bilinmeyen seçenek"))) << r.err.toStdString();
            EXPECT_FALSE(r.err.contains(QStringLiteral("yalnızca"))) << option.toStdString() << r.err.toStdString();
        }
    }
    for (const QString& option : documentedOptions(help))
        EXPECT_TRUE(offered.contains(option)) << option.toStdString() << " is documented but never offered";
}

TEST(Completion, ValuesOfOptionsAndOperands)
{
    const struct {
        QStringList words;
        QStringList expected;
    } cases[] = {
        {{"list", "--format", ""}, {"csv", "json", "tsv"}},
        {{"list", "--format", "=", "c"}, {"csv"}},
        {{"list", "--cinsiyet", ""}, {"bay", "bayan"}},
        {{"list", "--sirala", "a"}, {"ad", "anahtar", "anne"}},
        {{"list", "--so"}, {"--soyad"}},
        {{"diagram", ""}, {"anc", "cousins", "desc", "kin2", "spouse"}},
        {{"diagram", "anc", "--person", "3", "--t"}, {"--tree"}},
        {{"relation", "--person", ""}, {}},
        {{"backup", "--o"}, {"--overwrite"}},
        {{"restore", "--"}, {"--force-disconnect", "--host", "--password", "--set", "--user"}},
        {{"edevlet", "soy.pdf", "--d"}, {"--db", "--dry-run"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(joined(c.words));
        QStringList expected = c.expected;
        expected.sort();
        EXPECT_EQ(joined(complete(c.words)), joined(expected));
    }
    // Each word offered as a value is one the parser accepts.
    for (const QString& format : complete({QStringLiteral("list"), QStringLiteral("--format"), QString()}))
        EXPECT_FALSE(cli({QStringLiteral("list"), QStringLiteral("--format"), format}).err.contains("Geçersiz"));
    for (const QString& sort : complete({QStringLiteral("list"), QStringLiteral("--sirala"), QString()}))
        EXPECT_FALSE(cli({QStringLiteral("list"), QStringLiteral("--sirala"), sort}).err.contains("Geçersiz"));
    for (const QString& kind : complete({QStringLiteral("diagram"), QString()}))
        EXPECT_FALSE(cli({QStringLiteral("diagram"), kind}).err.contains("Bilinmeyen"));
}

// A folder option offers folders only; a file option and the GEDCOM file of import, files.
TEST(Completion, FilesAndFolders)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("yedek dizini")));
    QFile file(dir.filePath(QStringLiteral("aile.ged")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    EXPECT_EQ(joined(complete({QStringLiteral("backup"), QStringLiteral("--to"), QString()}, dir.path())),
              "yedek dizini");
    EXPECT_EQ(joined(complete({QStringLiteral("import"), QStringLiteral("a")}, dir.path())), "aile.ged");
    EXPECT_EQ(joined(complete({QStringLiteral("list"), QStringLiteral("--db"), QString()}, dir.path())),
              "aile.ged yedek dizini"); // folders too: the file may lie below one
}

// ---- the package (label slow: CPack strips and compresses the programs, so it is built once
// and each part read back in turn) ----

// The Debian version of the program's own: s1.02.08f -> 1.02.08f, s1.02.08f (Beta-03) ->
// 1.02.08f~beta03.
QString debianVersion()
{
    return ProgramIdentity::displayVersion()
        .mid(1)
        .replace(QStringLiteral(" (Beta-"), QStringLiteral("~beta"))
        .remove(QLatin1Char(')'));
}

void checkControlFields(const QString& deb)
{
    EXPECT_EQ(QFileInfo(deb).fileName(), QStringLiteral("tavrion_") + debianVersion() + QStringLiteral("_amd64.deb"));
    const Output r = run(QStringLiteral("dpkg-deb"), {QStringLiteral("--field"), deb});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    std::map<QString, QString> fields;
    for (const QString& line : r.out.split(QLatin1Char('\n')))
        if (!line.startsWith(QLatin1Char(' ')) && line.contains(QStringLiteral(": ")))
            fields[line.section(QStringLiteral(": "), 0, 0)] = line.section(QStringLiteral(": "), 1);
    EXPECT_EQ(fields["Package"], QStringLiteral("tavrion"));
    EXPECT_EQ(fields["Version"], debianVersion());
    EXPECT_EQ(fields["Architecture"], QStringLiteral("amd64"));
    EXPECT_FALSE(fields["Maintainer"].isEmpty());
    EXPECT_FALSE(fields["Description"].isEmpty());

    // The libraries come with the lowest version their symbols need, as dpkg-shlibdeps writes
    // them; the run-time plug-ins and data are named beside them.
    std::map<QString, QString> depends;
    for (const QString& d : fields["Depends"].split(QStringLiteral(", ")))
        depends[d.section(QLatin1Char(' '), 0, 0)] = d.section(QLatin1Char(' '), 1);
    for (const char* library :
         {"libc6", "libstdc++6", "libqt6core6", "libqt6gui6", "libqt6widgets6", "libqt6printsupport6", "libqt6svg6",
          "libqt6network6", "libqt6multimedia6", "libfbclient2"}) {
        ASSERT_TRUE(depends.count(library)) << library << " missing from " << fields["Depends"].toStdString();
        EXPECT_TRUE(depends[library].startsWith(QStringLiteral("(>= "))) << library;
    }
    for (const char* package : {"firebird3.0-server-core", "qt6-translations-l10n", "fonts-dejavu-core"})
        EXPECT_TRUE(depends.count(package)) << package << " missing from " << fields["Depends"].toStdString();
}

void checkFilesAndModes(const QString& deb)
{
    const Output r = run(QStringLiteral("dpkg-deb"), {QStringLiteral("--contents"), deb});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    std::map<QString, QString> modes; // path without "./" -> mode, directories included
    for (const QString& line : r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QStringList parts = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        ASSERT_GE(parts.size(), 6) << line.toStdString();
        EXPECT_EQ(parts[1], QStringLiteral("root/root")) << line.toStdString();
        QString path = parts.last();
        path.remove(0, 2);
        if (parts[0].startsWith(QLatin1Char('d'))) {
            EXPECT_EQ(parts[0], QStringLiteral("drwxr-xr-x")) << line.toStdString();
            continue;
        }
        modes[path] = parts[0];
    }
    QStringList expected = {"usr/bin/tavrion",
                            "usr/bin/tavrion-cli",
                            "usr/share/applications/tavrion.desktop",
                            "usr/share/metainfo/io.github.tavrion.Tavrion.metainfo.xml",
                            "usr/share/man/man1/tavrion-cli.1.gz",
                            "usr/share/bash-completion/completions/tavrion-cli",
                            "usr/share/doc/tavrion/copyright"};
    // Every icon the build drew.
    const QString icons = QStringLiteral(TAVRION_BUILD_DIR "/icons/");
    for (QDirIterator it(icons, QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
        expected << QStringLiteral("usr/share/icons/hicolor/") + it.next().mid(icons.size());
    ASSERT_GE(expected.size(), 10);
    expected.sort();
    QStringList found;
    for (const auto& [path, mode] : modes) {
        found << path;
        const char* want = path.startsWith(QLatin1String("usr/bin/")) ? "-rwxr-xr-x" : "-rw-r--r--";
        EXPECT_EQ(mode, QString::fromLatin1(want)) << path.toStdString();
    }
    EXPECT_EQ(found.join(QLatin1Char('\n')).toStdString(), expected.join(QLatin1Char('\n')).toStdString());
}

// The files work as installed: stripped programs that run, a metainfo file AppStream accepts,
// a manual page man shows, and the completion and copyright as written.
void checkInstalledFiles(const QString& deb)
{
    QTemporaryDir root;
    ASSERT_EQ(run(QStringLiteral("dpkg-deb"), {QStringLiteral("--extract"), deb, root.path()}).exitCode, 0);
    const QString usr = root.path() + QStringLiteral("/usr/");

    const Output version = run(usr + QStringLiteral("bin/tavrion-cli"), {QStringLiteral("--version")});
    EXPECT_EQ(version.out, QStringLiteral("tavrion-cli (Tavrion) ") + ProgramIdentity::displayVersion() + "\n");
    for (const char* program : {"bin/tavrion", "bin/tavrion-cli"}) {
        const Output file = run(QStringLiteral("file"), {QStringLiteral("-b"), usr + QString::fromLatin1(program)});
        EXPECT_TRUE(file.out.contains(QStringLiteral("ELF 64-bit")))
            << file.out.toStdString() << file.err.toStdString();
        EXPECT_TRUE(file.out.contains(QStringLiteral(", stripped"))) << file.out.toStdString();
    }

    const Output appstream = run(QStringLiteral("appstreamcli"),
                                 {QStringLiteral("validate"), QStringLiteral("--no-net"), QStringLiteral("--strict"),
                                  usr + QStringLiteral("share/metainfo/io.github.tavrion.Tavrion.metainfo.xml")});
    EXPECT_EQ(appstream.exitCode, 0) << appstream.out.toStdString() << appstream.err.toStdString();

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("MANWIDTH"), QStringLiteral("100"));
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    const Output man = run(QStringLiteral("man"),
                           {QStringLiteral("-l"), QStringLiteral("-P"), QStringLiteral("cat"),
                            usr + QStringLiteral("share/man/man1/tavrion-cli.1.gz")},
                           env);
    EXPECT_EQ(man.exitCode, 0) << man.err.toStdString();
    EXPECT_TRUE(man.out.contains(QStringLiteral("tavrion-cli - Tavrion soyağacı veritabanını")))
        << man.out.toStdString();
    for (const QString& command : documentedCommands(cli({QStringLiteral("--help")}).out))
        EXPECT_TRUE(man.out.contains(QStringLiteral("  ") + command)) << command.toStdString();
    EXPECT_TRUE(man.out.contains(ProgramIdentity::displayVersion())) << man.out.toStdString();

    const auto contents = [](const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    };
    EXPECT_EQ(contents(usr + QStringLiteral("share/bash-completion/completions/tavrion-cli")),
              contents(completionScript()));
    EXPECT_EQ(contents(usr + QStringLiteral("share/doc/tavrion/copyright")),
              contents(testenv::sourcePath(QStringLiteral("resources/debian/copyright"))));
    EXPECT_EQ(contents(usr + QStringLiteral("share/applications/tavrion.desktop")),
              contents(testenv::sourcePath(QStringLiteral("resources/desktop/tavrion.desktop"))));
}

TEST(DebPackage, BuiltAndReadBack)
{
    // cpack installs the build's files into its own folder; like cmake --install it also leaves
    // the list of them in the build folder (install_manifest.txt).
    QTemporaryDir dir;
    const Output r = run(QStringLiteral(TAVRION_CPACK),
                         {QStringLiteral("-G"), QStringLiteral("DEB"), QStringLiteral("--config"),
                          QStringLiteral(TAVRION_BUILD_DIR "/CPackConfig.cmake"), QStringLiteral("-B"), dir.path()});
    const QStringList debs = QDir(dir.path()).entryList({QStringLiteral("*.deb")}, QDir::Files);
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    ASSERT_EQ(debs.size(), 1) << debs.join(' ').toStdString();
    const QString deb = dir.filePath(debs.first());
    {
        SCOPED_TRACE("control fields");
        checkControlFields(deb);
    }
    {
        SCOPED_TRACE("files and modes");
        checkFilesAndModes(deb);
    }
    {
        SCOPED_TRACE("installed files");
        checkInstalledFiles(deb);
    }
}

} // namespace
