#pragma once
// The version check: asks the maker's version service which version of the product is current,
// shows it beside the installed one and offers the download. The request runs without blocking
// the window; the reply's reading and the comparison are versioncheck's.
// Formerly TZYSurumKontrol, TSurumKontrolF in ZYSurumKontrol.
#include "accessories/VersionReply.h"

#include <QDialog>
#include <QNetworkReply>
#include <QObject>
#include <QPixmap>
#include <QPointer>

class QCheckBox;
class QGroupBox;
class QLabel;
class QNetworkAccessManager;
class QNetworkReply;
class QPushButton;
class QSlider;
class QTabWidget;
class QTimer;
class VersionCheckDialog;

// Ayar.Ini keys of the service's address and the request's time-out in seconds.
inline const QString kSurumServisKey = QStringLiteral("SURUMSERVIS");
inline const QString kSurumZamanAsimiKey = QStringLiteral("SURUMZAMANASIMI");

namespace versioncheck {
// What went wrong with the request, in words a user can act on: the host not found, the
// connection refused, no answer in time, an HTTP error status, or else the library's reason.
// host is the service's host; httpStatus 0 when no status came; seconds the time-out.
QString failureText(QNetworkReply::NetworkError error, int httpStatus, const QString& httpReason, const QString& host,
                    int seconds, const QString& detail);
} // namespace versioncheck

class VersionCheck : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString Abuout READ Abuout)
public:
    explicit VersionCheck(QObject* parent = nullptr);

    QString Caption;
    QPixmap Picture;
    QString Host = QStringLiteral("ftp.mervaton.com.tr");
    QString UserName = QStringLiteral("guncelleme");
    QString Password;
    int Port = 21;
    QString GetFileName = QStringLiteral("version.dll");
    QString SaveFileName;
    QString ProgName;
    QString ProgKod;
    QString ProgVers;
    QString LCompany = QStringLiteral("MERVATON Yazılım");
    QString Abuout() const { return QStringLiteral("s1.04"); }
    QString DwnlAdres;
    // Ayar.Ini's SURUMSERVIS, else the maker's page.
    QString WebServicePage;
    // The maker's update-news page, opened by "Güncelle" when the service names no download.
    QString HaberSayfasi = QStringLiteral("https://www.mervaton.com.tr/programlar/guncelhaber.php");
    bool OtoKontrol = false;
    // How long the request may take, in milliseconds (Ayar.Ini's SURUMZAMANASIMI in seconds).
    int ZamanAsimi = 15000;

    // The whole check in the modal dialog; returns when it is closed.
    void Execute();
    // The open dialog during Execute.
    VersionCheckDialog* dialog() const { return m_dialog; }

private:
    QPointer<VersionCheckDialog> m_dialog;
};

class VersionCheckDialog : public QDialog {
    Q_OBJECT
public:
    VersionCheckDialog(VersionCheck& component, QWidget* parent = nullptr);
    ~VersionCheckDialog() override;

    QLabel* ImageHeader = nullptr;
    QTabWidget* versionCheckTabs = nullptr;
    QLabel* LabelFirma = nullptr;
    QLabel* LabelAd = nullptr;
    QLabel* LabelKod = nullptr;
    QLabel* LabelSurum = nullptr;
    QLabel* LabelKullanilan = nullptr;
    QLabel* LabelDurum = nullptr;
    QCheckBox* CheckOto = nullptr;
    QGroupBox* GroupAralik = nullptr;
    QSlider* intervalSlider = nullptr;
    QLabel* LabelAralik = nullptr;
    QWidget* PanelBekle = nullptr;
    QWidget* PanelGuncelle = nullptr;
    QPushButton* BtnGuncelle = nullptr;
    QPushButton* BtnKapat = nullptr;
    QWidget* PanelTamam = nullptr;
    QPushButton* BtnTamam = nullptr;
    QTimer* checkDelayTimer = nullptr;

    QString settingsFile() const { return m_settingsFile; }
    QString downloadAddress() const { return m_download; }
    bool waiting() const { return m_reply != nullptr; }
    // "Güncelle": the download address, or the update-news page.
    void guncelle();

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void startCheck();
    void replyFinished();
    void showResult(const VersionReply& reply);

    VersionCheck& m_component;
    QString m_installed;
    QString m_download;
    QString m_servicePage;
    QString m_settingsFile;
    QNetworkAccessManager* m_network = nullptr;
    QNetworkReply* m_reply = nullptr;
    bool m_shown = false;
};
