// The import's report file and summary.
#include "family/gedcom/GedcomImportReport.h"

#include "core/AppPaths.h"
#include "family/gedcom/GedcomReader.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSaveFile>

#include <algorithm>
#include <memory>

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

} // namespace

// Returns reportFile untouched when given. Otherwise it derives the name from the GEDCOM file:
// "aile.ged" gives "aile-rapor.txt", then "aile-rapor-2.txt", "-3" and so on. completeBaseName
// drops only the last suffix, so "a.b.ged" gives "a.b-rapor.txt".
QString GedcomReportPath(const QString& file, const QString& reportFile)
{
    if (!reportFile.isEmpty())
        return reportFile;
    // Each import keeps its report: an earlier one beside the file is not written over.
    const QFileInfo info(file);
    const QString base = info.dir().filePath(info.completeBaseName() + u("-rapor"));
    QString path = base + u(".txt");
    // exists() follows links, so a broken link reports false; isSymLink counts such a name as
    // taken too.
    for (int n = 2; QFileInfo(path).exists() || QFileInfo(path).isSymLink(); ++n)
        path = base + u("-%1.txt").arg(n);
    return path;
}

QString GedcomOwnReportFolder()
{
    // mkpath succeeds on a folder that is already there, and the permissions are narrowed to the
    // owner on every call, not only when the folder is created.
    const QString dir = DataDir() + u("GEDCOM Raporları");
    QDir().mkpath(dir);
    QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return dir;
}

// Notices are grouped by a normalized text. The order of the replacements matters: quoted text and
// parentheses go first, then cross-references, and digits last. That way "@I12@" becomes "@…@" and
// not "@I#@", and digits inside quotes are already gone. For example, a date text "12 MAY 1900" in
// quotes becomes "…", and "(ABT)" becomes "(…)".
QStringList GedcomNoticeKinds(const std::vector<GedcomNotice>& notices)
{
    static const QRegularExpression quoted(QStringLiteral("\"[^\"]*\""));
    static const QRegularExpression paren(QStringLiteral("\\([^()]*\\)"));
    static const QRegularExpression xref(QStringLiteral("@[^@ ]+@"));
    static const QRegularExpression digits(QStringLiteral("[0-9]+"));
    QHash<QString, int> count;
    QStringList order;
    for (const GedcomNotice& n : notices) {
        QString k = n.text;
        // "Ali Kaya (@I1@): ..." is about one person; the kind is what follows.
        if (const qsizetype at = k.indexOf(QStringLiteral("@): ")); at >= 0 && at < 120)
            k = k.mid(at + 4);
        // section(' ', 0, 2) keeps the first three space-separated words, so every "alınmadı: X Y
        // ..." line is grouped by its first two words.
        if (k.startsWith(QStringLiteral("alınmadı: ")))
            k = k.section(QLatin1Char(' '), 0, 2);
        k.replace(quoted, QStringLiteral("\"…\""));
        k.replace(paren, QStringLiteral("(…)"));
        k.replace(xref, QStringLiteral("@…@"));
        k.replace(digits, QStringLiteral("#"));
        if (k.size() > 160)
            k = k.left(160) + QStringLiteral("…");
        // order records each kind at its first appearance. The stable sort below then ranks kinds
        // by count, most first, and keeps that first-seen order among equal counts.
        if (!count.contains(k))
            order << k;
        ++count[k];
    }
    std::stable_sort(order.begin(), order.end(),
                     [&](const QString& a, const QString& b) { return count[a] > count[b]; });
    QStringList out;
    for (const QString& k : order)
        out << QStringLiteral("%1 × %2").arg(count[k]).arg(k);
    return out;
}

