/*
 * Builds the service account from ServiceHost and the key=value lines of Params, and opens the
 * backup, restore and automatic-backup dialogs modally, each bound to this component.
 */
#include "backup/ZYIBYedek.h"

#include "backup/ZYIBRestoreU.h"
#include "backup/ZYIBYedekU.h"
#include "backup/ZyIBOtoYedekU.h"

backup::ServiceAccount TZYIBYedek::account() const
{
    backup::ServiceAccount a;
    a.host = ServiceHost;
    for (const QString& line : Params) {
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq < 0)
            continue;
        // Keys match trimmed and in any case, values are taken raw after the first '=', and a
        // later duplicate key overwrites an earlier one.
        const QString key = line.left(eq).trimmed().toLower();
        if (key == QLatin1String("user_name"))
            a.user = line.mid(eq + 1);
        else if (key == QLatin1String("password"))
            a.password = line.mid(eq + 1);
    }
    return a;
}

void TZYIBYedek::Yedek(QWidget* parent)
{
    TZYIBYedekF dialog(*this, parent);
    dialog.exec();
}

void TZYIBYedek::GeriYukle(const QList<fb::Database*>& databases, QWidget* parent)
{
    TZYIBRestoreF dialog(*this, databases, parent);
    dialog.exec();
}

void TZYIBYedek::OtoYedek(QWidget* parent)
{
    TZyIBOtoYedekF dialog(*this, parent);
    dialog.exec();
}
