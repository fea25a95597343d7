// Times an e-Devlet ancestry report of a large family: read (the saved web page and the copied
// text, both generated) and planned against the persons of the database, then written into an
// empty embedded database.
//
//   bench_edevlet [rows]
//
// rows defaults to 300. Goals: read and planned within 1 s, written within 1 s.
#include "data/Schema.h"
#include "edevlet/EdevletFile.h"
#include "familydb/edevlet/EdevletStore.h"
#include "fb/Firebird.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <exception>

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

const QStringList kMen = {u("MEHMET"), u("ALİ"), u("HÜSEYİN"), u("İSMAİL"), u("OSMAN"), u("ŞÜKRÜ"), u("IŞIK")};
const QStringList kWomen = {u("AYŞE"), u("FATMA"), u("HATİCE"), u("ZEYNEP"), u("ŞERİFE"), u("GÜLSÜM")};

struct Generated {
    QString text, html;
};

// Kendisi, ancestors to six generations, then children and grandchildren until rows are there.
Generated generate(int rows)
{
    struct Person {
        QList<KinStep> steps;
        QString name, father, mother;
        bool male;
    };
    QList<Person> people{{{}, u("KENAN"), kMen[0], kWomen[0], true}};
    for (int i = 0; i < people.size() && people.size() < 127; ++i) {
        const Person p = people[i];
        const int n = int(people.size());
        people << Person{p.steps + QList<KinStep>{KinStep::Father}, p.father, kMen[n % kMen.size()],
                         kWomen[n % kWomen.size()], true};
        people << Person{p.steps + QList<KinStep>{KinStep::Mother}, p.mother, kMen[(n + 1) % kMen.size()],
                         kWomen[(n + 1) % kWomen.size()], false};
    }
    QList<Person> down{people[0]};
    for (int i = 0; people.size() + down.size() - 1 < rows; ++i) {
        const Person parent = down[i];
        for (int c = 0; c < 4 && people.size() + down.size() - 1 < rows; ++c) {
            const bool male = c % 2 == 0;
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
    for (int i = 0; i < people.size() && i < rows; ++i) {
        const Person& p = people[i];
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
        g.text += cells.join(u("\t")) + u("\n");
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
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int rows = app.arguments().size() > 1 ? app.arguments().at(1).toInt() : 300;
    if (rows <= 0) {
        std::fprintf(stderr, "kullanım: bench_edevlet [satır sayısı]\n");
        return 2;
    }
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
        QElapsedTimer t;
        t.start();
        const EdevletReport fromHtml = ReadEdevletHtml(g.html.toUtf8());
        const qint64 htmlMs = t.restart();
        const EdevletReport report = ParseEdevletText(g.text);
        const EdevletPlan plan = PlanEdevletImport(report, LoadEdevletExisting(db), {});
        const qint64 planMs = t.restart();
        EdevletWriteOptions o;
        o.user = u("SYSDBA");
        const EdevletWriteResult r = WriteEdevletPlan(db, plan, o);
        const qint64 writeMs = t.elapsed();
        std::printf("satır: %lld (web sayfasından %lld), sorun: %lld\n", static_cast<long long>(report.rows.size()),
                    static_cast<long long>(fromHtml.rows.size()), static_cast<long long>(plan.problems.size()));
        std::printf("web sayfası okuma: %lld ms\n", static_cast<long long>(htmlMs));
        std::printf("okuma ve plan (metin): %lld ms (hedef <= 1000)\n", static_cast<long long>(planMs));
        std::printf("yazma (gömülü motor): %lld ms (hedef <= 1000) - %s\n", static_cast<long long>(writeMs),
                    r.summary().toUtf8().constData());
        db.close();
    } catch (const fb::Error& e) {
        std::fprintf(stderr, "veritabanı hatası: %s\n", e.text().toUtf8().constData());
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "hata: %s\n", e.what());
        return 1;
    }
    return 0;
}
