// Writing the database, or a chosen set of persons, as a GEDCOM 5.5.1 file in UTF-8: every
// column with a GEDCOM home goes there, the rest into tags of our own, so that a file written
// here and read back into an empty database writes the same file again.
#include "familydb/gedcom/GedcomStore.h"

#include "family/gedcom/GedcomDate.h"
#include "family/gedcom/GedcomExportFamilies.h"
#include "family/gedcom/GedcomReader.h"
#include "family/gedcom/GedcomWriter.h"
#include "fb/Firebird.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>

#include <algorithm>
#include <unordered_map>

// Owner read and write; folders add the owner's execute right so they can be entered.
constexpr QFileDevice::Permissions kOwnerOnlyFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
constexpr QFileDevice::Permissions kOwnerOnlyFolder = kOwnerOnlyFile | QFileDevice::ExeOwner;

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

struct Cancelled {};

// Reads a key through its text, so it parses however the number is stored; NULL, non-numeric or
// non-positive values give 0, the value meaning no link.
qint64 keyOf(const QVariant& v)
{
    if (v.isNull())
        return 0;
    bool ok = false;
    const double d = v.toString().trimmed().toDouble(&ok);
    return ok && d > 0 ? qint64(d) : 0;
}

} // namespace

GedcomExportResult ExportGedcomFile(fb::Database& db, const QString& file, const GedcomExportOptions& o)
{
    GedcomExportResult result;
    auto step = [&](int percent, const QString& stage) {
        if (o.progress && !o.progress(percent, stage))
            throw Cancelled{};
    };
    try {
        step(0, u("Kişiler okunuyor..."));
        // A read-only concurrency transaction: both passes over KISI and the EVLILIK pass see the
        // same snapshot, so the persons planned in pass one are the ones pass two finds.
        fb::Transaction tr(db, {u("concurrency"), u("read"), u("nowait")});
        tr.start();
        // Pass one: who is in, and the links between them.
        const QSet<qint64> wanted = [&] {
            QSet<qint64> s;
            for (double k : o.keys)
                s.insert(qint64(k));
            return s;
        }();
        std::vector<GedcomExportPerson> persons;
        {
            fb::Statement st(db, tr);
            st.prepare(u("SELECT BLKISIKODU, BABA_KOD, ANNE_KOD, ES_KOD, CINSIYET FROM KISI ORDER BY BLKISIKODU"));
            st.execute();
            while (st.fetch()) {
                const qint64 k = keyOf(st.value(0));
                if (!wanted.isEmpty() && !wanted.contains(k))
                    continue;
                // The last field is true when CINSIYET is "0", the value the SEX line below writes
                // as M.
                persons.push_back({k, keyOf(st.value(1)), keyOf(st.value(2)), keyOf(st.value(3)),
                                   st.value(4).toString() == QLatin1String("0")});
            }
        }
        std::vector<GedcomMarriageRow> marriages;
        {
            fb::Statement st(db, tr);
            st.prepare(u(
                "SELECT BABA_KOD, ANNE_KOD, EV_TAR, EV_NOT, AYR_TAR, EK_1, EK_2, YER FROM EVLILIK ORDER BY BLEVKODU"));
            st.execute();
            while (st.fetch()) {
                // The six values after the two spouse keys keep the SELECT's order, EV_TAR through
                // YER, for PlanGedcomFamilies to read.
                GedcomMarriageRow r{keyOf(st.value(0)), keyOf(st.value(1)), {}};
                for (int i = 2; i < 8; ++i)
                    r.values << st.value(i);
                marriages.push_back(std::move(r));
            }
        }
        // PlanGedcomFamilies decides which persons and families go out and how they are numbered;
        // its warnings go straight into the result.
        const GedcomExportFamilies families = PlanGedcomFamilies(persons, std::move(marriages), result.warnings);

        // QSaveFile writes beside the target and replaces it only on commit, so a cancel or an
        // error before the commit leaves any earlier file as it was.
        QSaveFile out(file);
        if (!out.open(QIODevice::WriteOnly))
            throw GedcomError(0, u("GEDCOM dosyası yazılamadı: ") + file + u("\n") + out.errorString());
        // The file and its photographs hold the family: the owner's alone, whatever the umask.
        out.setPermissions(kOwnerOnlyFile);
        const QFileInfo info(file);
        // Photographs go into a sibling folder named after the file: for aile.ged that folder is
        // aile_resimler.
        const QString photoFolderName = info.completeBaseName() + u("_resimler");
        const QDir photoDir(info.dir().filePath(photoFolderName));
        GedcomWriter w(out);
        WriteGedcomHead(w, o.user);

        // Pass two: each person with all columns, in key order.
        step(10, u("Kişiler yazılıyor..."));
        fb::Statement st(db, tr);
        st.prepare(u("SELECT * FROM KISI ORDER BY BLKISIKODU"));
        st.execute();
        // col looks a column up on every call; it is used once only, for RESIM.
        auto col = [&](const char* name) { return st.columnIndex(u(name)); };
        // Column positions by the name literal's address: looked up once, not once a row.
        std::unordered_map<const char*, int> positions;
        auto position = [&](const char* name) {
            auto it = positions.find(name);
            if (it == positions.end())
                it = positions.emplace(name, st.columnIndex(u(name))).first;
            return it->second;
        };
        auto text = [&](const char* name) -> QString {
            const int i = position(name);
            return i < 0 || st.isNull(i) ? QString() : st.value(i).toString();
        };
        auto date = [&](const char* name) -> QString {
            const int i = position(name);
            return i < 0 || st.isNull(i) ? QString() : GedcomDateText(st.value(i).toDate());
        };
        const int resim = col("RESIM");
        int written = 0;
        while (st.fetch()) {
            // A person absent from families.index was left out by the wanted set or by the plan,
            // and is skipped.
            const qint64 k = keyOf(st.value(position("BLKISIKODU")));
            const int i = families.index.value(k, -1);
            if (i < 0)
                continue;
            // Progress moves from 10 to 90 percent, updated every 1000 persons: 2000 of 4000 gives
            // 10 + 40 = 50. The max guards against an empty person list.
            if (++written % 1000 == 0)
                step(10 + int(80.0 * written / std::max<size_t>(1, persons.size())), u("Kişiler yazılıyor..."));
            // Xrefs number persons by their place in the plan, counting from 1, not by BLKISIKODU,
            // so key 500 at index 0 is written as @I1@.
            const QString xref = u("@I%1@").arg(i + 1);
            w.record(xref, u("INDI"));
            const QString ad = text("AD"), soyad = text("SOYAD");
            // NAME is written when any of the three name columns has text. The surname goes
            // between slashes, as in "Ali /Yılmaz/", and a person with no surname gets just "Ali".
            if (!ad.isEmpty() || !soyad.isEmpty() || !text("LAKAP").isEmpty()) {
                w.line(1, u("NAME"), (ad + (soyad.isEmpty() ? QString() : u(" /") + soyad + u("/"))).trimmed(), true);
                w.line(2, u("GIVN"), ad);
                w.line(2, u("SURN"), soyad);
                w.line(2, u("NICK"), text("LAKAP"));
            }
            const QString cins = text("CINSIYET");
            // CINSIYET 0 is written as M and 1 as F; anything else, NULL included, becomes U.
            w.line(1, u("SEX"), cins == QLatin1String("0") ? u("M") : cins == QLatin1String("1") ? u("F") : u("U"));
            w.line(1, u("REFN"), text("KISI_KOD"));
            if (!text("DOG_TAR").isEmpty() || !text("DOG_YER").isEmpty()) {
                w.line(1, u("BIRT"), QString(), true);
                w.line(2, u("DATE"), date("DOG_TAR"));
                w.line(2, u("PLAC"), text("DOG_YER"));
            }
            if (!text("OL_TAR").isEmpty()) {
                w.line(1, u("DEAT"), QString(), true);
                w.line(2, u("DATE"), date("OL_TAR"));
            }
            // Writes ADDR only when one of its three columns has text, with ILCE under CITY and IL
            // under STAE.
            auto address = [&](int level, const char* adres, const char* il, const char* ilce) {
                if (text(adres).isEmpty() && text(il).isEmpty() && text(ilce).isEmpty())
                    return;
                w.line(level, u("ADDR"), text(adres), true);
                w.line(level + 1, u("CITY"), text(ilce));
                w.line(level + 1, u("STAE"), text(il));
            };
            if (!text("ADRES").isEmpty() || !text("IL").isEmpty() || !text("ILCE").isEmpty() || !text("TEL1").isEmpty()
                || !text("TEL2").isEmpty()) {
                w.line(1, u("RESI"), QString(), true);
                address(2, "ADRES", "IL", "ILCE");
                w.line(2, u("PHON"), text("TEL1"));
                w.line(2, u("PHON"), text("TEL2"));
            }
            if (!text("TIC_UNV").isEmpty() || !text("IS_ADRES").isEmpty() || !text("IS_IL").isEmpty()
                || !text("IS_ILCE").isEmpty() || !text("IS_TEL").isEmpty() || !text("IS_FAX").isEmpty()
                || !text("T_NOT").isEmpty()) {
                w.line(1, u("OCCU"), text("TIC_UNV"), true);
                address(2, "IS_ADRES", "IS_IL", "IS_ILCE");
                w.line(2, u("PHON"), text("IS_TEL"));
                w.line(2, u("FAX"), text("IS_FAX"));
                w.line(2, u("NOTE"), text("T_NOT"));
            }
            if (!text("MEZUNIYET").isEmpty() || !text("OKUL_AD").isEmpty() || !text("O_IL").isEmpty()
                || !text("O_ILCE").isEmpty() || !text("E_NOT").isEmpty()) {
                w.line(1, u("EDUC"), text("MEZUNIYET"), true);
                w.line(2, u("AGNC"), text("OKUL_AD"));
                address(2, "", "O_IL", "O_ILCE");
                w.line(2, u("NOTE"), text("E_NOT"));
            }
            w.line(1, u("NOTE"), text("K_NOT"));
            // RESIM holds the picture bytes, written unchanged as I<n>.bmp, where n is the same
            // number as in the xref; the folder is created only when the first picture needs it.
            if (resim >= 0 && !st.isNull(resim)) {
                const QByteArray bmp = st.value(resim).toByteArray();
                if (!bmp.isEmpty()) {
                    const QString name = u("I%1.bmp").arg(i + 1);
                    if (!photoDir.exists() && QDir().mkpath(photoDir.path()))
                        QFile::setPermissions(photoDir.path(), kOwnerOnlyFolder);
                    QFile pf(photoDir.filePath(name));
                    // The file is opened with owner-only permissions, which are then set again,
                    // and a short write counts as a failure. In that case no OBJE line is written
                    // and a warning names the file.
                    if (pf.open(QIODevice::WriteOnly, kOwnerOnlyFile) && pf.setPermissions(kOwnerOnlyFile)
                        && pf.write(bmp) == bmp.size()) {
                        w.line(1, u("OBJE"), QString(), true);
                        w.line(2, u("FILE"), photoFolderName + u("/") + name);
                        w.line(3, u("FORM"), u("bmp"));
                        ++result.photos;
                    } else {
                        result.warnings << u("Fotoğraf yazılamadı: ") + pf.fileName();
                    }
                }
            }
            // Columns with no GEDCOM home go out as tags made of an underscore and the column
            // name, for example _OZEL_KOD1.
            for (const char* own : {"AILE_AD", "GURUP_KOD", "GURUP", "OZEL_KOD1", "OZEL_KOD2", "M_HAL", "ASKERLIK",
                                    "CEP_TEL1", "CEP_TEL2", "SAGLIK", "S_NOT"})
                w.line(1, u("_") + u(own), text(own));
            // Who entered the person and when: under CHAN, which other programs keep quietly,
            // instead of tags of our own that they turn into events. CHAN needs its date.
            if (!text("KAY_TAR").isEmpty()) {
                w.line(1, u("CHAN"), QString(), true);
                w.line(2, u("DATE"), date("KAY_TAR"));
                w.line(2, u("_KAYDEDEN"), text("KAYDEDEN"));
                w.line(2, u("_DUZENLEYEN"), text("DUZENLEYEN"));
            } else {
                w.line(1, u("_KAYDEDEN"), text("KAYDEDEN"));
                w.line(1, u("_DUZENLEYEN"), text("DUZENLEYEN"));
            }
            // childFamilyOf gives 0 when the person is no one's child, so no FAMC is written then;
            // a FAMS line follows for each family the person is a spouse in.
            if (const int famc = families.childFamilyOf(i))
                w.pointer(1, u("FAMC"), u("@F%1@").arg(famc));
            for (int f : families.familiesOf[size_t(i)])
                w.pointer(1, u("FAMS"), u("@F%1@").arg(f));
            ++result.persons;
        }
        st.closeCursor();
        step(90, u("Aileler yazılıyor..."));
        WriteGedcomFamilies(w, families);
        w.record(QString(), u("TRLR"));
        // The read transaction ends before the file is committed, and the file is replaced only if
        // both flushing and the QSaveFile commit succeed.
        tr.commit();
        result.families = int(families.ordered.size());
        if (!w.flush() || !out.commit())
            throw GedcomError(0, u("GEDCOM dosyası yazılamadı: ") + file + u("\n") + out.errorString());
        if (o.progress)
            o.progress(100, u("Tamamlandı."));
    } catch (const Cancelled&) {
        // On a cancel the QSaveFile is never committed, so an earlier file of that name stays as
        // it was.
        result.cancelled = true;
    }
    return result;
}
