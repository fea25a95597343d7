// Times an e-Devlet ancestry report of a large family: read (the saved web page and the copied
// text, both generated) and planned against the persons of the database, then written into an
// empty embedded database.
//
//   bench_edevlet [rows] [--html-out FILE] [--pdf FILE]
//
// rows defaults to 300. Goals: read and planned within 1 s, written within 1 s. --html-out
// writes the generated page, so that a browser can print it to the PDF that --pdf then times.
#include "BenchArgs.h"
#include "data/Schema.h"
#include "edevlet/EdevletFile.h"
#include "familydb/edevlet/EdevletStore.h"
#include "persons/EdevletImport.h"
#include "fb/Firebird.h"

#include <QElapsedTimer>
#include <QFile>
#include <QApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <exception>

namespace {

// Builds a QString from a UTF-8 literal, so names such as İSMAİL and ŞÜKRÜ keep their Turkish
// letters.
QString u(const char* s) { return QString::fromUtf8(s); }

// Parent-name pools, indexed modulo their sizes (seven men, six women), so any index stays in
// range.
const QStringList kMen = {u("MEHMET"), u("ALİ"), u("HÜSEYİN"), u("İSMAİL"), u("OSMAN"), u("ŞÜKRÜ"), u("IŞIK")};
const QStringList kWomen = {u("AYŞE"), u("FATMA"), u("HATİCE"), u("ZEYNEP"), u("ŞERİFE"), u("GÜLSÜM")};

// One generated report in two forms: tab-separated text with one header line, and an HTML table
// with the same cells.
struct Generated {
    QString text, html;
};

// Kendisi, ancestors to six generations, then children and grandchildren until rows are there.
Generated generate(int rows)
{
    // steps is the kin chain from the root person (empty for the root); father and mother are the
    // names written into this person's row.
    struct Person {
        QList<KinStep> steps;
        QString name, father, mother;
        bool male;
    };
    QList<Person> people{{{}, u("KENAN"), kMen[0], kWomen[0], true}};
    // Breadth-first over the ancestors: person i gets a father and a mother appended, so its
    // parents land at 2i+1 and 2i+2. Each pass adds two, so the list stops at 127 = 1+2+4+…+64,
    // the root plus six generations. The new father's own parents are named from n, the list size
    // before appending.
    for (int i = 0; i < people.size() && people.size() < 127; ++i) {
        const Person p = people[i];
        const int n = int(people.size());
        people << Person{p.steps + QList<KinStep>{KinStep::Father}, p.father, kMen[n % kMen.size()],
                         kWomen[n % kWomen.size()], true};
        people << Person{p.steps + QList<KinStep>{KinStep::Mother}, p.mother, kMen[(n + 1) % kMen.size()],
                         kWomen[(n + 1) % kWomen.size()], false};
    }
    QList<Person> down{people[0]};
    // Rows so far are ancestors plus descendants, with the root counted once. Each descendant in
    // turn gets up to four children, alternating son and daughter. For 300 rows that adds 173
    // descendants; for 127 rows or fewer none are added.
    for (int i = 0; people.size() + down.size() - 1 < rows; ++i) {
        const Person parent = down[i];
        for (int c = 0; c < 4 && people.size() + down.size() - 1 < rows; ++c) {
            const bool male = c % 2 == 0;
            // The index is taken modulo 6, which stays in range for both pools. The down.size()
            // suffix keeps descendant names distinct. The parent's own name fills the father or
            // mother column, depending on the parent's sex.
            down << Person{parent.steps + QList<KinStep>{male ? KinStep::Son : KinStep::Daughter},
                           (male ? kMen : kWomen)[(i + c) % 6] + QString::number(down.size()),
                           parent.male ? parent.name : kMen[c], parent.male ? kWomen[c] : parent.name, male};
        }
    }
    people << down.mid(1);
    Generated g;
    const QStringList header = {u("Sıra"),
                                u("C"),
                                u("Yakınlık Derecesi"),
                                u("Adı"),
                                u("Soyadı"),
                                u("Baba Adı"),
                                u("Ana Adı"),
                                u("Doğum Yeri ve Tarihi"),
                                u("İl-İlçe-Mahalle/Köy"),
                                u("Cilt-Hane-Birey Sıra No"),
                                u("Medeni Hali"),
                                u("Durumu")};
    g.text = header.join(u("\t")) + u("\n");
    g.html = u("<html><body><table><tr><th>") + header.join(u("</th><th>")) + u("</th></tr>\n");
    // With fewer rows than ancestors, this stops early and only the first rows ancestors are
    // written.
    for (int i = 0; i < people.size() && i < rows; ++i) {
        const Person& p = people[i];
        // Worked values for i = 29: birth cell "RİZE\n02/06/1879" (day 1+29%28, month 1+29%12,
        // year 1850+29). For i = 7, the register cell is "1-1-3".
        const QStringList cells = {QString::number(i + 1),
                                   p.male ? u("E") : u("K"),
                                   KinChainText(p.steps),
                                   p.name,
                                   u("YILMAZ"),
                                   p.father,
                                   p.mother,
                                   u("RİZE\n%1/%2/%3")
                                       .arg(1 + i % 28, 2, 10, QLatin1Char('0'))
                                       .arg(1 + i % 12, 2, 10, QLatin1Char('0'))
                                       .arg(1850 + i % 170),
                                   u("Rize/Merkez/TAŞKÖPRÜ KÖYÜ"),
                                   u("1-%1-%2").arg(i / 5).arg(i % 5 + 1),
                                   u("Evli"),
                                   u("Sağ")};
        // The newline inside the birth cell is kept, so each text row spans two lines.
        g.text += cells.join(u("\t")) + u("\n");
        // In the HTML copy that newline becomes <br> instead.
        QStringList html = cells;
        for (QString& c : html)
            c.replace(u("\n"), u("<br>"));
        g.html += u("<tr><td>") + html.join(u("</td><td>")) + u("</td></tr>\n");
    }
    g.html += u("</table></body></html>\n");
    return g;
}

} // namespace

