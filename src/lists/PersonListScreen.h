#pragma once
// The person list "Kişi Kartı Listesi": the filter panel and the list over all persons, with the
// person card, printing and the kinship screens for the current person.
// Formerly TF_KisiF in F_KisiU.
#include "lists/ListScreen.h"

class PersonListScreen : public ListScreen {
    Q_OBJECT
public:
    explicit PersonListScreen(QWidget* parent = nullptr);

    QAction* ToolKartAc;     // "Kişi Kartını Aç"
    QAction* ToolYazdir;     // "Yazdır"
    QAction* ToolOzellestir; // "Özelleştir"
    QAction* ToolGedcom;     // "GEDCOM'a Ver": the persons of the list
    QAction* ToolAileSitesi; // "Aile Sitesi": the persons of the list as one web page

protected:
    void showListReport() override;

private:
    // The keys of every row of the list; empty when it shows nobody.
    QList<qint64> listedKeys();
    void exportListToGedcom();
    void shareList();
};

class Dataset;

// Print preview of the person list report; the dataset's current row is kept.
void ShowKisiListeReport(Dataset& list, QWidget* parent = nullptr);
