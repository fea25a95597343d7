// Connection, transactions and the helpers the layer's sources share.
#include "fb/Firebird.h"
#include "fb/FbApi.h"
#include "fb/Win1254.h"

#include <QCoreApplication>
#include <QStringDecoder>

#include <algorithm>
#include <cstring>

using namespace Firebird;

namespace fb {

// ---------------------------------------------------------------- shared helpers

IMaster* master()
{
    // The master interface is fetched once, on first use, and shared by every caller.
    static IMaster* m = fb_get_master_interface();
    return m;
}

Error toError(const FbException& e)
{
    char buf[4096];
    // The message is truncated to fit the 4096-byte buffer.
    master()->getUtilInterface()->formatStatus(buf, sizeof buf, e.getStatus());
    const intptr_t* errs = e.getStatus()->getErrors();
    // The gds code is taken from the first status entry only when that entry is isc_arg_gds;
    // otherwise it is 0.
    long code = (errs && errs[0] == isc_arg_gds) ? long(errs[1]) : 0;
    return Error(decodeClientText(buf, int(std::strlen(buf))), code);
}

QString decodeClientText(const char* data, int size)
{
    // Strict UTF-8 is tried first. Any invalid sequence makes the whole text decode as
    // Windows-1254, so a message is never partly decoded one way and partly the other.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(QByteArrayView(data, size));
    if (utf8.hasError())
        return fromWin1254(data, size);
    return text;
}

Xpb::Xpb(unsigned kind)
{
    try {
        // Every builder call reports through the object's one FbCall status, and a builder failure
        // becomes an Error.
        m_b.reset(master()->getUtilInterface()->getXpbBuilder(&m_call.status, kind, nullptr, 0));
    } catch (const FbException& e) {
        throw toError(e);
    }
}

void Xpb::tag(unsigned char t)
{
    try {
        m_b->insertTag(&m_call.status, t);
    } catch (const FbException& e) {
        throw toError(e);
    }
}

void Xpb::text(unsigned char t, const QByteArray& value)
{
    try {
        m_b->insertBytes(&m_call.status, t, value.constData(), unsigned(value.size()));
    } catch (const FbException& e) {
        throw toError(e);
    }
}

void Xpb::integer(unsigned char t, int value)
{
    try {
        m_b->insertInt(&m_call.status, t, value);
    } catch (const FbException& e) {
        throw toError(e);
    }
}

void Xpb::byte(unsigned char t, unsigned char value)
{
    try {
        // The value is inserted as a single raw byte, not through insertInt.
        m_b->insertBytes(&m_call.status, t, &value, 1);
    } catch (const FbException& e) {
        throw toError(e);
    }
}

QByteArray Xpb::bytes() const
{
    try {
        // bytes() is const, so it uses a status of its own rather than m_call.
        FbCall call;
        const unsigned len = m_b->getBufferLength(&call.status);
        return QByteArray(reinterpret_cast<const char*>(m_b->getBuffer(&call.status)), int(len));
    } catch (const FbException& e) {
        throw toError(e);
    }
}

QString clientLibraryVersion()
{
    // isc_get_client_version gives "LI-V6.3.11.33637 Firebird 3.0": an InterBase-compatible
    // major.minor, then release and build. The real major.minor comes from IUtil.
    char buf[256] = {};
    isc_get_client_version(buf);
    const QString text = QString::fromLatin1(buf);
    const int v = int(text.indexOf(QLatin1Char('V')));
    // The high byte is the major version and the low byte the minor: 0x0300 gives "3.0".
    const unsigned ver = master()->getUtilInterface()->getClientVersion();
    QString version = QStringLiteral("%1.%2").arg(ver >> 8).arg(ver & 0xFF);
    if (ver == 0)
        return {};
    // From "LI-V6.3.11.33637 Firebird 3.0" the text after V up to the first space is
    // "6.3.11.33637"; its parts from index 2 on are appended, so the result is "3.0.11.33637".
    // Without a V only major.minor remains.
    const QStringList parts =
        v < 0 ? QStringList() : text.mid(v + 1).section(QLatin1Char(' '), 0, 0).split(QLatin1Char('.'));
    for (int i = 2; i < parts.size(); ++i)
        version += QLatin1Char('.') + parts[i];
    return version;
}

// ---------------------------------------------------------------- Database

Database::Database() = default;

Database::~Database()
{
    // forceClose lets clients and transactions release their handles first; only then are they
    // told that the Database itself is going.
    forceClose();
    // Objects that outlive their connection must not reach back into it.
    for (Transaction* t : m_transactions)
        t->m_dbGone = true;
    for (DatabaseClient* c : m_clients)
        c->databaseDestroyed();
}

QString Database::param(const QString& key) const
{
    // The first line whose key matches, ignoring case and surrounding spaces, wins; its value is
    // returned untrimmed. Lines with no '=' or starting with '=' are skipped.
    for (const QString& line : m_params) {
        const int eq = int(line.indexOf(QLatin1Char('=')));
        if (eq > 0 && line.left(eq).trimmed().compare(key, Qt::CaseInsensitive) == 0)
            return line.mid(eq + 1);
    }
    return {};
}

QByteArray Database::buildDpb(bool forCreate, int pageSize) const
{
    Xpb dpb(IXpbBuilder::DPB);
    // Keys other than the four known ones are ignored, and values go to the server in database
    // text encoding.
    for (const QString& line : m_params) {
        const int eq = int(line.indexOf(QLatin1Char('=')));
        if (eq <= 0)
            continue;
        const QString key = line.left(eq).trimmed().toLower();
        const QByteArray value = toDatabaseText(line.mid(eq + 1));
        if (key == QLatin1String("user_name"))
            dpb.text(isc_dpb_user_name, value);
        else if (key == QLatin1String("password"))
            dpb.text(isc_dpb_password, value);
        else if (key == QLatin1String("lc_ctype"))
            dpb.text(isc_dpb_lc_ctype, value);
        else if (key == QLatin1String("sql_role_name"))
            dpb.text(isc_dpb_sql_role_name, value);
    }
    dpb.integer(isc_dpb_sql_dialect, 3);
    // The monitoring tables then name this program and process for an embedded attachment too
    // (the network client adds them itself): who is connected when a restore must wait.
    dpb.integer(isc_dpb_process_id, int(QCoreApplication::applicationPid()));
    // The process name is added only when an application object exists.
    if (QCoreApplication::instance())
        dpb.text(isc_dpb_process_name, QCoreApplication::applicationFilePath().toLocal8Bit());
    // Page size and default character set are set only when the database is being created.
    if (forCreate) {
        dpb.integer(isc_dpb_page_size, pageSize);
        dpb.text(isc_dpb_set_db_charset, "WIN1254");
    }
    return dpb.bytes();
}

void Database::open()
{
    // Opening an open connection does nothing and does not run afterConnect again.
    if (m_att)
        return;
    const QByteArray dpb = buildDpb(false, 0);
    const QByteArray name = m_name.toLocal8Bit();
    try {
        FbCall call;
        // The provider reference is released at the end of the block; the attachment is kept.
        Ref<IProvider> prov(master()->getDispatcher());
        m_att = prov->attachDatabase(&call.status, name.constData(), unsigned(dpb.size()),
                                     reinterpret_cast<const unsigned char*>(dpb.constData()));
    } catch (const FbException& e) {
        throw toError(e);
    }
    // afterConnect runs only after a successful attach and can use the open connection; create
    // does not call it.
    if (afterConnect)
        afterConnect(*this);
}

void Database::create(int pageSize)
{
    if (m_att)
        throw Error(QStringLiteral("Veri tabanı zaten açık."));
    const QByteArray dpb = buildDpb(true, pageSize);
    const QByteArray name = m_name.toLocal8Bit();
    try {
        FbCall call;
        Ref<IProvider> prov(master()->getDispatcher());
        m_att = prov->createDatabase(&call.status, name.constData(), unsigned(dpb.size()),
                                     reinterpret_cast<const unsigned char*>(dpb.constData()));
    } catch (const FbException& e) {
        throw toError(e);
    }
}

// Clients are released before transactions, so statements drop their cursors while their
// transactions are still open.
void Database::releaseClients()
{
    // Copies: clients deregister themselves while they let go, and a client may free
    // others (a dataset its cursor), so each is checked to be still registered.
    const auto clients = m_clients;
    for (DatabaseClient* c : clients)
        if (std::find(m_clients.begin(), m_clients.end(), c) != m_clients.end())
            c->databaseClosing();
    const auto transactions = m_transactions;
    for (Transaction* t : transactions)
        t->databaseClosing();
}

void Database::close()
{
    if (!m_att)
        return;
    releaseClients();
    try {
        FbCall call;
        m_att->detach(&call.status);
        m_att = nullptr;
    } catch (const FbException& e) {
        // On a failed detach the handle is released and cleared before rethrowing, so the object
        // is left disconnected either way.
        m_att->release();
        m_att = nullptr;
        throw toError(e);
    }
}

void Database::forceClose()
{
    if (!m_att)
        return;
    // Every failure is swallowed; the attachment is always cleared at the end.
    try {
        releaseClients();
    } catch (...) {}
    try {
        FbCall call;
        m_att->detach(&call.status);
    } catch (...) {
        m_att->release();
    }
    m_att = nullptr;
}

OdsVersion Database::odsVersion()
{
    if (!m_att)
        throw Error(QStringLiteral("Veri tabanı bağlantısı açık değil."));
    const unsigned char items[] = {isc_info_ods_version, isc_info_ods_minor_version, isc_info_end};
    unsigned char buf[64] = {};
    try {
        FbCall call;
        m_att->getInfo(&call.status, sizeof items, items, sizeof buf, buf);
    } catch (const FbException& e) {
        throw toError(e);
    }
    OdsVersion v;
    // Each entry is a one-byte item, a two-byte little-endian length, then that many value bytes.
    // Parsing stops at isc_info_end, at an unexpected item, or at the end of the buffer.
    for (const unsigned char* p = buf; p < buf + sizeof buf && *p != isc_info_end;) {
        const unsigned char item = *p++;
        const short len = short(isc_vax_integer(reinterpret_cast<const char*>(p), 2));
        p += 2;
        const int value = int(isc_vax_integer(reinterpret_cast<const char*>(p), len));
        p += len;
        if (item == isc_info_ods_version)
            v.major = value;
        else if (item == isc_info_ods_minor_version)
            v.minor = value;
        else
            break;
    }
    return v;
}

void Database::executeImmediate(Transaction& tr, const QString& sql)
{
    if (!m_att)
        throw Error(QStringLiteral("Veri tabanı bağlantısı açık değil."));
    tr.ensureStarted();
    const QByteArray text = toDatabaseText(sql);
    try {
        FbCall call;
        // Dialect 3, with no input or output message.
        m_att->execute(&call.status, tr.handle(), unsigned(text.size()), text.constData(), 3, nullptr, nullptr, nullptr,
                       nullptr);
    } catch (const FbException& e) {
        throw toError(e);
    }
}

void Database::addClient(DatabaseClient* c)
{
    // Registering the same client twice has no effect; transactions are not checked for
    // duplicates.
    if (std::find(m_clients.begin(), m_clients.end(), c) == m_clients.end())
        m_clients.push_back(c);
}

void Database::removeClient(DatabaseClient* c)
{
    m_clients.erase(std::remove(m_clients.begin(), m_clients.end(), c), m_clients.end());
}

void Database::addTransaction(Transaction* t) { m_transactions.push_back(t); }

void Database::removeTransaction(Transaction* t)
{
    m_transactions.erase(std::remove(m_transactions.begin(), m_transactions.end(), t), m_transactions.end());
    // A transaction that is going also stops being the default.
    if (m_defaultTransaction == t)
        m_defaultTransaction = nullptr;
}

// ---------------------------------------------------------------- Transaction

Transaction::Transaction(Database& db, const QStringList& params) : m_db(db), m_params(params)
{
    // Registering lets the Database end this transaction when it closes and flag it when the
    // Database is destroyed.
    m_db.addTransaction(this);
}

Transaction::~Transaction()
{
    // An open transaction is rolled back; when that fails the handle is only released.
    if (m_tr) {
        try {
            FbCall call;
            m_tr->rollback(&call.status);
        } catch (...) {
            m_tr->release();
        }
        m_tr = nullptr;
    }
    // Once the Database is destroyed it is no longer touched.
    if (!m_dbGone)
        m_db.removeTransaction(this);
}

void Transaction::start()
{
    if (m_tr)
        return;
    // Starting needs both a live Database object and an open connection.
    if (m_dbGone || !m_db.connected())
        throw Error(QStringLiteral("Veri tabanı bağlantısı açık değil."));
    QByteArray tpb;
    tpb.append(char(isc_tpb_version3));
    bool readOnly = false;
    // Parameters are trimmed and lowercased; unknown names are skipped.
    for (const QString& p : m_params) {
        const QString k = p.trimmed().toLower();
        if (k == QLatin1String("read_committed"))
            tpb.append(char(isc_tpb_read_committed));
        else if (k == QLatin1String("rec_version"))
            tpb.append(char(isc_tpb_rec_version));
        else if (k == QLatin1String("no_rec_version"))
            tpb.append(char(isc_tpb_no_rec_version));
        else if (k == QLatin1String("nowait"))
            tpb.append(char(isc_tpb_nowait));
        else if (k == QLatin1String("wait"))
            tpb.append(char(isc_tpb_wait));
        else if (k == QLatin1String("concurrency"))
            tpb.append(char(isc_tpb_concurrency));
        else if (k == QLatin1String("consistency"))
            tpb.append(char(isc_tpb_consistency));
        else if (k == QLatin1String("read")) {
            tpb.append(char(isc_tpb_read));
            readOnly = true;
        } else if (k == QLatin1String("write"))
            tpb.append(char(isc_tpb_write));
    }
    // Without "read" the transaction is read-write: the defaults read_committed, rec_version,
    // nowait get isc_tpb_write appended.
    if (!readOnly && !m_params.contains(QStringLiteral("write")))
        tpb.append(char(isc_tpb_write));
    try {
        FbCall call;
        m_tr = m_db.handle()->startTransaction(&call.status, unsigned(tpb.size()),
                                               reinterpret_cast<const unsigned char*>(tpb.constData()));
    } catch (const FbException& e) {
        throw toError(e);
    }
}

// Runs one end-of-transaction call; a full end drops the handle.
void Transaction::finish(void (Firebird::ITransaction::*call)(Firebird::ThrowStatusWrapper*), bool ends)
{
    // Without a handle this does nothing. The handle is cleared only after the call succeeds, so a
    // failed commit keeps it for a later rollback or the destructor.
    if (!m_tr)
        return;
    try {
        FbCall c;
        (m_tr->*call)(&c.status);
        if (ends)
            m_tr = nullptr;
    } catch (const FbException& e) {
        throw toError(e);
    }
}

void Transaction::commit() { finish(&ITransaction::commit, true); }
void Transaction::commitRetaining() { finish(&ITransaction::commitRetaining, false); }
void Transaction::rollback() { finish(&ITransaction::rollback, true); }
void Transaction::rollbackRetaining() { finish(&ITransaction::rollbackRetaining, false); }

void Transaction::databaseClosing()
{
    if (!m_tr)
        return;
    // Every post is committed at once, so what is open here holds only reads.
    try {
        // The open transaction is committed first, then rolled back if that fails, then only
        // released; the handle is cleared in every case.
        FbCall call;
        m_tr->commit(&call.status);
    } catch (...) {
        try {
            FbCall call;
            m_tr->rollback(&call.status);
        } catch (...) {
            m_tr->release();
        }
    }
    m_tr = nullptr;
}

} // namespace fb
