#pragma once
// tavrion-cli run as a process, and the database it reads.
#include "SchemaFixtures.h"
#include "TestSupport.h"

#include "data/Schema.h"

#include <QProcess>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

struct CliRun {
    int exitCode = -1;
    QString out;
    QString err;
};

inline CliRun runCli(const QStringList& arguments,
                     const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment())
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(TAVRION_CLI_PATH), arguments);
    EXPECT_TRUE(p.waitForFinished(-1)) << arguments.join(' ').toStdString();
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

// An embedded database of the program's schema in the test's program folder, holding rows.
inline QString CreateCliDatabase(const TempHome& home, const QStringList& rows)
{
    const QString database = home.path() + "KUSAK.FDB";
    createEmptyDatabase(database, fixtures::embeddedParams());
    testenv::executeStatements(database, fixtures::embeddedParams(), rows);
    return database;
}
