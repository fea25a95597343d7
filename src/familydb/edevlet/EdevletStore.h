#pragma once
// The e-Devlet ancestry report's plan into the database: what matching needs is read first, and
// the plan is written in one transaction (a cancelled or refused import leaves nothing).
#include "family/edevlet/EdevletPlan.h"

#include <QHash>
#include <QList>
#include <QString>

#include <functional>

namespace fb {
class Database;
}

// Every person of KISI as matching and linking need them.
QList<EdevletExisting> LoadEdevletExisting(fb::Database& db);

struct EdevletWriteOptions {
    QString user; // KAYDEDEN of the new persons
    // Asked before the commit with the persons written so far; returning false cancels.
    std::function<bool(int written, int total)> progress;
};

struct EdevletWriteResult {
    bool cancelled = false;
    int added = 0, matched = 0, links = 0;
    QHash<QString, qint64> keys; // person id -> BLKISIKODU, of every included person
    QString summary() const;     // "26 kişi eklendi, 3 kişi eşleşti, 31 ebeveyn bağı kuruldu"
};

// Throws fb::Error when the database refuses; everything is rolled back then.
EdevletWriteResult WriteEdevletPlan(fb::Database& db, const EdevletPlan& plan, const EdevletWriteOptions& options);
