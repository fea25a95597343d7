// Writing the persons and couples of a GEDCOM file into KISI and EVLILIK in one transaction.
#include "familydb/gedcom/GedcomStore.h"
#include "familydb/keys/PersonKeys.h"

#include "family/gedcom/GedcomMapping.h"
#include "family/gedcom/GedcomReader.h"
#include "data/SettingsRecord.h"
#include "fb/Firebird.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <memory>
#include <sys/mman.h>
#include <unistd.h>

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

// The largest file read whole; a family file this large is something else.
constexpr qint64 kMaxFileBytes = qint64(1) << 30;

struct Cancelled {};

// Used for BABA_KOD and ANNE_KOD of EVLILIK, which are passed as text.
QString keyText(qint64 key) { return QString::number(key); }

// A person as a second import would recognise him: name, dates and parents' names.
QString identity(const QString& ad, const QString& soyad, const QDate& born, const QDate& died, const QString& father,
                 const QString& mother)
{
    // Fields are trimmed, upper-cased and joined with QChar(1) so they cannot run into each other:
    // "AB"+"C" and "A"+"BC" stay apart. An invalid date gives an empty field.
    return QStringList{ad.trimmed().toUpper(),     soyad.trimmed().toUpper(),  born.toString(Qt::ISODate),
                       died.toString(Qt::ISODate), father.trimmed().toUpper(), mother.trimmed().toUpper()}
        .join(QChar(1));
}

// The persons of the file the database already holds: by their code, or by name, dates and
// parents' names. Their names as the question shows them.
QStringList knownPersons(fb::Database& db, fb::Transaction& tr, const GedcomModel& model)
{
    // Every KISI row gives its code and its identity; through the two LEFT JOINs the parents' part
    // is their AD only, and a missing parent gives an empty name.
    QSet<QString> codes, people;
    fb::Statement st(db, tr);
    st.prepare(u("SELECT K.KISI_KOD, K.AD, K.SOYAD, K.DOG_TAR, K.OL_TAR, B.AD, A.AD FROM KISI K "
                 "LEFT JOIN KISI B ON B.BLKISIKODU = K.BABA_KOD LEFT JOIN KISI A ON A.BLKISIKODU = K.ANNE_KOD"));
    st.execute();
    while (st.fetch()) {
        codes.insert(st.value(0).toString().trimmed().toUpper());
        people.insert(identity(st.value(1).toString(), st.value(2).toString(), st.value(3).toDate(),
                               st.value(4).toDate(), st.value(5).toString(), st.value(6).toString()));
    }
    QStringList out;
    // A file person is known if his code is already held, or else if his identity is. His parents'
    // AD come from the model by index, and -1 gives an empty name.
    auto adOf = [&](int i) { return i >= 0 ? model.persons[size_t(i)].text(u("AD")) : QString(); };
    for (const GedcomPerson& p : model.persons) {
        const QString code = p.text(u("KISI_KOD")).trimmed().toUpper();
        if ((!code.isEmpty() && codes.contains(code))
            || people.contains(
                identity(p.text(u("AD")), p.text(u("SOYAD")), p.dogTar, p.olTar, adOf(p.father), adOf(p.mother))))
            out << (p.text(u("AD")) + u(" ") + p.text(u("SOYAD"))).trimmed();
    }
    return out;
}

// The number of a code in the counter's form (prefix, digits, suffix), 0 for any other code.
qint64 codeNumber(const QString& code, const CodeSettings& c)
{
    // With prefix "K" and an empty suffix, "K00042" gives 42, while "K4A" and "K" give 0, and a
    // number of more than nine digits also gives 0.
    if (!code.startsWith(c.prefix) || !code.endsWith(c.suffix) || code.size() <= c.prefix.size() + c.suffix.size())
        return 0;
    const QString digits = code.mid(c.prefix.size(), code.size() - c.prefix.size() - c.suffix.size());
    for (QChar ch : digits)
        if (ch < QLatin1Char('0') || ch > QLatin1Char('9'))
            return 0;
    bool ok = false;
    const qint64 n = digits.toLongLong(&ok);
    return ok && digits.size() <= 9 ? n : 0;
}

} // namespace

