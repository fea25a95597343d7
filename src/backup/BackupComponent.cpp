/*
 * Builds the service account from Params and opens each backup dialog modally on the stack. Each
 * dialog gets the component itself, so it reads the component's folders and settings.
 */
#include "backup/BackupComponent.h"

#include "backup/RestoreDialog.h"
#include "backup/BackupDialog.h"
#include "backup/AutoBackupDialog.h"

backup::ServiceAccount BackupComponent::account() const
{
    backup::ServiceAccount a;
    a.host = ServiceHost;
    for (const QString& line : Params) {
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq < 0)
            continue;
        // Keys are matched case-insensitively after trimming, but values keep their spaces; a
        // repeated key overwrites the earlier one, and lines without '=' are skipped.
        const QString key = line.left(eq).trimmed().toLower();
        if (key == QLatin1String("user_name"))
            a.user = line.mid(eq + 1);
        else if (key == QLatin1String("password"))
            a.password = line.mid(eq + 1);
    }
    return a;
}

void BackupComponent::Yedek(QWidget* parent)
{
    BackupDialog dialog(*this, parent);
    dialog.exec();
}

void BackupComponent::GeriYukle(const QList<fb::Database*>& databases, QWidget* parent)
{
    RestoreDialog dialog(*this, databases, parent);
    dialog.exec();
}

void BackupComponent::OtoYedek(QWidget* parent)
{
    AutoBackupDialog dialog(*this, parent);
    dialog.exec();
}
