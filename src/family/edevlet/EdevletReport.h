#pragma once
// The rows of the e-Devlet "Alt-Üst Soy Bilgisi" report, whichever form it was saved in (PDF,
// web page, text copied from the browser): every form is first cut into cells, and the cells
// become rows here, so that the three forms give the same rows.
#include <QList>
#include <QString>
#include <QStringList>

// The report's columns in their printed order.
enum class EdevletColumn {
    Sira,
    Cinsiyet,
    Yakinlik,
    Ad,
    Soyad,
    BabaAdi,
    AnaAdi,
    DogumYeriTarihi,
    KayitYeri,
    CiltHaneSira,
    MedeniHal,
    Durum,
    Count
};

// The header words that name each column (folded); a header cell is known by them.
QString EdevletColumnTitle(EdevletColumn c);
// The column a header cell names, or Count.
EdevletColumn EdevletColumnOf(const QString& headerCell);

struct EdevletRow {
    int number = 0;    // "Sıra"
    QString cinsiyet;  // "E" or "K" as printed
    QString yakinlik;  // the relation chain as printed
    QString ad, soyad; // as printed; soyad "-" stays "-" here
    QString babaAdi, anaAdi;
    QString dogumYeri;    // the place, without the date
    QString dogumTarihi;  // "dd/mm/yyyy" as printed, or empty
    QString kayitYeri;    // "Rize/Merkez/TAŞKÖPRÜ KÖYÜ"
    QString ciltHaneSira; // "1-19-1"
    QString medeniHal;
    QString durum;      // "Sağ", "Ölüm"
    QString olumTarihi; // the date under "Ölüm", or empty
};

struct EdevletReport {
    QList<EdevletRow> rows;
    QStringList problems; // rows or cells not understood, in Turkish, each whole
};

// A reason the file cannot be read at all (Turkish, for the user); nothing was taken from it.
struct EdevletReadError {
    QString text;
};

// Rows from a table cut into cells: the header row is looked for among the first rows (titles
// repeated further down, as on every page of a printed report, are skipped), every later row
// with a number in "Sıra" is a person. Cells may hold several lines. Throws EdevletReadError
// when no header of the report is found.
EdevletReport EdevletRowsFromCells(const QList<QStringList>& table);

// The table as a browser copies it: one row a line, cells apart by tabs; a cell of several
// lines breaks its row over several lines.
EdevletReport ParseEdevletText(const QString& text);
