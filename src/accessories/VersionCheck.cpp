/*
 * Asks a web service for the program's latest version and compares it with the installed one in a
 * modal dialog. VersionCheck reads the service page and timeout from the settings, and Execute
 * runs VersionCheckDialog. On its first showing the dialog loads the auto-check settings and
 * covers itself with a wait panel. A 100 ms timer then sends a GET request carrying the program
 * code. replyFinished either reports the failure through failureText and rejects, or passes the
 * parsed reply to showResult, which shows the update panel or the OK panel. done aborts a pending
 * request and writes the settings however the dialog closes.
 */
#include "accessories/VersionCheck.h"

#include "core/AppPaths.h"
#include "core/IniFile.h"
#include "core/Messages.h"
#include "core/ShellOpen.h"
#include "ui/DialogService.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkCookieJar>
#include <QNetworkReply>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>
#include <QTimer>
#include <QUrlQuery>
#include <QVBoxLayout>

namespace {

// This page is used when the settings give no page or a blank one.
const QString kDefaultServicePage = QStringLiteral("https://www.mervaton.com.tr/programlar/surum.php");

QLabel* valueLabel(const char* name, QWidget* parent)
{
    auto* l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

QPushButton* button(const QString& text, const char* name, const QString& hint, QWidget* parent)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setToolTip(hint);
    b->setAutoDefault(false);
    return b;
}

} // namespace

QString versioncheck::failureText(QNetworkReply::NetworkError error, int httpStatus, const QString& httpReason,
                                  const QString& host, int seconds, const QString& detail)
{
    const QString checkConnection = QStringLiteral("Lütfen internet bağlantınızı kontrol ediniz.");
    const QString tryLater = QStringLiteral("Lütfen daha sonra yeniden deneyiniz.");
    auto two = [](const QString& what, const QString& advice) { return what + QStringLiteral("\r\n") + advice; };
    // An HTTP error status outranks the network error code: 503 with reason "Service Unavailable"
    // reads "(HTTP 503 Service Unavailable)", and with an empty reason just "(HTTP 503)".
    if (httpStatus >= 400)
        return two(QStringLiteral("Sürüm servisi bir hata bildirdi (HTTP %1%2).")
                       .arg(httpStatus)
                       .arg(httpReason.isEmpty() ? QString() : QLatin1Char(' ') + httpReason),
                   tryLater);
    switch (error) {
    case QNetworkReply::HostNotFoundError:
        return two(QStringLiteral("Sürüm servisinin sunucusu bulunamadı (%1).").arg(host), checkConnection);
    case QNetworkReply::ConnectionRefusedError:
        return two(QStringLiteral("Sürüm servisinin sunucusu (%1) bağlantıyı kabul etmedi.").arg(host), tryLater);
    case QNetworkReply::TimeoutError:
    case QNetworkReply::OperationCanceledError: // the transfer time-out aborts the request
        return two(QStringLiteral("İstek zaman aşımına uğradı: sürüm servisi (%1) %2 saniye içinde yanıt vermedi.")
                       .arg(host)
                       .arg(seconds),
                   checkConnection);
    case QNetworkReply::RemoteHostClosedError:
        return two(QStringLiteral("Sürüm servisinin sunucusu (%1) bağlantıyı yanıt vermeden kapattı.").arg(host),
                   tryLater);
    case QNetworkReply::SslHandshakeFailedError:
        return two(QStringLiteral("Sürüm servisiyle güvenli bağlantı kurulamadı (%1).").arg(host),
                   QStringLiteral("Lütfen bilgisayarınızın tarih ve saatini kontrol ediniz."));
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
        return two(QStringLiteral("Ağ bağlantısı kurulamadı."), checkConnection);
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyConnectionClosedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ProxyTimeoutError:
    case QNetworkReply::ProxyAuthenticationRequiredError:
        return two(QStringLiteral("Vekil sunucu (proxy) üzerinden bağlanılamadı."),
                   QStringLiteral("Lütfen vekil sunucu ayarlarınızı kontrol ediniz."));
    // Unlisted errors add Qt's own error text as detail after the connection advice.
    default:
        return two(QStringLiteral("Sürüm servisine ulaşılamadı (%1).").arg(host),
                   checkConnection + QStringLiteral("\r\nAyrıntı: ") + detail);
    }
}

