#pragma once
// Writing the shared family page to its file: the one routine behind tavrion-cli share and the
// program's "Aile Sitesi Olarak Paylaş..." window. The page itself and the scaling of the
// photographs come from the render layer, which this one may not include: the caller hands them in.
#include "family/share/ShareData.h"

#include <functional>

namespace fb {
class Database;
class Transaction;
} // namespace fb

struct SharePageMaker {
    // A stored photograph as the page shows it; empty when the bytes are no picture.
    std::function<QString(const QByteArray& stored)> photo;
    // The whole page around the JSON.
    std::function<QByteArray(const QByteArray& json, const QString& title)> page;
};

struct ShareFileResult {
    QString error; // Turkish; empty when the file was written
    int persons = 0;
    int photos = 0;           // photographs that went into the page
    int unreadablePhotos = 0; // stored ones that were no picture: left out
    bool cancelled = false;   // stopped through the progress: no file written
    bool ok() const { return error.isEmpty(); }
};

// Writes the page of the family's chosen persons to path, whole or not at all: nothing half
// written is left behind. withPhotos reads the chosen persons' photographs on tr.
ShareFileResult WriteShareFile(fb::Database& db, fb::Transaction& tr, const ShareFamily& family,
                               const ShareOptions& options, bool withPhotos, const QString& path,
                               const SharePageMaker& maker, const QDate& today, const ShareProgress& progress = {});

// The same after reading the family on tr.
ShareFileResult WriteShareFile(fb::Database& db, fb::Transaction& tr, const ShareOptions& options, bool withPhotos,
                               const QString& path, const SharePageMaker& maker, const QDate& today,
                               const ShareProgress& progress = {});