GedcomImportResult ImportGedcomFile(fb::Database& db, const QString& file, const GedcomImportOptions& o)
{
    GedcomImportResult result;
    auto step = [&](int percent, const QString& stage) {
        if (o.progress && !o.progress(percent, stage))
            throw Cancelled{};
    };
    QFile f(file);
    // Three separate messages cover a missing file, one that cannot be opened, and one over 1 GiB,
    // whose size is shown in MB.
    if (!QFileInfo(file).isFile())
        throw GedcomError(0, u("GEDCOM dosyası bulunamadı: ") + file);
    if (!f.open(QIODevice::ReadOnly))
        throw GedcomError(0, u("GEDCOM dosyası açılamadı: ") + file + u("\n") + f.errorString());
    if (f.size() > kMaxFileBytes)
        throw GedcomError(
            0,
            u("GEDCOM dosyası çok büyük (%1 MB); en çok %2 MB okunur.").arg(f.size() >> 20).arg(kMaxFileBytes >> 20));
    GedcomMapper mapper;
    try {
        step(0, u("Dosya okunuyor..."));
        // Mapped, not read into memory: the pages already read through are handed back as the
        // reading goes on, so a file of a million persons never lies in memory whole.
        uchar* mapped = f.size() > 0 ? f.map(0, f.size()) : nullptr;
        QByteArray bytes =
            mapped ? QByteArray::fromRawData(reinterpret_cast<const char*>(mapped), f.size()) : f.readAll();
        const qsizetype page = qsizetype(sysconf(_SC_PAGESIZE));
        auto bytesRead = [&](qsizetype from, qsizetype to) {
            if (!mapped)
                return;
            // Only whole pages lying between the two offsets are released: with 4096-byte pages,
            // from 100 to 9000 gives 4096 to 8192, which is one page. Released pages are read from
            // the file again if touched.
            const qsizetype begin = (from + page - 1) / page * page, end = to / page * page;
            if (end > begin)
                madvise(mapped + begin, size_t(end - begin), MADV_DONTNEED);
        };
        // Reading reports 0 to 40 percent. Both kinds of cancel are caught below before any
        // transaction starts, so a cancel while reading writes nothing.
        mapper.map(
            std::move(bytes), QFileInfo(file).absolutePath(),
            [&](double share) { return !o.progress || o.progress(int(share * 40), u("Dosya okunuyor...")); },
            bytesRead);
        if (mapped)
            f.unmap(mapped);
        f.close();
    } catch (const GedcomCancelled&) {
        result.cancelled = true;
        return result;
    } catch (const Cancelled&) {
        result.cancelled = true;
        return result;
    }
    GedcomModel& model = mapper.model();
    const bool ours = model.source.trimmed().compare(u("TAVRION"), Qt::CaseInsensitive) == 0;
    const int n = int(model.persons.size());

    GeneratorDraws draws(db);
    GedcomReportFile report;
    fb::Transaction tr(db);
    tr.start();
    try {
        step(40, u("Kişiler yazılıyor..."));
        const CodeSettings codes = ReadCodeSettings(db, tr);
        // As in the e-Devlet write, the draw is taken as the last of n keys, so file person i gets
        // firstKey + i.
        const qint64 firstKey = n > 0 ? draws.take(tr, "KISI_GEN", n) - n + 1 : 0;
        int needCodes = 0;
        qint64 highestCode = 0; // the highest number among the file's codes of the counter's form
        {
            // Codes the database already holds: kept as the card keeps a duplicate code, and told.
            QSet<QString> existing;
            fb::Statement st(db, tr);
            st.prepare(u("SELECT DISTINCT KISI_KOD FROM KISI"));
            st.execute();
            while (st.fetch())
                existing.insert(st.value(0).toString().trimmed().toUpper());
            for (const GedcomPerson& p : model.persons) {
                const QString code = p.text(u("KISI_KOD"));
                if (code.isEmpty()) {
                    ++needCodes;
                    continue;
                }
                if (existing.contains(code.trimmed().toUpper())) {
                    ++result.existingCodes;
                    model.notice(p.line, u("kişi kodu \"") + code
                                             + u("\" veritabanında zaten var; kişi kartta olduğu gibi aynı kodla "
                                                 "yazıldı."));
                }
                // Only codes of the counter's form count toward highestCode; any other code gives
                // 0.
                const qint64 number = codeNumber(code, codes);
                highestCode = std::max(highestCode, number);
            }
        }
        if (o.confirmKnown && n > 0) {
            // The question shows how many of the n persons are known, with at most ten names; a no
            // cancels and rolls everything back.
            const QStringList known = knownPersons(db, tr, model);
            if (!known.isEmpty() && !o.confirmKnown(int(known.size()), n, known.mid(0, 10)))
                throw Cancelled{};
        }
        // The counter moves past the highest code taken, so the next new person's code is free.
        if (codes.automatic && highestCode > 0) {
            // A step of 0 reads the counter. With the counter at 40 and the file's highest code at
            // 42, 42 + 1 - 40 = 3 numbers are taken so the counter passes the file's codes.
            const qint64 now = DrawGenerator(db, tr, "KISI_ID", 0);
            if (now <= highestCode)
                TakeCodeNumbers(db, tr, draws, codes, int(highestCode + 1 - now));
        }
        qint64 nextCode = 0;
        if (needCodes > 0 && codes.automatic)
            nextCode = TakeCodeNumbers(db, tr, draws, codes, needCodes); // one step for the whole file
        // One EVLILIK key is drawn per couple counted by the mapper, and rows are numbered from
        // firstMarriage in the order they are written below.
        const qint64 firstMarriage =
            model.coupleCount > 0 ? draws.take(tr, "EVLILIK_ID", model.coupleCount) - model.coupleCount + 1 : 0;

        const auto& columns = KisiTextColumns();
        // The eight fixed columns come first, then the text columns in KisiTextColumns' order; the
        // placeholders match the names one for one.
        QStringList names{u("BLKISIKODU"), u("BABA_KOD"), u("ANNE_KOD"), u("ES_KOD"),
                          u("KAY_TAR"),    u("DOG_TAR"),  u("OL_TAR"),   u("RESIM")};
        for (const auto& c : columns)
            names << c.first;
        fb::Statement ins(db, tr);
        ins.prepare(u("INSERT INTO KISI (") + names.join(u(", ")) + u(") VALUES (")
                    + QStringList(names.size(), u("?")).join(u(", ")) + u(")"));
        const QDate today = QDate::currentDate();
        std::vector<QVariant> values(columns.size());
        // An index of -1 means no link and becomes NULL; any other index becomes the key that
        // person is given in this import.
        auto link = [&](int index) { return index >= 0 ? QVariant(double(firstKey + index)) : QVariant(); };
        for (int i = 0; i < n; ++i) {
            GedcomPerson p = mapper.person(i); // whole again, from where it was kept aside
            // Progress runs from 40 to 95 percent, checked every 500 persons.
            if (i % 500 == 0)
                step(40 + int(55.0 * i / std::max(1, n)), u("Kişiler yazılıyor..."));
            if (!p.hasText(u("KISI_KOD"))) {
                if (codes.automatic)
                    p.setText(u("KISI_KOD"),
                              codes.prefix + ZeroFill(QString::number(nextCode++), codes.digits) + codes.suffix);
                else {
                    // Without automatic codes, the xref with its @ signs removed becomes the code,
                    // up to 30 characters: @I12@ gives I12. An empty xref gives i + 1.
                    QString code = p.xref;
                    code.remove(QLatin1Char('@'));
                    p.setText(u("KISI_KOD"), code.isEmpty() ? QString::number(i + 1) : code.left(30));
                    model.notice(p.line, u("kişi kodu yok ve otomatik kod kapalı; kod olarak \"")
                                             + p.text(u("KISI_KOD")) + u("\" yazıldı."));
                }
            }
            // For any other source, the importing user (cut to 20 characters) and today's date
            // fill KAYDEDEN and KAY_TAR where missing; for the source matched by ours they stay as
            // the file has them.
            if (!ours) {
                if (!p.hasText(u("KAYDEDEN")) && !o.user.isEmpty())
                    p.setText(u("KAYDEDEN"), o.user.left(20));
                if (!p.kayTar.isValid())
                    p.kayTar = today;
            }
            QByteArray photo;
            if (!p.photoFile.isEmpty()) {
                QString why;
                photo = o.photoLoader ? o.photoLoader(p.photoFile, &why) : QByteArray();
                // A picture that cannot be loaded is noticed with the loader's reason, if it gave
                // one, and taken off photoCount, so the result counts only pictures written.
                if (photo.isEmpty()) {
                    model.notice(p.line, u("resim \"") + p.photoFile + u("\" okunamadı; alınmadı.")
                                             + (why.isEmpty() ? QString() : u(" (") + why + u(")")));
                    --model.photoCount;
                }
            }
            int k = 0;
            ins.setParam(k++, double(firstKey + i));
            ins.setParam(k++, link(p.father));
            ins.setParam(k++, link(p.mother));
            ins.setParam(k++, link(p.esKod));
            ins.setParam(k++, p.kayTar.isValid() ? QVariant(p.kayTar) : QVariant());
            ins.setParam(k++, p.dogTar.isValid() ? QVariant(p.dogTar) : QVariant());
            ins.setParam(k++, p.olTar.isValid() ? QVariant(p.olTar) : QVariant());
            ins.setParam(k++, photo.isEmpty() ? QVariant() : QVariant(photo));
            // values is cleared for each person so that a column the previous person filled does
            // not carry over; empty texts stay NULL.
            for (int c = 0; c < int(columns.size()); ++c)
                values[size_t(c)] = QVariant();
            for (const auto& [column, value] : p.texts())
                if (!value.isEmpty())
                    values[size_t(column)] = value;
            for (const QVariant& v : values)
                ins.setParam(k++, v);
            ins.execute();
        }
        step(95, u("Evlilikler yazılıyor..."));
        fb::Statement ev(db, tr);
        ev.prepare(u("INSERT INTO EVLILIK (BLEVKODU, BABA_KOD, ANNE_KOD, EV_TAR, EV_NOT, AYR_TAR, EK_1, EK_2, YER) "
                     "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        int row = 0;
        auto text = [](const QString& s) { return s.isEmpty() ? QVariant() : QVariant(s); };
        for (const GedcomFamily& fam : model.families) {
            // A family becomes an EVLILIK row only when it is marked as a marriage row and both
            // spouses are in the file.
            if (!fam.marriageRow || fam.husband < 0 || fam.wife < 0)
                continue;
            ev.setParam(0, double(firstMarriage + row++));
            ev.setParam(1, keyText(firstKey + fam.husband));
            ev.setParam(2, keyText(firstKey + fam.wife));
            ev.setParam(3, fam.evTar.isValid() ? QVariant(fam.evTar) : QVariant());
            ev.setParam(4, text(fam.evNot));
            ev.setParam(5, fam.ayrTar.isValid() ? QVariant(fam.ayrTar) : QVariant());
            ev.setParam(6, text(fam.ek1));
            ev.setParam(7, text(fam.ek2));
            ev.setParam(8, text(fam.yer));
            ev.execute();
        }
        result.couples = row;
        result.persons = n;
        result.photos = model.photoCount;
        result.warnings = int(model.notices.size());
        result.charset = model.charset;
        result.droppedLinks = model.droppedLinks;
        result.kinds = GedcomNoticeKinds(model.notices);
        // The report is written before the commit: an import whose report cannot be written
        // changes nothing, and a report in place tells what the database holds.
        step(98, u("Rapor yazılıyor..."));
        if (!report.write(GedcomReportPath(file, o.reportFile), file, model, result))
            throw GedcomError(0, report.error());
        step(99, u("Kaydediliyor..."));
        tr.commit();
    } catch (const Cancelled&) {
        tr.rollback();
        draws.giveBack();
        // The result is reset so a cancelled import reports no counts, matching the rolled-back
        // database.
        result = GedcomImportResult();
        result.cancelled = true;
        return result;
    } catch (...) {
        // A failing rollback is ignored so that the original error is the one rethrown, after the
        // draws are given back.
        try {
            tr.rollback();
        } catch (...) {}
        draws.giveBack();
        throw;
    }
    // Committed: what the result says from here on is what the database holds.
    result.warnings = int(model.notices.size());
    // The report written before the commit is put in place only now. Its path is returned only
    // when that succeeds, while any error text is returned in both cases.
    if (report.commit()) {
        result.reportFile = report.path();
        result.reportError = report.error();
    } else {
        result.reportError = report.error();
    }
    if (o.progress)
        o.progress(100, u("Tamamlandı."));
    return result;
}