VersionCheck::VersionCheck(QObject* parent) : QObject(parent)
{
    // The value is trimmed, so a page made only of spaces also falls back to the default.
    WebServicePage = FSAyar().readString(kAyarSection, kSurumServisKey, kDefaultServicePage).trimmed();
    if (WebServicePage.isEmpty())
        WebServicePage = kDefaultServicePage;
    // The default is 15 seconds, and 20 becomes 20000 ms; zero or negative values leave ZamanAsimi
    // at its initial value.
    const int seconds = FSAyar().readInt(kAyarSection, kSurumZamanAsimiKey, 15);
    if (seconds > 0)
        ZamanAsimi = seconds * 1000;
}

void VersionCheck::Execute()
{
    // The parent is used as the dialog's parent only when it is a widget; otherwise the dialog has
    // no parent. The dialog exists only while exec runs.
    VersionCheckDialog dialog(*this, qobject_cast<QWidget*>(parent()));
    m_dialog = &dialog;
    dialog.exec();
}

// ---------------------------------------------------------------- dialog

VersionCheckDialog::VersionCheckDialog(VersionCheck& component, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_component(component)
{
    setObjectName(QStringLiteral("SurumKontrolF"));
    setWindowTitle(component.Caption);
    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(0, 0, 0, 0);
    main->setSpacing(0);
    // A fixed-size constraint sizes the dialog to its contents, and the size changes when the
    // result panels appear.
    main->setSizeConstraint(QLayout::SetFixedSize);

    ImageHeader = new QLabel(this);
    ImageHeader->setObjectName(QStringLiteral("ImageHeader"));
    ImageHeader->setFixedSize(400, 48);
    ImageHeader->setAlignment(Qt::AlignCenter);
    ImageHeader->setStyleSheet(QStringLiteral("QLabel { background: #6393ce; }"));
    // The picture is scaled to the header's 48-pixel height, keeping its aspect ratio.
    if (!component.Picture.isNull())
        ImageHeader->setPixmap(
            component.Picture.copy().scaledToHeight(ImageHeader->height(), Qt::SmoothTransformation));
    // The title is a child of the header, laid over its whole area.
    auto* title = new QLabel(QStringLiteral("Sürüm Kontrol"), ImageHeader);
    title->setObjectName(QStringLiteral("LabelBaslik"));
    QFont tf = title->font();
    tf.setPointSize(14);
    tf.setBold(true);
    title->setFont(tf);
    title->setStyleSheet(QStringLiteral("QLabel { color: white; background: transparent; }"));
    title->setAlignment(Qt::AlignCenter);
    title->setGeometry(ImageHeader->rect());
    main->addWidget(ImageHeader);

    versionCheckTabs = new QTabWidget(this);
    versionCheckTabs->setObjectName(QStringLiteral("PageControl1"));
    auto* page1 = new QWidget;
    page1->setObjectName(QStringLiteral("TabSheet1"));
    auto* form = new QFormLayout(page1);
    form->setLabelAlignment(Qt::AlignRight);
    LabelFirma = valueLabel("LabelFirma", page1);
    LabelAd = valueLabel("LabelAd", page1);
    LabelKod = valueLabel("LabelKod", page1);
    LabelSurum = valueLabel("LabelSurum", page1);
    LabelKullanilan = valueLabel("LabelKullanilan", page1);
    LabelDurum = valueLabel("LabelDurum", page1);
    form->addRow(QStringLiteral("Üretici Firma "), LabelFirma);
    form->addRow(QStringLiteral("Programın Adı "), LabelAd);
    form->addRow(QStringLiteral("Programın Kodu "), LabelKod);
    form->addRow(QStringLiteral("Programın Sürümü "), LabelSurum);
    form->addRow(QStringLiteral("Kullanılan Sürüm "), LabelKullanilan);
    form->addRow(QStringLiteral("Durum "), LabelDurum);
    versionCheckTabs->addTab(page1, QStringLiteral("Sürüm Kontrol"));

    auto* page2 = new QWidget;
    page2->setObjectName(QStringLiteral("TabSheet2"));
    auto* p2 = new QVBoxLayout(page2);
    CheckOto = new QCheckBox(QStringLiteral("Güncel Sürümü Otomatik Kontrol Et"), page2);
    CheckOto->setObjectName(QStringLiteral("CheckOto"));
    p2->addWidget(CheckOto);
    GroupAralik = new QGroupBox(QStringLiteral("Kontrol Aralığı (Gün)"), page2);
    GroupAralik->setObjectName(QStringLiteral("GroupAralik"));
    auto* gl = new QHBoxLayout(GroupAralik);
    intervalSlider = new QSlider(Qt::Horizontal, GroupAralik);
    intervalSlider->setObjectName(QStringLiteral("TrackBar1"));
    intervalSlider->setRange(versioncheck::MinAralik, versioncheck::MaxAralik);
    intervalSlider->setValue(versioncheck::MinAralik);
    LabelAralik = new QLabel(GroupAralik);
    LabelAralik->setObjectName(QStringLiteral("LabelAralik"));
    gl->addWidget(intervalSlider, 1);
    gl->addWidget(LabelAralik);
    p2->addWidget(GroupAralik);
    p2->addStretch(1);
    // The interval group stays hidden until the auto-check box is ticked.
    GroupAralik->setVisible(false);
    // Without OtoKontrol the page is not shown as a tab, but it stays parented to the dialog so
    // CheckOto and intervalSlider still exist for showEvent and done.
    if (component.OtoKontrol) {
        versionCheckTabs->addTab(page2, QStringLiteral("Otomatik Kontrol Ayarları"));
    } else {
        page2->setParent(this); // kept for the settings file, not shown
        page2->hide();
    }
    main->addWidget(versionCheckTabs);

    PanelGuncelle = new QWidget(this);
    PanelGuncelle->setObjectName(QStringLiteral("PanelGuncelle"));
    auto* gb = new QHBoxLayout(PanelGuncelle);
    gb->addStretch(1);
    BtnGuncelle = button(QStringLiteral("Güncelle"), "BtnGuncelle", QStringLiteral("Güncelleme için siteye bağlan"),
                         PanelGuncelle);
    BtnKapat = button(QStringLiteral("Kapat"), "BtnKapat", QStringLiteral("Pencereyi kapat"), PanelGuncelle);
    gb->addWidget(BtnGuncelle);
    gb->addWidget(BtnKapat);
    // Both button panels stay hidden until showResult picks one.
    PanelGuncelle->hide();
    main->addWidget(PanelGuncelle);
    PanelTamam = new QWidget(this);
    PanelTamam->setObjectName(QStringLiteral("PanelTamam"));
    auto* tb = new QHBoxLayout(PanelTamam);
    tb->addStretch(1);
    BtnTamam = button(QStringLiteral("Tamam"), "BtnTamam", QString(), PanelTamam);
    tb->addWidget(BtnTamam);
    PanelTamam->hide();
    main->addWidget(PanelTamam);

    // The wait label is outside the layout and is placed over the whole dialog by showEvent and
    // resizeEvent.
    PanelBekle = new QLabel(QStringLiteral("Lütfen Bekleyiniz..."), this);
    PanelBekle->setObjectName(QStringLiteral("PanelBekle"));
    static_cast<QLabel*>(PanelBekle)->setAlignment(Qt::AlignCenter);
    PanelBekle->setAutoFillBackground(true);
    PanelBekle->hide();

    // A single-shot timer started from the first showEvent, so the request goes out only after the
    // dialog and its wait panel have been shown.
    checkDelayTimer = new QTimer(this);
    checkDelayTimer->setObjectName(QStringLiteral("Timer1"));
    checkDelayTimer->setSingleShot(true);
    checkDelayTimer->setInterval(100);
    connect(checkDelayTimer, &QTimer::timeout, this, &VersionCheckDialog::startCheck);

    connect(CheckOto, &QCheckBox::toggled, GroupAralik, &QWidget::setVisible);
    connect(intervalSlider, &QSlider::valueChanged, this, [this](int v) { LabelAralik->setText(QString::number(v)); });
    connect(BtnGuncelle, &QPushButton::clicked, this, &VersionCheckDialog::guncelle);
    connect(BtnKapat, &QPushButton::clicked, this, &QDialog::accept);
    connect(BtnTamam, &QPushButton::clicked, this, &QDialog::accept);

    // These values are copied once here; later changes to the component do not reach the dialog.
    m_installed = component.ProgVers;
    m_download = component.DwnlAdres;
    m_servicePage = component.WebServicePage;
    // The auto-check settings live in a file in the program's folder.
    m_settingsFile = ProgramDir() + QStringLiteral("guncellemeayar.ini");
}

VersionCheckDialog::~VersionCheckDialog()
{
    // Disconnecting first keeps the finished signal that abort emits from reaching replyFinished
    // on a dialog being destroyed.
    if (m_reply) {
        m_reply->disconnect(this);
        m_reply->abort();
    }
}

void VersionCheckDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // showEvent runs on every showing; the setup below runs only on the first.
    if (m_shown)
        return;
    m_shown = true;
    versionCheckTabs->setCurrentIndex(0);
    const versioncheck::Settings s = versioncheck::readSettings(m_settingsFile);
    CheckOto->setChecked(s.OtoKontrol);
    GroupAralik->setVisible(s.OtoKontrol);
    // The slider clamps an out-of-range stored value to MinAralik..MaxAralik, and the label shows
    // the clamped value.
    intervalSlider->setValue(s.Aralik);
    LabelAralik->setText(QString::number(intervalSlider->value()));
    // Covers the entire dialog until a result or a failure hides it.
    PanelBekle->setGeometry(rect());
    PanelBekle->show();
    PanelBekle->raise();
    checkDelayTimer->start();
}

