// "Aile Sitesi Olarak Paylaş..." on a real embedded database: the window the menu and the person
// list open, the persons its choices put into the written page (read back from the page's data),
// the living kept back or marked no longer living, and a place that cannot be written.
#include "PersonDb.h"
#include "ModalDialogs.h"
#include "TestSupport.h"

#include "lists/PersonListScreen.h"
#include "persons/ShareDialog.h"
#include "shell/MainWindow.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

using testenv::onNextModal;

// Ali + Ayşe (both dead): Can and Elif; Can + Zeynep: Emre. Osman, born 110 years ago with no
// death date, counts as dead. Birth dates are years before today, so the living stay living.
class ShareDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        add("Ali", "0", 100, 30);
        add("Ayşe", "1", 95, 20, nullptr, nullptr, "Ali");
        add("Can", "0", 70, 0, "Ali", "Ayşe");
        add("Elif", "1", 68, 0, "Ali", "Ayşe");
        add("Zeynep", "1", 65, 0, nullptr, nullptr, "Can");
        add("Emre", "0", 40, 0, "Can", "Zeynep");
        add("Osman", "0", 110, 0, nullptr, nullptr, nullptr, "Kaya");
    }
    void add(const char* ad, const char* gender, int bornYearsAgo, int diedYearsAgo, const char* father = nullptr,
             const char* mother = nullptr, const char* spouse = nullptr, const char* soyad = "Yıldız")
    {
        auto k = [&](const char* n) { return n ? keys.value(u(n)) : 0; };
        const qint64 key = db.addPerson(u(ad), u(soyad), u(gender), k(father), k(mother), k(spouse));
        keys.insert(u(ad), key);
        names.insert(key, u(ad));
        const QDate today = QDate::currentDate();
        QString set = u("DOG_TAR='") + today.addYears(-bornYearsAgo).toString(Qt::ISODate) + u("'");
        if (diedYearsAgo > 0)
            set += u(", OL_TAR='") + today.addYears(-diedYearsAgo).toString(Qt::ISODate) + u("'");
        db.exec(u("UPDATE KISI SET ") + set + u(" WHERE BLKISIKODU=") + QString::number(key));
    }
    // The first names of the persons in the written page, in its order; empty without a file.
    QStringList personsInPage(const QString& file)
    {
        QFile f(file);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        const QString page = QString::fromUtf8(f.readAll());
        const QString json = page.section(u("id=\"aile-verisi\">"), 1).section(u("</script>"), 0, 0);
        QStringList out;
        for (const QJsonValue& v : QJsonDocument::fromJson(json.toUtf8()).object().value("p").toArray())
            out << names.value(qint64(v.toObject().value("k").toDouble()), u("?"));
        return out;
    }
    static QStringList livingListed(const ShareDialog& d)
    {
        QStringList out;
        for (int i = 0; i < d.livingList->count(); ++i)
            out << d.livingList->item(i)->text().section(u(" "), 0, 0);
        return out;
    }
    static void markNoLongerLiving(ShareDialog& d, const QString& firstName)
    {
        for (int i = 0; i < d.livingList->count(); ++i)
            if (d.livingList->item(i)->text().startsWith(firstName + u(" ")))
                d.livingList->item(i)->setCheckState(Qt::Unchecked);
    }

    PersonDb db;
    FakeDialogService dialogs;
    QHash<QString, qint64> keys;
    QHash<qint64, QString> names;
};