namespace {

// Sorts the model's notices by line in place, which is why the model is passed non-const. The sort
// is stable, so notices of one line keep their order. Notices with a line of 0 or below are
// written without the "Satır" prefix.
QByteArray reportText(const QString& file, GedcomModel& m, const GedcomImportResult& r)
{
    std::stable_sort(m.notices.begin(), m.notices.end(),
                     [](const GedcomNotice& a, const GedcomNotice& b) { return a.line < b.line; });
    QString text;
    text += u("GEDCOM aktarım raporu\n");
    text += u("Dosya          : ") + QFileInfo(file).absoluteFilePath() + u("\n");
    text += u("Tarih          : ") + QDateTime::currentDateTime().toString(u("dd.MM.yyyy HH:mm")) + u("\n");
    text += u("Karakter kümesi: ") + m.charset + u("\n");
    if (!m.source.isEmpty())
        text += u("Yazan program  : ") + m.source + u("\n");
    text +=
        u("Kişi: %1, çift: %2, fotoğraf: %3, uyarı: %4\n").arg(r.persons).arg(r.couples).arg(r.photos).arg(r.warnings);
    if (r.existingCodes > 0)
        text += u("Veritabanında zaten bulunan kişi kodu: %1\n").arg(r.existingCodes);
    if (!m.droppedLinks.empty()) {
        text += u("Alınmayan bağlantı: %1\n").arg(m.droppedLinks.size());
        for (const GedcomNotice& n : m.droppedLinks)
            text += u("  Satır %1: %2\n").arg(n.line).arg(n.text);
    }
    if (!m.notices.empty())
        text += u("\nTürlerine göre:\n  ") + GedcomNoticeKinds(m.notices).join(u("\n  ")) + u("\n");
    text += u("\n");
    text += m.notices.empty() ? u("Dosyanın her satırı alındı.\n") : u("Olduğu gibi alınamayan satırlar:\n");
    QByteArray out = text.toUtf8();
    for (const GedcomNotice& n : m.notices) {
        out += (n.line > 0 ? QStringLiteral("Satır %1: ").arg(n.line) : QString()).toUtf8();
        out += n.text.toUtf8();
        out += '\n';
    }
    return out;
}

constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

} // namespace

// asked holds the unfinished QSaveFile until commit() renames it into place. own is the fallback
// file, already written and closed.
struct GedcomReportFile::Private {
    std::unique_ptr<QSaveFile> asked; // the asked place: replaced whole, a link there is replaced too
    std::unique_ptr<QFile> own;       // the fallback, already in place
    bool committed = false;
};

GedcomReportFile::GedcomReportFile() : d(new Private) {}

GedcomReportFile::~GedcomReportFile()
{
    // An uncommitted fallback file is deleted. An uncommitted QSaveFile discards its temporary
    // file when it is destroyed.
    if (!d->committed && d->own)
        d->own->remove();
    delete d;
}

bool GedcomReportFile::write(const QString& path, const QString& file, GedcomModel& model, const GedcomImportResult& r)
{
    const QByteArray text = reportText(file, model, r);
    QString why;
    if (QFileInfo(path).isSymLink()) {
        // Writing there would write wherever the link points.
        why = u("orada bir sembolik bağlantı var; bağlantının gösterdiği dosyaya yazılmaz");
    } else {
        auto save = std::make_unique<QSaveFile>(path);
        // A short write counts as failure as much as a failed open. On success nothing is visible
        // yet; the data sits in QSaveFile's temporary file until commit().
        if (save->open(QIODevice::WriteOnly) && save->write(text) == text.size()) {
            save->setPermissions(kOwnerOnly);
            d->asked = std::move(save);
            m_path = path;
            return true;
        }
        // The error text is read before cancelWriting, so the reason for the failure is kept.
        why = save->errorString();
        save->cancelWriting();
    }
    // The user's own folder, a name nobody can have prepared: created here, exclusively.
    const QString folder = GedcomOwnReportFolder();
    const QString stem =
        QFileInfo(path).completeBaseName() + u("-") + QDateTime::currentDateTime().toString(u("yyyyMMdd-HHmmss"));
    // Candidates are stem.txt, stem-2.txt … stem-99.txt. NewOnly makes the open fail on any
    // existing name. A name that is taken, or is a link, moves on to the next number; any other
    // open failure ends the search.
    for (int n = 1; n < 100; ++n) {
        const QString candidate = QDir(folder).filePath(stem + (n == 1 ? QString() : u("-%1").arg(n)) + u(".txt"));
        auto own = std::make_unique<QFile>(candidate);
        if (!own->open(QIODevice::WriteOnly | QIODevice::NewOnly, kOwnerOnly)) {
            if (QFileInfo(candidate).exists() || QFileInfo(candidate).isSymLink())
                continue;
            break;
        }
        // A failed write or flush deletes the partial file, so no truncated report is left in the
        // folder.
        if (own->write(text) != text.size() || !own->flush()) {
            own->remove();
            break;
        }
        own->close();
        d->own = std::move(own);
        m_path = candidate;
        // m_error is set even though the write succeeded, so the summary can say that the report
        // went to the fallback folder.
        m_error =
            u("Rapor istenen yere yazılamadı (") + path + u(": ") + why + u("); kendi rapor klasörünüze yazıldı.");
        return true;
    }
    m_error = u("Rapor dosyası yazılamadı: ") + path + u("\n") + why;
    return false;
}

