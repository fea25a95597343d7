/*
 * Builds the shared data module: every dataset and statement is bound to DB_KUSAK and TR_KUSAK,
 * the settings and user datasets get their SQL and editable table with key field, and a post on
 * Ayar_Ds or KullaniciAra_Ds commits TR_KUSAK while keeping it open. The first module constructed
 * becomes the one CurrentDataModule returns, until it is destroyed or setD_Genel replaces it. Each
 * connection runs checkStructure through afterConnect, which either only logs an old on-disk
 * structure or raises a maintenance signal whose handler may request a silent abort.
 */
#include "data/DataModule.h"

#include "core/SilentAbort.h"
#include "data/LoginState.h"
#include "data/SettingsRecord.h"
#include "data/UserAccounts.h"

#include <QDebug>

#include <utility>

namespace {
DataModule* g_module = nullptr;
}

DataModule* CurrentDataModule() { return g_module; }
void setD_Genel(DataModule* module) { g_module = module; }

// Example: 10.1 and 11.0 need maintenance, while 11.1 and 12.0 do not.
bool needsMaintenance(int odsMajor, int odsMinor) { return odsMajor < 11 || (odsMajor == 11 && odsMinor < 1); }

DataModule::DataModule(QObject* parent)
    : QObject(parent), TR_KUSAK(DB_KUSAK), NewKodu_Tr(DB_KUSAK), Ayar_Ds(DB_KUSAK, TR_KUSAK),
      Kullanici_Ds(DB_KUSAK, TR_KUSAK), KullaniciAra_Ds(DB_KUSAK, TR_KUSAK), Kullanici_Q(DB_KUSAK, TR_KUSAK),
      Mesaj_Q(DB_KUSAK, TR_KUSAK), Kullanici_SQL(DB_KUSAK, TR_KUSAK)
{
    Ayar_Ds.setObjectName(QStringLiteral("Ayar_Ds"));
    Kullanici_Ds.setObjectName(QStringLiteral("Kullanici_Ds"));
    KullaniciAra_Ds.setObjectName(QStringLiteral("KullaniciAra_Ds"));
    Kullanici_Q.setObjectName(QStringLiteral("Kullanici_Q"));
    Mesaj_Q.setObjectName(QStringLiteral("Mesaj_Q"));
    DB_KUSAK.setDefaultTransaction(&TR_KUSAK);

    Ayar_Ds.setSelectSql(QStringLiteral("select * from AYAR"));
    Ayar_Ds.setEditable(QStringLiteral("AYAR"), QStringLiteral("BLAYARKODU"));
    Ayar_Ds.afterPost = [this](Dataset&) { commitRetaining(); };

    Kullanici_Ds.setSelectSql(QStringLiteral("SELECT * FROM PERSONEL"));
    Kullanici_Ds.setEditable(QStringLiteral("PERSONEL"), QStringLiteral("BLPERKODU"));

    KullaniciAra_Ds.setSelectSql(QStringLiteral("select * from PERSONEL"));
    KullaniciAra_Ds.setEditable(QStringLiteral("PERSONEL"), QStringLiteral("BLPERKODU"));
    KullaniciAra_Ds.afterPost = [this](Dataset&) { commitRetaining(); };

    DB_KUSAK.afterConnect = [this](fb::Database&) { checkStructure(); };
    // Only the first module registers itself; a later one leaves the existing registration as it
    // is.
    if (!g_module)
        g_module = this;
    installSettingsRecordHandlers(*this);
    installUserHandlers(*this);
}

DataModule::~DataModule()
{
    DB_KUSAK.forceClose();
    // The pointer is cleared only when it still names this module, so a module set through
    // setD_Genel survives another module's destruction.
    if (g_module == this)
        g_module = nullptr;
}

void DataModule::commitRetaining()
{
    // Does nothing when the transaction is not active, so a post with no open transaction commits
    // nothing.
    if (TR_KUSAK.active())
        TR_KUSAK.commitRetaining();
}

void DataModule::rollbackRetaining()
{
    if (TR_KUSAK.active())
        TR_KUSAK.rollbackRetaining();
}

void DataModule::closeConnection() { DB_KUSAK.close(); }

QStringList DataModule::UserNameList()
{
    // The two fixed items always come first, ahead of the sorted names; a PERSONEL row named
    // "Yetkili" therefore appears a second time.
    QStringList names{QStringLiteral(" "), QStringLiteral("Yetkili")};
    Kullanici_Q.close();
    Kullanici_Q.setSql(QStringLiteral("SELECT USERNAME FROM PERSONEL\r\nORDER BY USERNAME"));
    Kullanici_Q.open();
    for (Kullanici_Q.first(); !Kullanici_Q.eof(); Kullanici_Q.next())
        names << Kullanici_Q.value(0).toString();
    Kullanici_Q.close();
    return names;
}

void DataModule::checkStructure()
{
    const fb::OdsVersion v = DB_KUSAK.odsVersion();
    if (!needsMaintenance(v.major, v.minor))
        return;
    if (!structureCheckEnabled) {
        qWarning("Veritabanı yapı sürümü %d.%d: bakım gerekiyor.", v.major, v.minor);
        return;
    }
    // Cleared before the signal so that only a handler of this emission can request the abort;
    // std::exchange clears it again, so the next connection starts unflagged.
    abortAfterStructureCheck = false;
    if (Login().serverMode)
        emit maintenanceNeededServer();
    else
        emit maintenanceNeededClient();
    if (std::exchange(abortAfterStructureCheck, false))
        Abort();
}
