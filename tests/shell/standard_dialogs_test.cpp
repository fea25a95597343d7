// The program's real dialogs where Qt draws them: a message box keeps its whole title, the file
// dialog lists in Turkish, and Qt's own buttons read Turkish.
#include "ModalDialogs.h"
#include "TestSupport.h"

#include "ui/DialogService.h"

#include <QDateTime>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLocale>
#include <QAbstractButton>
#include <QMessageBox>
#include <QPushButton>
#include <QTreeView>

#include <gtest/gtest.h>

namespace {

TEST(StandardDialogs, QtsOwnButtonsReadTurkish)
{
    QDialogButtonBox box(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Save);
    EXPECT_EQ(box.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("İptal"));
    EXPECT_EQ(box.button(QDialogButtonBox::Save)->text(), QStringLiteral("Kaydet"));
}

TEST(StandardDialogs, AMessageBoxIsAsWideAsItsTitle)
{
    // A short text under the title every information box has: the box grew only to the text,
    // and the title bar cut the title ("MERVA…n - Bilgi").
    QtDialogService service;
    MessageRequest r;
    r.caption = QStringLiteral("MERVATON Tavrion s1.02.08f - Bilgi");
    r.text = QStringLiteral("Tamam.");
    r.icon = MsgIcon::Information;
    r.buttons = MbOk;
    int width = 0, titleWidth = 0;
    testenv::onNextModal<QMessageBox>([&](QMessageBox* box) {
        QFont bold = box->font();
        bold.setBold(true);
        titleWidth = QFontMetrics(bold).horizontalAdvance(box->windowTitle());
        width = box->width();
        testenv::saveShot(box, QStringLiteral("message_title.png"));
        ASSERT_EQ(box->buttons().size(), 1);
        box->buttons().first()->click();
    });
    EXPECT_EQ(service.message(nullptr, r), MbOk);
    ASSERT_GT(titleWidth, 0) << "the box never showed";
    // The title, and room for the title bar's icon and its three buttons.
    EXPECT_GE(width, titleWidth + 100);
}

TEST(StandardDialogs, TheFileDialogListsFoldersAndDatesInTurkish)
{
    TempHome home;
    QDir(home.path()).mkdir(QStringLiteral("Aile"));
    QFile file(home.path() + QStringLiteral("aile.ged"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("0 HEAD\n");
    file.close();

    QtDialogService service;
    FileRequest r;
    r.caption = QStringLiteral("GEDCOM Dosyasından Al");
    r.directory = home.path();
    QString type, date, expectedDate;
    testenv::onNextModal<QFileDialog>([&](QFileDialog* dialog) {
        auto* view = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
        ASSERT_TRUE(view);
        const QAbstractItemModel* model = view->model();
        // The list fills from a thread of its own.
        auto rowOf = [&](const QString& name) {
            const QModelIndex root = view->rootIndex();
            for (int row = 0; row < model->rowCount(root); ++row)
                if (model->index(row, 0, root).data().toString() == name)
                    return row;
            return -1;
        };
        ASSERT_TRUE(testenv::waitUntil([&] { return rowOf(QStringLiteral("Aile")) >= 0 && rowOf("aile.ged") >= 0; }));
        const QModelIndex root = view->rootIndex();
        type = model->index(rowOf(QStringLiteral("Aile")), 2, root).data().toString();
        date = model->index(rowOf(QStringLiteral("aile.ged")), 3, root).data().toString();
        expectedDate =
            QLocale(QLocale::Turkish, QLocale::Turkey)
                .toString(QFileInfo(home.path() + QStringLiteral("aile.ged")).lastModified(), QLocale::ShortFormat);
        testenv::saveShot(dialog, QStringLiteral("file_dialog.png"));
        dialog->reject();
    });
    EXPECT_TRUE(service.openFile(nullptr, r).isEmpty());
    EXPECT_EQ(type, QStringLiteral("Klasör"));
    EXPECT_EQ(date, expectedDate);
}

} // namespace
