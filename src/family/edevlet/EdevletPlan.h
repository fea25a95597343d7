#pragma once
// What an e-Devlet ancestry report becomes in the database, worked out before anything is
// written and without the database: the persons (new, or matched to a person already there,
// with the reason), the father and mother links, and every problem, for the preview and the
// command line alike.
#include "family/edevlet/EdevletReport.h"
#include "family/edevlet/KinChain.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

// A person already in the database, as far as matching and linking need.
struct EdevletExisting {
    qint64 key = 0;
    QString ad, soyad;
    QDate dogTar;
    QString ozelKod1; // cilt-hane-sıra of an earlier import
    QString kNot;     // holds the register line of an earlier import
    qint64 father = 0, mother = 0;
};

struct EdevletPlanOptions {
    bool keepCapitals = false;          // names as printed ("ŞÜKRÜ") instead of "Şükrü"
    bool createOtherParents = true;     // a descendant's other parent from its Baba Adı/Ana Adı
    QSet<QString> unticked;             // person ids left out
    QHash<QString, qint64> matchChoice; // person id -> existing key chosen by hand; 0: new
};

enum class EdevletOrigin {
    Row,           // a row of the report
    MissingMiddle, // a chain's middle person the report does not list
    OtherParent,   // a descendant's other parent
};

struct EdevletPerson {
    QString id; // stable between plans of the same report: "r<row>", "m:...", "o:..."
    EdevletOrigin origin = EdevletOrigin::Row;
    int row = -1; // index into the report's rows, for Row
    QList<KinStep> steps;
    bool chainKnown = true;
    QString chain; // the relation as printed (or as made up for a created person)
    bool included = true;
    // The KISI values of a new person.
    QString ad, soyad, cinsiyet, dogYer, mHal, ozelKod1, kNot;
    QDate dogTar, olTar;
    qint64 matchKey = 0; // the existing person it is; 0: a new one
    QString matchReason;
    QString note;             // why a created person is there
    QList<qint64> candidates; // existing persons of the same name, for choosing by hand
};

struct EdevletLink {
    int child = -1, parent = -1; // indices into persons
    bool father = true;
    bool write = false; // set by the import (false: already there, or refused, see note)
    QString note;
};

struct EdevletPlan {
    QList<EdevletPerson> persons;
    QList<EdevletLink> links;
    QStringList problems;
    int newCount = 0, matchedCount = 0, linkCount = 0;
    QString summary() const; // "26 kişi eklendi, 3 kişi eşleşti, 31 ebeveyn bağı kuruldu"
};

// "12/03/1950" → the day; "00/00/1890" or "00/05/1890" → no day, *remark says what the report
// gives; an unreadable text → no day, *remark says so.
QDate EdevletDate(const QString& text, QString* remark);

EdevletPlan PlanEdevletImport(const EdevletReport& report, const QList<EdevletExisting>& existing,
                              const EdevletPlanOptions& options);