TEST_F(ShareDialogTest, TheMenuWindowWritesThePersonsItsChoicesTake)
{
    MainWindow w;
    ASSERT_NE(w.menuItem("AileSitesiPaylas1"), nullptr);
    EXPECT_EQ(w.menuItem("AileSitesiPaylas1")->text(), u("Aile Sitesi Olarak Paylaş..."));

    const struct {
        const char* name;
        std::function<void(ShareDialog&, QHash<QString, qint64>&)> choose;
        QStringList livingListed; // who counts as living in the selection, before any mark
        QStringList written;
    } cases[] = {
        {"descendants, one generation, the living hidden, Elif marked no longer living",
         [](ShareDialog& d, QHash<QString, qint64>& k) {
             d.setPerson(k["Ali"]);
             d.descendantsRadio->setChecked(true);
             d.generationsSpin->setValue(1);
             d.hideLivingRadio->setChecked(true);
             markNoLongerLiving(d, u("Elif"));
         },
         {"Can", "Elif", "Zeynep"},
         {"Ali", "Ayşe", "Elif"}},
        {"everyone, the living hidden",
         [](ShareDialog& d, QHash<QString, qint64>&) { d.hideLivingRadio->setChecked(true); },
         {"Can", "Elif", "Zeynep", "Emre"},
         {"Ali", "Ayşe", "Osman"}},
        {"everyone, living only under 50 years, hidden",
         [](ShareDialog& d, QHash<QString, qint64>&) {
             d.hideLivingRadio->setChecked(true);
             d.livingYearsSpin->setValue(50);
         },
         {"Emre"},
         {"Ali", "Ayşe", "Can", "Elif", "Zeynep", "Osman"}},
        {"ancestors of Emre in full",
         [](ShareDialog& d, QHash<QString, qint64>& k) {
             d.setPerson(k["Emre"]);
             d.ancestorsRadio->setChecked(true);
             d.showLivingRadio->setChecked(true);
         },
         {"Can", "Zeynep", "Emre"},
         {"Ali", "Ayşe", "Can", "Zeynep", "Emre"}},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = db.home().path() + QString::number(++n) + u("-aile.html");
        bool seen = false;
        QStringList listed;
        onNextModal<ShareDialog>([&](ShareDialog* d) {
            seen = true;
            // What it opens with from the menu: everyone, names of the living shortened, nothing
            // more than names and dates, shared by the logged-in user.
            EXPECT_TRUE(d->allRadio->isChecked());
            EXPECT_FALSE(d->listedRadio->isEnabled());
            EXPECT_TRUE(d->initialsRadio->isChecked());
            EXPECT_EQ(d->livingYearsSpin->value(), 100);
            for (QCheckBox* box : {d->personalRemarks, d->educationRemarks, d->healthRemarks, d->tradeRemarks,
                                   d->marriageRemarks, d->photosCheck})
                EXPECT_FALSE(box->isChecked()) << box->objectName().toStdString();
            EXPECT_EQ(d->sharedByEdit->text(), u("Yetkili"));
            c.choose(*d, keys);
            listed = livingListed(*d);
            if (n == 1)
                testenv::saveShot(d, u("share_dialog.png"));
            dialogs.files.push_back(file);
            d->saveButton->click();
        });
        w.menuItem("AileSitesiPaylas1")->trigger();
        ASSERT_TRUE(seen);
        EXPECT_EQ(listed, c.livingListed) << listed.join(u(", ")).toStdString();
        EXPECT_EQ(personsInPage(file), c.written) << personsInPage(file).join(u(", ")).toStdString();
        EXPECT_TRUE(dialogs.lastText().contains(QDir(file).absolutePath())) << dialogs.lastText().toStdString();
        EXPECT_TRUE(dialogs.lastText().contains(u("Kişi     : %1").arg(c.written.size())))
            << dialogs.lastText().toStdString();
    }
}

// The person list's tool shares the persons the list shows, around its current person.
TEST_F(ShareDialogTest, ThePersonListSharesItsListedPersons)
{
    PersonListScreen list;
    list.show();
    list.surnameEdit->setText(u("Yıldız"));
    list.Filter();
    ASSERT_EQ(list.QLIST.recordCount(), 6);
    ASSERT_TRUE(list.QLIST.locate(u("BLKISIKODU"), keys["Can"]));
    const QString file = db.home().path() + u("liste.html");
    bool seen = false;
    onNextModal<ShareDialog>([&](ShareDialog* d) {
        seen = true;
        EXPECT_TRUE(d->listedRadio->isChecked());
        EXPECT_EQ(d->person(), keys["Can"]);
        EXPECT_EQ(d->personEdit->text(), u("Can Yıldız"));
        d->showLivingRadio->setChecked(true);
        dialogs.files.push_back(file);
        d->saveButton->click();
    });
    list.ToolAileSitesi->trigger();
    ASSERT_TRUE(seen);
    EXPECT_EQ(personsInPage(file), (QStringList{"Ali", "Ayşe", "Can", "Elif", "Zeynep", "Emre"}));
}

