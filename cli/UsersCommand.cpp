// tavrion-cli users: the program users with their rights flags and their server accounts.
#include "Commands.h"

#include "TableWriter.h"
#include "data/UserAccounts.h"
#include "fb/Firebird.h"
#include "fb/Services.h"

#include <cstdio>

namespace {
// Turns a UTF-8 literal into a QString.
QString u(const char* s) { return QString::fromUtf8(s); }
} // namespace

// Reads the program users in one transaction and the server's accounts through the service
// manager. It then writes each user with a SUNUCU_HESABI flag showing whether an account of the
// same name exists.
void RunUsers(fb::Database& db, const CliArgs& args, QTextStream& out)
{
    struct UserRow {
        QVariantList values;
        QString userName;
    };
    std::vector<UserRow> rows;
    {
        fb::Transaction tr(db);
        tr.start();
        fb::Statement st(db, tr);
        try {
            // A failed prepare means the PERSONEL table cannot be read here, and is reported with
            // the database name.
            st.prepare(u("SELECT BLPERKODU, USERNAME, ADI, SOYADI, G_INSERT, G_UPDATE, G_DELETE FROM PERSONEL\n"
                         "ORDER BY USERNAME"));
        } catch (const fb::Error& e) {
            throw CommandError{u("Bu veritabanında program kullanıcıları okunamadı (PERSONEL) : ") + args.database
                               + u("\n") + e.text()};
        }
        st.execute();
        while (st.fetch()) {
            UserRow r;
            for (int i = 0; i < st.columnCount(); ++i)
                r.values << (st.isNull(i) ? QVariant() : QVariant(st.value(i).toString().trimmed()));
            // The key column then gets its original value back, so it is written as a number and
            // not as text.
            r.values[0] = st.value(0);
            r.userName = st.value(1).toString().trimmed();
            rows.push_back(r);
        }
        st.closeCursor();
        // The transaction is committed before the server is contacted.
        tr.commit();
    }

    // The accounts of the server the database is reached through, unless --host names another.
    QString host = args.host;
    if (host.isEmpty() && IsServerDatabase(args.database))
        host = args.database.section(QLatin1Char(':'), 0, 0);
    QList<fb::UserInfo> accounts;
    try {
        accounts = fb::Service(host, args.user, args.password).users();
    } catch (const fb::Error& e) {
        // The server on this computer keeps its security database for itself while it runs.
        const QString hint = host.isEmpty() && e.text().contains(u("lock"), Qt::CaseInsensitive)
                                 ? u("Bu bilgisayarda Firebird sunucusu çalışıyor ve hesapların tutulduğu güvenlik "
                                     "veritabanını kullanıyor; hesapları sunucu üzerinden okuyun: --host 127.0.0.1\n")
                                 : QString();
        throw CommandError{u("Sunucunun kullanıcı hesapları okunamadı")
                           + (host.isEmpty() ? QString() : u(" (") + host + u(")")) + u(" :\n") + hint + e.text()};
    }
    // Names are compared without regard to case, and an empty user name never matches.
    auto hasAccount = [&](const QString& name) {
        for (const fb::UserInfo& a : accounts)
            if (!name.isEmpty() && a.userName.compare(name, Qt::CaseInsensitive) == 0)
                return true;
        return false;
    };

    TableWriter w(out, args.format,
                  {u("BLPERKODU"), u("USERNAME"), u("ADI"), u("SOYADI"), u("G_INSERT"), u("G_UPDATE"), u("G_DELETE"),
                   u("SUNUCU_HESABI")});
    for (UserRow& r : rows) {
        // The flag is appended as a last column, matching SUNUCU_HESABI in the header.
        r.values << (hasAccount(r.userName) ? u("1") : u("0"));
        w.row(r.values);
    }
    w.finish();
}

void RunPasswd(const CliArgs& args, QTextStream& out)
{
    // Only databases reached through a server are accepted; an embedded path is refused before
    // anything is asked.
    if (!IsServerDatabase(args.database))
        throw CommandError{u("passwd yalnızca sunucu üzerinden açılan bir veritabanıyla kullanılır "
                             "(SUNUCU[/PORT]:YOL); gömülü motor şifre sormaz.")};
    QString fresh = args.newPassword;
    QString repeated = args.newPassword;
    // Without a new password on the command line, both prompts go to stderr and both answers are
    // read as UTF-8 lines from stdin.
    if (!args.newPasswordGiven) {
        QTextStream in(stdin);
        in.setEncoding(QStringConverter::Utf8);
        std::fprintf(stderr, "Yeni şifre: ");
        std::fflush(stderr);
        fresh = in.readLine();
        std::fprintf(stderr, "Şifre tekrarı: ");
        std::fflush(stderr);
        repeated = in.readLine();
    }
    // ChangeOwnPassword returns the problem text, and an empty text means the change succeeded.
    const QString problem = ChangeOwnPassword(args.database, args.user, args.password, fresh, repeated);
    if (!problem.isEmpty())
        throw CommandError{problem};
    out << u("Şifreniz değiştirildi.") << Qt::endl;
}
