#include "Commands.h"

#include "TableWriter.h"
#include "family/KisiFilter.h"
#include "fb/Firebird.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

QVariant single(fb::Database& db, fb::Transaction& tr, const QString& sql)
{
    fb::Statement st(db, tr);
    st.prepare(sql);
    st.execute();
    return st.fetch() ? st.value(0) : QVariant();
}

bool tableExists(fb::Database& db, fb::Transaction& tr, const QString& table)
{
    return single(db, tr, u("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = '") + table + u("'"))
               .toInt()
           > 0;
}

} // namespace

bool IsServerDatabase(const QString& database)
{
    static const QRegularExpression server(QStringLiteral("^[^/\\\\:]{2,}(/[0-9]+)?:"));
    return server.match(database).hasMatch();
}

void OpenDatabase(fb::Database& db, const CliArgs& args)
{
    QString name = args.database;
    if (!IsServerDatabase(name)) {
        const QFileInfo info(name);
        if (!info.exists())
            throw CommandError{u("Veritabanı dosyası bulunamadı : ") + name};
        if (!info.isFile())
            throw CommandError{u("Veritabanı bir dosya değil : ") + name};
        name = info.absoluteFilePath();
    }
    db.setDatabaseName(name);
    db.setParams({u("user_name=") + args.user, u("password=") + args.password, u("lc_ctype=WIN1254")});
    try {
        db.open();
    } catch (const fb::Error& e) {
        QString why = e.text();
        if (why.contains(u("user name and password")))
            why = u("Kullanıcı adı ya da parola hatalı.");
        else if (why.contains(u("Unable to complete network request")))
            why = u("Sunucuya bağlanılamadı.\n") + e.text();
        else if (why.contains(u("\"lock\" operation")) || why.contains(u("already opened"), Qt::CaseInsensitive))
            why = u("Veritabanı başka bir program tarafından kullanılıyor olabilir; sunucu üzerinden bağlanın.\n")
                  + e.text();
        throw CommandError{u("Veritabanı açılamadı : ") + args.database + u("\n") + why};
    }
}

void RunInfo(fb::Database& db, const CliArgs& args, QTextStream& out)
{
    fb::Transaction tr(db);
    tr.start();
    if (!tableExists(db, tr, u("KISI")))
        throw CommandError{u("Bu veritabanı bir Tavrion veritabanı değil (KISI tablosu yok) : ") + args.database};
    const fb::OdsVersion ods = db.odsVersion();
    const QVariant persons = single(db, tr, u("SELECT COUNT(*) FROM KISI"));
    const QVariant marriages =
        tableExists(db, tr, u("EVLILIK")) ? single(db, tr, u("SELECT COUNT(*) FROM EVLILIK")) : QVariant(0);
    const QVariant version =
        tableExists(db, tr, u("AYAR")) ? single(db, tr, u("SELECT FIRST 1 PROG_SURUM FROM AYAR ORDER BY BLAYARKODU"))
                                       : QVariant();
    tr.commit();
    TableWriter w(out, args.format, {u("DOSYA"), u("ODS"), u("KISI_SAYISI"), u("EVLILIK_SAYISI"), u("PROG_SURUM")});
    w.row({db.databaseName(), QStringLiteral("%1.%2").arg(ods.major).arg(ods.minor), persons, marriages,
           version.toString().trimmed()});
    w.finish();
}

void RunList(fb::Database& db, const CliArgs& args, QTextStream& out)
{
    fb::Transaction tr(db);
    tr.start();
    fb::Statement st(db, tr);
    st.prepare(JoinStatement(BuildListStatement(args.criteria)));
    st.execute();
    // The photograph is binary: it has no place in a text table.
    std::vector<int> shown;
    QStringList names;
    for (int i = 0; i < st.columnCount(); ++i) {
        const fb::Column& c = st.column(i);
        if (c.type == fb::SqlType::Blob && c.subType != 1)
            continue;
        shown.push_back(i);
        names << c.name;
    }
    TableWriter w(out, args.format, names);
    while (st.fetch()) {
        QVariantList values;
        values.reserve(qsizetype(shown.size()));
        for (int i : shown)
            values << st.value(i);
        w.row(values);
    }
    w.finish();
    tr.commit();
}