void VersionCheckDialog::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    PanelBekle->setGeometry(rect());
}

void VersionCheckDialog::startCheck()
{
    // This strips one leading character on each call; it runs once because the timer is started
    // only on the first showing.
    m_installed = m_installed.mid(1); // "s1.02.08" -> "1.02.08"
    checkDelayTimer->stop();
    QUrl url(m_servicePage);
    QUrlQuery query(url);
    query.addQueryItem(QStringLiteral("prg"), m_component.ProgKod);
    url.setQuery(query);
    QNetworkRequest request(url);
    request.setRawHeader("Accept", "text/html, */*");
    // Redirects are followed unless they would move from HTTPS to HTTP.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    // On expiry the request is aborted with OperationCanceledError, which failureText reports as a
    // timeout.
    request.setTransferTimeout(m_component.ZamanAsimi);
    // The manager belongs to the dialog, and the cookie jar belongs to the manager.
    m_network = new QNetworkAccessManager(this);
    m_network->setCookieJar(new QNetworkCookieJar(m_network));
    m_reply = m_network->get(request);
    connect(m_reply, &QNetworkReply::finished, this, &VersionCheckDialog::replyFinished);
}

void VersionCheckDialog::replyFinished()
{
    // Clearing m_reply first stops done and the destructor from aborting a reply that has already
    // finished. deleteLater keeps the reply readable for the rest of this call.
    QNetworkReply* reply = m_reply;
    m_reply = nullptr;
    reply->deleteLater();
    if (reply->error() != QNetworkReply::NoError) {
        qWarning("Sürüm kontrolü: %s", qPrintable(reply->errorString()));
        PanelBekle->hide();
        // The status is 0 when no HTTP response arrived, so failureText falls through to the
        // network error.
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const QString reason = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
        ShowMessage(QStringLiteral("Bilgi"),
                    versioncheck::failureText(reply->error(), status, reason, reply->url().host(),
                                              (m_component.ZamanAsimi + 999) / 1000, reply->errorString()));
        // reject passes through done, so the settings are still written after a failure.
        reject();
        return;
    }
    showResult(versioncheck::parseReply(reply->readAll()));
}

