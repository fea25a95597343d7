#pragma once
// The backup component: what the backup, restore and automatic backup dialogs need, filled by
// the main window before each use.
// Formerly TZYIBYedek in ZYIBYedek.
#include "data/BackupSets.h"

#include <QList>
#include <QString>
#include <QStringList>

class QWidget;
namespace fb {
class Database;
}

class BackupComponent {
public:
    QString KaynakDizin;     // the folder whose database files are backed up
    QString HedefDizin;      // the backup root: sets go below it
    bool UzerineYaz = false; // first state of the "overwrite" box
    QString Caption;
    QString YedekBilgiDizini; // central copies of the info files
    QStringList Params;       // "user_name=..." and "password=..." for the services
    QString DBUzanti = QStringLiteral("GDB");
    // The services' machine: "" the engine of this process, "127.0.0.1" the local server.
    QString ServiceHost;

    // The account of Params.
    backup::ServiceAccount account() const;

    // The dialogs, modal.
    void Yedek(QWidget* parent = nullptr);
    void GeriYukle(const QList<fb::Database*>& databases, QWidget* parent = nullptr);
    void OtoYedek(QWidget* parent = nullptr);
};
