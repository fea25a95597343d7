#include "Share.h"

#include "Commands.h"
#include "family/share/ShareData.h"
#include "familydb/share/ShareFamilyDb.h"
#include "familydb/trees/DiagramBuilders.h"
#include "fb/Firebird.h"
#include "render/SharePage.h"

#include <QSaveFile>

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

ShareOptions optionsOf(const CliArgs& args)
{
    ShareOptions o;
    const QHash<QString, ShareSelection> selections{{u("all"), ShareSelection::All},
                                                    {u("keys"), ShareSelection::Keys},
                                                    {u("desc"), ShareSelection::Descendants},
                                                    {u("anc"), ShareSelection::Ancestors},
                                                    {u("both"), ShareSelection::Both}};
    o.selection = selections.value(args.shareSelect, ShareSelection::All);
    for (const QString& k : args.shareKeys)
        o.keys << k.toLongLong();
    o.center = args.person.toLongLong();
    o.generations = args.generations;
    o.living = args.living == u("show")   ? ShareLiving::Show
               : args.living == u("hide") ? ShareLiving::Hide
                                          : ShareLiving::Initials;
    const QHash<QString, int> remarks{
        {u("kisisel"), RemarkPersonal},
        {u("egitim"), RemarkEducation},
        {u("saglik"), RemarkHealth},
        {u("is"), RemarkTrade},
        {u("evlilik"), RemarkMarriage},
        {u("hepsi"), RemarkPersonal | RemarkEducation | RemarkHealth | RemarkTrade | RemarkMarriage}};
    for (const QString& r : args.remarks)
        o.remarks |= remarks.value(r);
    o.sharedBy = args.sharedBy;
    if (o.sharedBy.isEmpty())
        o.sharedBy = qEnvironmentVariable("USER", qEnvironmentVariable("LOGNAME"));
    o.sharedAt = QDateTime::currentDateTime();
    o.title = args.title;
    return o;
}

} // namespace

void RunShare(fb::Database& db, const CliArgs& args, QTextStream& out, QTextStream& err)
{
    const ShareOptions options = optionsOf(args);
    fb::Transaction tr(db);
    tr.start();
    ShareFamily family = LoadShareFamily(db, tr);
    if (args.photos) {
        QList<qint64> keys;
        try {
            keys = ShareSelectedKeys(family, options);
        } catch (const ShareError& e) {
            throw CommandError{e.text};
        }
        const QHash<qint64, QByteArray> stored = ReadPhotos(db, tr, std::vector<qint64>(keys.begin(), keys.end()));
        int unreadable = 0;
        for (auto it = stored.begin(); it != stored.end(); ++it) {
            const QString address = SharePhotoAddress(it.value());
            if (address.isEmpty())
                ++unreadable;
            else
                family.photos.insert(it.key(), address);
        }
        if (unreadable > 0)
            err << "tavrion-cli: " << unreadable << u(" kişinin fotoğrafı okunamadı; sayfaya konmadı.") << '\n'
                << Qt::flush;
    }
    tr.commit();
    QByteArray json;
    try {
        json = BuildShareJson(family, options, QDate::currentDate());
    } catch (const ShareError& e) {
        throw CommandError{e.text};
    }
    const QString title = options.title.trimmed().isEmpty() ? u("Aile Ağacı") : options.title.trimmed();
    // Written beside and put in place whole: a page half written is never left behind.
    QSaveFile file(args.shareFile);
    if (!file.open(QIODevice::WriteOnly) || file.write(BuildSharePage(json, title)) < 0 || !file.commit())
        throw CommandError{u("Sayfa dosyası yazılamadı : ") + args.shareFile + u("\n") + file.errorString()};
    out << args.shareFile << '\n';
}