int main(int argc, char** argv)
{
    // Falls back to the offscreen platform only when none is set, so the preview window can be
    // shown without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const char* usage = "bench_edevlet [satır sayısı] [--html-out DOSYA] [--pdf DOSYA]";
    // A non-negative result ends the program with that code; a negative one lets it continue.
    if (const int code = CheckBenchArgs(argc, argv, usage, 1, {}, {"--html-out", "--pdf"}); code >= 0)
        return code;
    QApplication app(argc, argv);
    int rows = 300;
    QString htmlOut, pdf;
    const QStringList args = app.arguments();
    // An option takes the next argument, or an empty string if none follows. Anything else is read
    // as the row count; a non-number gives 0, which the check below rejects.
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == u("--html-out"))
            htmlOut = args.value(++i);
        else if (args[i] == u("--pdf"))
            pdf = args.value(++i);
        else
            rows = args[i].toInt();
    }
    if (rows <= 0) {
        std::fprintf(stderr, "kullanım: %s\n", usage);
        return 2;
    }
    // The temporary directory, with the database inside it, is removed when main returns.
    QTemporaryDir dir;
    const QStringList params = {u("user_name=SYSDBA"), u("password=x"), u("lc_ctype=WIN1254")};
    try {
        const Generated g = generate(rows);
        const QString path = dir.filePath(u("bos.fdb"));
        createEmptyDatabase(path, params);
        fb::Database db;
        db.setDatabaseName(path);
        db.setParams(params);
        db.open();
        // htmlMs covers only the HTML read. planMs covers text parsing, loading existing persons
        // and planning. The HTML result is used only for its row count.
        QElapsedTimer t;
        t.start();
        const EdevletReport fromHtml = ReadEdevletHtml(g.html.toUtf8());
        const qint64 htmlMs = t.restart();
        const EdevletReport report = ParseEdevletText(g.text);
        // Planned against the freshly created database, so no existing persons match.
        const EdevletPlan plan = PlanEdevletImport(report, LoadEdevletExisting(db), {});
        const qint64 planMs = t.restart();
        EdevletWriteOptions o;
        o.user = u("SYSDBA");
        const EdevletWriteResult r = WriteEdevletPlan(db, plan, o);
        const qint64 writeMs = t.elapsed();
        // The preview the user sees: planned again against the persons now written, and drawn.
        t.restart();
        {
            EdevletPreview preview(report, LoadEdevletExisting(db));
            preview.show();
            QCoreApplication::processEvents();
        }
        const qint64 previewMs = t.elapsed();
        // The page is written only after all timing, so file output never enters a measurement.
        if (!htmlOut.isEmpty()) {
            QFile f(htmlOut);
            if (!f.open(QIODevice::WriteOnly) || f.write(g.html.toUtf8()) < 0)
                std::fprintf(stderr, "yazılamadı: %s\n", htmlOut.toUtf8().constData());
        }
        if (!pdf.isEmpty()) {
            t.restart();
            // The PDF is planned against no existing persons, independent of the database just
            // written.
            const EdevletReport fromPdf = ReadEdevletFile(pdf);
            const qint64 pdfReadMs = t.restart();
            const EdevletPlan pdfPlan = PlanEdevletImport(fromPdf, {}, {});
            const qint64 pdfPlanMs = t.elapsed();
            std::printf("PDF: %lld satır, okuma %lld ms, plan %lld ms (hedef toplam <= 1000), sorun: %lld\n",
                        static_cast<long long>(fromPdf.rows.size()), static_cast<long long>(pdfReadMs),
                        static_cast<long long>(pdfPlanMs), static_cast<long long>(pdfPlan.problems.size()));
        }
        // The text and HTML row counts are printed side by side, so a difference between the two
        // readers shows.
        std::printf("satır: %lld (web sayfasından %lld), sorun: %lld\n", static_cast<long long>(report.rows.size()),
                    static_cast<long long>(fromHtml.rows.size()), static_cast<long long>(plan.problems.size()));
        std::printf("web sayfası okuma: %lld ms\n", static_cast<long long>(htmlMs));
        std::printf("okuma ve plan (metin): %lld ms (hedef <= 1000)\n", static_cast<long long>(planMs));
        std::printf("önizleme penceresi (eşleşmelerle): %lld ms\n", static_cast<long long>(previewMs));
        std::printf("yazma (gömülü motor): %lld ms (hedef <= 1000) - %s\n", static_cast<long long>(writeMs),
                    r.summary().toUtf8().constData());
        db.close();
    } catch (const EdevletReadError& e) {
        std::fprintf(stderr, "okunamadı: %s\n", e.text.toUtf8().constData());
        return 1;
    } catch (const fb::Error& e) {
        std::fprintf(stderr, "veritabanı hatası: %s\n", e.text().toUtf8().constData());
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "hata: %s\n", e.what());
        return 1;
    }
    return 0;
}
