#pragma once
// An embedded database of the current structure on a connection of its own, for tests that run
// statements directly: rows written with chosen keys, statements compared.
#include "GeneratedFamily.h"
#include "fb/Firebird.h"

#include <QString>
#include <QStringList>

#include <memory>

class ScratchDb {
public:
    explicit ScratchDb(const QString& path);
    // On a copy of the generated family (see GeneratedFamily.h).
    ScratchDb(const QString& path, const GeneratedFamily& family);
    ~ScratchDb();

    // How many persons KISI holds.
    int personCount();
    ScratchDb(const ScratchDb&) = delete;
    ScratchDb& operator=(const ScratchDb&) = delete;

    // Runs one statement and commits, keeping the transaction open.
    void exec(const QString& sql);
    // Every value of every row of a select, as key texts (null as empty).
    QStringList keys(const QString& sql);

    fb::Database db;
    std::unique_ptr<fb::Transaction> tr;

private:
    void open(const QString& path);
};
