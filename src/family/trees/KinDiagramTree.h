#pragma once
// The diagram trees of the second-degree and the cousins screens, built from their list rows in
// row order: the person at the root, a group per side, the relatives under their side.
#include "family/trees/DiagramTree.h"

#include <QString>
#include <QVariant>

#include <vector>

struct KinTreeRow {
    int durum = 0;
    QVariant cinsiyet;
    QString ad, soyad;
    qint64 key = 0;
    QString label; // DURUMU_C
};

struct KinTreeRoot {
    QString ad, soyad;
    QVariant cinsiyet;
    qint64 key = 0;
};

// Root "AD SOYAD" (key and kind 0/1 for CINSIYET "0"/"1", none of them otherwise); the groups
// "Baba Tarafı" (DURUM 1, 3; image 2) and "Anne Tarafı" (DURUM 2, 4; image 3), kind 5, each
// created on its first row. A relative's text is "(" + label + ") " CRLF ad + " " CRLF soyad; a
// man gets image 0 and kind 2 as a grandfather, else 0; a woman image 1 and kind 3 as a
// grandmother, else 1; any other CINSIYET leaves key, image and kind unset. Rows with a DURUM
// outside 1..4 are left out.
TreeNodes SecondDegreeTree(const KinTreeRoot& root, const std::vector<KinTreeRow>& rows);

// As above with the groups "Baba Tarafı" (DURUM 1, 2; image and kind 2) and "Anne Tarafı"
// (DURUM 3, 4; image and kind 3), and cousin texts "(" + label + ") " CRLF ad CRLF soyad with
// image and kind 0 for a man, 1 for a woman.
TreeNodes CousinTree(const KinTreeRoot& root, const std::vector<KinTreeRow>& rows);
