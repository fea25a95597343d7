#pragma once
// The tools menu: fixed entries prepared by the program and the user's own, kept in two record
// files, shown as items of a menu group, and edited in a dialog.
// Formerly TZyAraclar, TK_ZyAracMenuF, TK_ZyAracEkleF in ZyAraclar.
#include "accessories/ToolRecords.h"

#include <QDialog>
#include <QList>
#include <QObject>
#include <QPixmap>
#include <QPointer>

#include <vector>

class QAction;
class QKeySequenceEdit;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;

class ToolsMenu : public QObject {
    Q_OBJECT
public:
    explicit ToolsMenu(QObject* parent = nullptr) : QObject(parent) {}

    QString SbtFileName;
    QString TnmFileName;
    QPointer<QMenu> toolsMenu;
    std::vector<ToolEntry> Sabitler;
    std::vector<ToolEntry> Tanimlar;
    // The 32-pixel pictures of the menu; the icons of user entries' programs are appended.
    QList<QPixmap>* menuImages = nullptr;

    // Reads both files and rebuilds the items of MenuItem.
    void AraclarYukle();
    // The editing dialog, then both files saved and the items rebuilt. False when a file could
    // not be written (the user was told; the entries stay in the menu for this run).
    bool MenuDuzenle();
    // Writes both files; the first error's text, empty when both were written.
    QString saveFiles() const;

    // The items made by the last AraclarYukle.
    const QList<QAction*>& items() const { return m_items; }
    // The entry of a generated item's click, as the main window's handlers start it: a missing or
    // unstartable file is told with the main window's texts.
    static void openEntryFile(const QString& file, bool fixed);

signals:
    void OnSbtClick(int itemNo);
    void OnTnmClick(int itemNo);

private:
    void readFiles();
    void rebuildMenu();
    QAction* addItem(const ToolEntry& entry, int imageIndex, const QString& name, int itemNo);

    QList<QAction*> m_items;
};

// "Araçlar Menüsünü Düzenle": the fixed entries' captions followed by the user's.
class ToolsMenuDialog : public QDialog {
    Q_OBJECT
public:
    ToolsMenuDialog(ToolsMenu& tools, QWidget* parent = nullptr);

    QListWidget* toolEntryList = nullptr;
    QPushButton* BtnKaldir = nullptr;
    QPushButton* BtnDuzenle = nullptr;
    QPushButton* BtnEkle = nullptr;
    QPushButton* BtnKapat = nullptr;

    void fill();
    void kaldir();
    void duzenle();
    void ekle();

    // The chosen row; -1 when none.
    int selectedRow() const;

private:
    void selectionChanged();
    ToolsMenu& m_tools;
};

// "Menü Ekle/Düzenle": one entry's name, path and shortcut.
class ToolEntryDialog : public QDialog {
    Q_OBJECT
public:
    // entry nullptr: add mode, a new user entry on "Tamam".
    ToolEntryDialog(ToolsMenu& tools, ToolEntry* entry, bool nameEditable, QWidget* parent = nullptr);

    QLineEdit* EditAd = nullptr;
    QLineEdit* EditYol = nullptr;
    QPushButton* BtnGozat = nullptr;
    QKeySequenceEdit* EditKisayol = nullptr;
    QPushButton* BtnTamam = nullptr;
    QPushButton* BtnIptal = nullptr;

    void gozat();
    void tamam();

private:
    ToolsMenu& m_tools;
    ToolEntry* m_entry;
};