// Photographs only when asked, only for the persons shown in full; one that is no picture is
// counted in the closing message and left out.
TEST_F(ShareDialogTest, PhotographsOfThePersonsShownInFull)
{
    const QString hex = testenv::pngHex(300, 200, Qt::darkGreen);
    ASSERT_FALSE(hex.isEmpty());
    for (const char* name : {"Ali", "Can"})
        db.exec(u("UPDATE KISI SET RESIM = x'") + hex + u("' WHERE BLKISIKODU=") + QString::number(keys[u(name)]));
    db.exec(u("UPDATE KISI SET RESIM = x'0102030405' WHERE BLKISIKODU=") + QString::number(keys["Ayşe"]));
    const QString file = db.home().path() + u("fotolu.html");
    onNextModal<ShareDialog>([&](ShareDialog* d) {
        d->photosCheck->setChecked(true);
        dialogs.files.push_back(file);
        d->saveButton->click();
    });
    RunShareFamily(nullptr);
    EXPECT_TRUE(dialogs.lastText().contains(u("Fotoğraf : 1"))) << dialogs.lastText().toStdString();
    EXPECT_TRUE(dialogs.lastText().contains(u("1 kişinin fotoğrafı okunamadı"))) << dialogs.lastText().toStdString();
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString page = QString::fromUtf8(f.readAll());
    const QString json = page.section(u("id=\"aile-verisi\">"), 1).section(u("</script>"), 0, 0);
    QStringList withPhoto;
    for (const QJsonValue& v : QJsonDocument::fromJson(json.toUtf8()).object().value("p").toArray())
        if (v.toObject().value("ph").toString().startsWith(u("data:image/jpeg;base64,")))
            withPhoto << names.value(qint64(v.toObject().value("k").toDouble()));
    EXPECT_EQ(withPhoto, QStringList{u("Ali")}); // Can is living: his name only, no photograph
}

// A place the page cannot go: the reason in Turkish, the window stays for another choice, and
// nothing is left there (these places fail for root as well).
TEST_F(ShareDialogTest, AnUnwritablePlaceIsRefusedAndLeavesNoFile)
{
    const QString folder = db.home().path() + u("sayfalar");
    ASSERT_TRUE(QDir().mkpath(folder + u("/eski.html")));
    const struct {
        const char* name;
        QString file;
        const char* reason;
    } cases[] = {
        {"a folder that does not exist", folder + u("/yok/aile.html"), "Klasör yok"},
        {"a folder where the file should be", folder + u("/eski.html"), "Bu bir klasör"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QStringList before = QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
        bool stayed = false;
        onNextModal<ShareDialog>([&](ShareDialog* d) {
            dialogs.files.push_back(c.file);
            d->saveButton->click();
            stayed = d->isVisible();
            d->reject();
        });
        RunShareFamily(nullptr);
        EXPECT_TRUE(stayed);
        EXPECT_TRUE(dialogs.lastText().contains(u("Sayfa dosyası yazılamadı"))) << dialogs.lastText().toStdString();
        EXPECT_TRUE(dialogs.lastText().contains(u(c.reason))) << dialogs.lastText().toStdString();
        EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), before);
        EXPECT_FALSE(QFileInfo(c.file).isFile());
    }
}

// Stopping the work from its progress window writes nothing and leaves the window open.
TEST_F(ShareDialogTest, StoppedWhileWritingLeavesNoFile)
{
    const QString file = db.home().path() + u("durdurulan.html");
    bool stayed = false, progressShown = false;
    onNextModal<ShareDialog>([&](ShareDialog* d) {
        dialogs.files.push_back(file);
        // Runs at the first events the writing lets through: those of its progress window.
        QTimer::singleShot(0, d, [&progressShown, d] {
            if (auto* progress = d->findChild<QProgressDialog*>(u("ShareProgress"))) {
                progressShown = true;
                progress->cancel();
            }
        });
        d->saveButton->click();
        stayed = d->isVisible();
        d->reject();
    });
    RunShareFamily(nullptr);
    EXPECT_TRUE(progressShown);
    EXPECT_TRUE(stayed);
    EXPECT_FALSE(QFileInfo::exists(file));
    EXPECT_FALSE(dialogs.lastText().contains(u("Aile sayfası yazıldı"))) << dialogs.lastText().toStdString();
}

} // namespace
