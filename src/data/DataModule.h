#pragma once
// The shared data module: the one connection DB_KUSAK, its default transaction TR_KUSAK, and
// the datasets several screens share.
// Formerly TD_Genel.
#include "data/Dataset.h"
#include "fb/Firebird.h"

#include <QObject>
#include <QStringList>

#include <memory>

inline const QString DatabaseFileName = QStringLiteral("KUSAK.FDB");

class DataModule : public QObject {
    Q_OBJECT
public:
    explicit DataModule(QObject* parent = nullptr);
    ~DataModule() override;

    fb::Database DB_KUSAK;
    fb::Transaction TR_KUSAK;
    fb::Transaction NewKodu_Tr;
    Dataset Ayar_Ds;
    Dataset Kullanici_Ds;
    Dataset KullaniciAra_Ds;
    Dataset Kullanici_Q;
    Dataset Mesaj_Q;
    fb::Statement Kullanici_SQL;

    bool connected() const { return DB_KUSAK.connected(); }
    // Commit of TR_KUSAK that keeps it open, as after every post and delete.
    void commitRetaining();
    void rollbackRetaining();
    // Closes every dataset and the connection.
    void closeConnection();

    // " ", "Yetkili", then every USERNAME of PERSONEL: the items of the recorder boxes.
    QStringList UserNameList();

    // Set while the main window exists; until then the structure check only logs.
    bool structureCheckEnabled = false;
    // Set by a handler of the signals below: the connection that raised it ends in a silent
    // abort once the handler returns (the login form stays open).
    bool abortAfterStructureCheck = false;

signals:
    // The connected database is older than on-disk structure 11.1.
    void maintenanceNeededServer();
    void maintenanceNeededClient();

private:
    void checkStructure();
};

// The program's data module; created at start-up before the main window.
DataModule* CurrentDataModule();
void setD_Genel(DataModule* module);

// Databases older than on-disk structure 11.1 need maintenance.
bool needsMaintenance(int odsMajor, int odsMinor);
