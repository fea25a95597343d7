/*
 * Writes the family as one web page. optionsOf maps the command-line words onto ShareOptions, and
 * RunShare hands these to WriteShareFile inside one transaction. A page maker is passed in that
 * builds the photo addresses and the page itself. Unreadable photographs are only reported, while
 * a failed write becomes a CommandError.
 */
#include "Share.h"

#include "Commands.h"
#include "family/share/ShareData.h"
#include "familydb/share/ShareFile.h"
#include "fb/Firebird.h"
#include "render/SharePage.h"

#include <QDate>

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
    // An unknown selection word falls back to All.
    o.selection = selections.value(args.shareSelect, ShareSelection::All);
    for (const QString& k : args.shareKeys)
        o.keys << k.toLongLong();
    o.center = args.person.toLongLong();
    o.generations = args.generations;
    // Any living value other than show or hide means Initials.
    o.living = args.living == u("show")   ? ShareLiving::Show
               : args.living == u("hide") ? ShareLiving::Hide
                                          : ShareLiving::Initials;
    // Remark names map to bit flags that are OR-ed together, and hepsi sets all five. An unknown
    // name adds 0.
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
    const SharePageMaker maker{[](const QByteArray& stored) { return SharePhotoAddress(stored); }, BuildSharePage};
    const ShareFileResult r = WriteShareFile(db, tr, options, args.photos, args.shareFile, maker, QDate::currentDate());
    tr.commit();
    // Unreadable photographs are reported even when the write then fails.
    if (r.unreadablePhotos > 0)
        err << "tavrion-cli: " << r.unreadablePhotos << u(" kişinin fotoğrafı okunamadı; sayfaya konmadı.") << '\n'
            << Qt::flush;
    if (!r.ok())
        throw CommandError{r.error};
    out << args.shareFile << '\n';
}