bool GedcomReportFile::commit()
{
    // committed is set before the rename is tried. A fallback file therefore survives the
    // destructor even when committing the asked file fails.
    d->committed = true;
    if (d->asked && !d->asked->commit()) {
        m_error = u("Rapor dosyası yerine konamadı: ") + m_path + u("\n") + d->asked->errorString();
        // Clearing m_path makes path() empty, the state meaning that no report is in place.
        m_path.clear();
        return false;
    }
    return true;
}

QString GedcomImportSummary(const GedcomImportResult& r)
{
    if (r.cancelled)
        return u("GEDCOM aktarımı iptal edildi; veri tabanında değişiklik yapılmadı.");
    QString text = u("GEDCOM aktarımı tamamlandı.\n\nKişi      : %1\nÇift      : %2\nFotoğraf  : %3\nUyarı     : %4\n")
                       .arg(r.persons)
                       .arg(r.couples)
                       .arg(r.photos)
                       .arg(r.warnings);
    if (r.existingCodes > 0)
        text += u("\n%1 kişinin kodu veritabanında zaten vardı; kart gibi aynı kodla yazıldı (raporda).\n")
                    .arg(r.existingCodes);
    if (!r.droppedLinks.empty()) {
        text += u("\nAlınmayan bağlantı: %1 (dosyanın geri kalanı alındı)\n").arg(r.droppedLinks.size());
        // At most 10 dropped links are listed. For example, 13 dropped links give 10 lines and
        // "... ve 3 bağlantı daha".
        const size_t shown = std::min<size_t>(r.droppedLinks.size(), 10);
        for (size_t i = 0; i < shown; ++i)
            text += u("  Satır %1: %2\n").arg(r.droppedLinks[i].line).arg(r.droppedLinks[i].text);
        if (shown < r.droppedLinks.size())
            text += u("  ... ve %1 bağlantı daha (raporda)\n").arg(r.droppedLinks.size() - shown);
    }
    if (!r.kinds.isEmpty()) {
        text += u("\nRaporda, türlerine göre:\n");
        // At most 8 kinds are shown, most frequent first, because that is the order
        // GedcomNoticeKinds returns.
        for (const QString& k : r.kinds.mid(0, 8))
            text += u("  ") + k + u("\n");
        if (r.kinds.size() > 8)
            text += u("  ... ve %1 tür daha\n").arg(r.kinds.size() - 8);
    }
    if (r.reportFile.isEmpty())
        text += u("\nKişiler veritabanına yazıldı, ancak rapor dosyası yok: ") + r.reportError;
    else {
        // A non-empty reportError next to a report path is the fallback-folder message from
        // write().
        if (!r.reportError.isEmpty())
            text += u("\n") + r.reportError + u("\n");
        text += u("\nRapor dosyası: ") + r.reportFile;
    }
    return text;
}