void VersionCheckDialog::showResult(const VersionReply& reply)
{
    // An empty link is stored as well, and guncelle then falls back to the news page.
    m_download = reply.DownloadLink;
    m_component.DwnlAdres = reply.DownloadLink;
    LabelFirma->setText(m_component.LCompany);
    LabelAd->setText(m_component.ProgName);
    LabelKod->setText(m_component.ProgKod);
    LabelSurum->setText(reply.Surum);
    LabelKullanilan->setText(m_installed);
    if (versioncheck::updateNeeded(m_installed, reply.Surum)) {
        LabelDurum->setText(QStringLiteral("Güncelleme Yapılmalı."));
        PanelGuncelle->show();
    } else {
        LabelDurum->setText(QStringLiteral("Şu anda programın son sürümünü kullanmaktasınız."));
        PanelTamam->show();
    }
    // The wait panel is hidden last, uncovering the filled labels and the chosen panel.
    PanelBekle->hide();
}

void VersionCheckDialog::guncelle()
{
    QString address = m_download.trimmed();
    if (address.isEmpty()) {
        QUrl news(m_component.HaberSayfasi);
        // setQuery replaces any query already present in HaberSayfasi.
        news.setQuery(QStringLiteral("id=&surum=") + versioncheck::newsVersion(m_installed));
        address = news.toString();
    }
    // When the address cannot be opened, the user is shown the address in the message.
    if (!ShellOpen(address))
        ShowInfo(address + QStringLiteral(" adresi açılamadı."));
}

void VersionCheckDialog::done(int result)
{
    if (m_reply) {
        // Closed while waiting: the answer no longer matters.
        m_reply->disconnect(this);
        m_reply->abort();
        m_reply->deleteLater();
        m_reply = nullptr;
    }
    // Stopping the timer keeps startCheck from firing after the dialog has closed.
    checkDelayTimer->stop();
    // The settings are saved on every close, including Escape, Kapat and the failure path.
    versioncheck::writeSettings(m_settingsFile, {CheckOto->isChecked(), intervalSlider->value()});
    QDialog::done(result);
}
