/*
 * Runs server service-manager actions. Each public Service method builds a start parameter block
 * with Xpb, opens a fresh ServiceHandle from the stored host and account, starts the action, and
 * then drains its output by querying until the service returns an empty answer. Draining is what
 * waits for the action to finish, and a failure of the action surfaces as an exception from one of
 * those queries. ServiceHandle owns the attachment and one reply buffer that every query
 * overwrites. users() parses the collected user list, tag by tag, into UserInfo records.
 */
#include "fb/Services.h"
#include "fb/FbApi.h"

#include <cstring>

using namespace Firebird;

namespace fb {
namespace {

// Strings of the service parameter blocks travel as UTF-8 (announced at attach).
QByteArray spbText(const QString& s) { return s.toUtf8(); }

// Decodes len bytes at p as the little-endian integer used in service answers; for example, the
// bytes 0x0C 0x00 give 12.
int readInt(const unsigned char* p, int len)
{
    return int(isc_vax_integer(reinterpret_cast<const char*>(p), short(len)));
}

// One attachment to the service manager, detached when it goes out of scope.
class ServiceHandle {
public:
    ServiceHandle(const QString& host, const QString& user, const QString& password)
    {
        // Only the account fields that are set go into the attach block, so an empty user or
        // password is absent rather than sent empty. The UTF-8 file name tag tells the server that
        // file names in later start blocks are UTF-8, matching spbText.
        Xpb spb(IXpbBuilder::SPB_ATTACH);
        if (!user.isEmpty())
            spb.text(isc_spb_user_name, spbText(user));
        if (!password.isEmpty())
            spb.text(isc_spb_password, spbText(password));
        spb.tag(isc_spb_utf8_filename);
        const QByteArray bytes = spb.bytes();
        // An empty host gives plain "service_mgr"; host "srv" gives "srv:service_mgr".
        const QByteArray name = (host.isEmpty() ? QString() : host + QLatin1Char(':')).toUtf8() + "service_mgr";
        try {
            // An engine error reported through call.status arrives as FbException and is rethrown
            // as the program's Error.
            FbCall call;
            Ref<IProvider> prov(master()->getDispatcher());
            m_svc.reset(prov->attachServiceManager(&call.status, name.constData(), unsigned(bytes.size()),
                                                   reinterpret_cast<const unsigned char*>(bytes.constData())));
        } catch (const FbException& e) {
            throw toError(e);
        }
    }

    ~ServiceHandle()
    {
        // Nothing to detach when no service interface was obtained.
        if (!m_svc)
            return;
        try {
            FbCall call;
            m_svc->detach(&call.status);
            // A successful detach has already released the interface, so take() drops the pointer
            // without a second release. If detach throws, m_svc still holds the interface and
            // releases it when destroyed.
            m_svc.take();
        } catch (...) {
            // the reference is released by m_svc
        }
    }

    // A copy would detach the same attachment twice.
    ServiceHandle(const ServiceHandle&) = delete;
    ServiceHandle& operator=(const ServiceHandle&) = delete;

    void start(const QByteArray& spb)
    {
        try {
            FbCall call;
            // start only submits the action. Its progress and any failure come back through later
            // query calls.
            m_svc->start(&call.status, unsigned(spb.size()), reinterpret_cast<const unsigned char*>(spb.constData()));
        } catch (const FbException& e) {
            throw toError(e);
        }
    }

    // Asks for one item; the answer lands in m_buf. A failure of the running action arrives here.
    const unsigned char* query(unsigned char item)
    {
        // The request carries a single item. The answer begins with that item's tag, then a
        // two-byte length, then the data.
        const unsigned char items[] = {item};
        try {
            FbCall call;
            m_svc->query(&call.status, 0, nullptr, sizeof items, items, unsigned(sizeof m_buf), m_buf);
        } catch (const FbException& e) {
            throw toError(e);
        }
        return m_buf;
    }

    // Hands each output line to the callback until the service says it has no more.
    void readLines(const LineCallback& onLine)
    {
        for (;;) {
            // Each answer is [tag][two-byte length][text]. For example, tag, 0x0C, 0x00 followed
            // by 12 bytes is one 12-byte line. A length of 0 means the service has finished, which
            // is how callers wait for the action to end.
            const unsigned char* p = query(isc_info_svc_line);
            if (*p != isc_info_svc_line)
                throw Error(QStringLiteral("Sunucu hizmetinden beklenmeyen yanıt (%1).").arg(int(*p)));
            const int len = readInt(p + 1, 2);
            if (len <= 0)
                return;
            // Lines are still queried when no callback is given, because the loop must run until
            // the action ends.
            if (onLine)
                onLine(decodeClientText(reinterpret_cast<const char*>(p + 3), len));
        }
    }

    // Collects a binary answer the service gives in pieces (the user list).
    QByteArray readAll(unsigned char item)
    {
        QByteArray out;
        for (;;) {
            // Same answer layout as readLines, but the pieces are concatenated raw so users()
            // parses one continuous block.
            const unsigned char* p = query(item);
            if (*p != item)
                throw Error(QStringLiteral("Sunucu hizmetinden beklenmeyen yanıt (%1).").arg(int(*p)));
            const int len = readInt(p + 1, 2);
            if (len <= 0)
                return out;
            out.append(reinterpret_cast<const char*>(p + 3), len);
        }
    }

private:
    Ref<IService> m_svc;
    // Reply buffer shared by every query; each call overwrites what the previous one returned.
    unsigned char m_buf[32 * 1024];
};

// The user name is always written. The other parts are written only when non-empty unless
// withEmpty is set. Both callers pass false, so an empty password or name part is left out, and
// modifyUser keeps the stored value.
void putUser(Xpb& spb, const UserInfo& u, bool withEmpty)
{
    spb.text(isc_spb_sec_username, spbText(u.userName));
    const std::pair<unsigned char, const QString*> parts[] = {
        {isc_spb_sec_password, &u.password},
        {isc_spb_sec_firstname, &u.firstName},
        {isc_spb_sec_middlename, &u.middleName},
        {isc_spb_sec_lastname, &u.lastName},
    };
    for (const auto& [tag, value] : parts)
        if (withEmpty || !value->isEmpty())
            spb.text(tag, spbText(*value));
}

void requireName(const QString& name)
{
    // A name made only of spaces is rejected before any attachment is opened.
    if (name.trimmed().isEmpty())
        throw Error(QStringLiteral("Kullanıcı adı boş olamaz."));
}

} // namespace

Service::Service(const QString& host, const QString& user, const QString& password)
    : m_host(host), m_user(user), m_password(password)
{}

void Service::backup(const QString& databaseFile, const QString& backupFile, const LineCallback& verboseLine,
                     bool verbose)
{
    // The action tag must come first, followed by its arguments. With isc_spb_verbose the service
    // streams progress lines, and readLines blocks until the backup ends.
    Xpb spb(IXpbBuilder::SPB_START);
    spb.tag(isc_action_svc_backup);
    spb.text(isc_spb_dbname, spbText(databaseFile));
    spb.text(isc_spb_bkp_file, spbText(backupFile));
    if (verbose)
        spb.tag(isc_spb_verbose);
    // The attachment opens only after the block is built. It is detached when svc leaves scope,
    // including when start or readLines throws.
    ServiceHandle svc(m_host, m_user, m_password);
    svc.start(spb.bytes());
    svc.readLines(verboseLine);
}

void Service::restore(const QString& backupFile, const QString& databaseFile, bool replace,
                      const LineCallback& verboseLine, int pageSize)
{
    Xpb spb(IXpbBuilder::SPB_START);
    spb.tag(isc_action_svc_restore);
    spb.text(isc_spb_bkp_file, spbText(backupFile));
    spb.text(isc_spb_dbname, spbText(databaseFile));
    // Create is always requested; replace is OR-ed in only when replace is true.
    spb.integer(isc_spb_options, isc_spb_res_create | (replace ? isc_spb_res_replace : 0));
    if (pageSize > 0)
        spb.integer(isc_spb_res_page_size, pageSize);
    // Verbose output is always requested here, unlike backup where it is optional.
    spb.tag(isc_spb_verbose);
    ServiceHandle svc(m_host, m_user, m_password);
    svc.start(spb.bytes());
    svc.readLines(verboseLine);
}

void Service::shutdownDatabase(const QString& databaseFile)
{
    Xpb spb(IXpbBuilder::SPB_START);
    spb.tag(isc_action_svc_properties);
    spb.text(isc_spb_dbname, spbText(databaseFile));
    // Full shutdown with a force timeout of 0 ends other attachments immediately instead of
    // waiting for them.
    spb.byte(isc_spb_prp_shutdown_mode, isc_spb_prp_sm_full);
    spb.integer(isc_spb_prp_force_shutdown, 0);
    ServiceHandle svc(m_host, m_user, m_password);
    svc.start(spb.bytes());
    // The empty callback discards the output, but draining still waits for the action and surfaces
    // its failure.
    svc.readLines({});
}

void Service::bringOnline(const QString& databaseFile)
{
    Xpb spb(IXpbBuilder::SPB_START);
    spb.tag(isc_action_svc_properties);
    spb.text(isc_spb_dbname, spbText(databaseFile));
    // Normal online mode lifts the shutdown set by shutdownDatabase.
    spb.byte(isc_spb_prp_online_mode, isc_spb_prp_sm_normal);
    ServiceHandle svc(m_host, m_user, m_password);
    svc.start(spb.bytes());
    svc.readLines({});
}

void Service::setReadOnly(const QString& databaseFile)
{
    Xpb spb(IXpbBuilder::SPB_START);
    spb.tag(isc_action_svc_properties);
    spb.text(isc_spb_dbname, spbText(databaseFile));
    // Switches the database's access mode to read-only.
    spb.byte(isc_spb_prp_access_mode, isc_spb_prp_am_readonly);
    ServiceHandle svc(m_host, m_user, m_password);
    svc.start(spb.bytes());
    svc.readLines({});
}

void Service::addUser(const UserInfo& user)
{
    // Validated before any block is built or attachment opened; modifyUser and deleteUser follow
    // the same order.
    requireName(user.userName);
    Xpb spb(IXpbBuilder::SPB_START);
    spb.tag(isc_action_svc_add_user);
    putUser(spb, user, false);
    ServiceHandle svc(m_host, m_user, m_password);
    svc.start(spb.bytes());
    svc.readLines({});
}

void Service::modifyUser(const UserInfo& user)
{
    requireName(user.userName);
    Xpb spb(IXpbBuilder::SPB_START);
    spb.tag(isc_action_svc_modify_user);
    putUser(spb, user, false);
    ServiceHandle svc(m_host, m_user, m_password);
    svc.start(spb.bytes());
    svc.readLines({});
}

void Service::deleteUser(const QString& userName)
{
    requireName(userName);
    Xpb spb(IXpbBuilder::SPB_START);
    spb.tag(isc_action_svc_delete_user);
    spb.text(isc_spb_sec_username, spbText(userName));
    ServiceHandle svc(m_host, m_user, m_password);
    svc.start(spb.bytes());
    svc.readLines({});
}

QList<UserInfo> Service::users()
{
    Xpb spb(IXpbBuilder::SPB_START);
    // Display-user with no user name asks for every account.
    spb.tag(isc_action_svc_display_user);
    ServiceHandle svc(m_host, m_user, m_password);
    svc.start(spb.bytes());
    // All pieces are collected before parsing, so a field split across two answers is still read
    // whole.
    const QByteArray data = svc.readAll(isc_info_svc_get_users);

    QList<UserInfo> out;
    const auto* p = reinterpret_cast<const unsigned char*>(data.constData());
    const auto* end = p + data.size();
    // The entries are tagged. Name fields carry a two-byte length and then text, and numeric
    // fields occupy four bytes. A username tag starts a new record, and later name parts fill in
    // the most recent record. Parts arriving before any username are dropped, and group names are
    // read but not stored. For example, username,3,0,'A','N','N' yields one UserInfo named ANN.
    while (p < end) {
        const unsigned char tag = *p++;
        switch (tag) {
        case isc_spb_sec_username:
        case isc_spb_sec_firstname:
        case isc_spb_sec_middlename:
        case isc_spb_sec_lastname:
        case isc_spb_sec_groupname: {
            // A truncated length prefix throws instead of reading past the end.
            if (end - p < 2)
                throw Error(QStringLiteral("Kullanıcı listesi eksik geldi."));
            const int len = readInt(p, 2);
            p += 2;
            // The text must lie entirely inside the block, or parsing stops with an error.
            if (end - p < len)
                throw Error(QStringLiteral("Kullanıcı listesi eksik geldi."));
            const QString text = decodeClientText(reinterpret_cast<const char*>(p), len);
            p += len;
            if (tag == isc_spb_sec_username)
                out.append(UserInfo{text, {}, {}, {}, {}});
            else if (!out.isEmpty() && tag == isc_spb_sec_firstname)
                out.last().firstName = text;
            else if (!out.isEmpty() && tag == isc_spb_sec_middlename)
                out.last().middleName = text;
            else if (!out.isEmpty() && tag == isc_spb_sec_lastname)
                out.last().lastName = text;
            break;
        }
        case isc_spb_sec_userid:
        case isc_spb_sec_groupid:
        case isc_spb_sec_admin:
            // Numeric fields (user id, group id, admin flag) are skipped as four bytes each.
            p += 4;
            break;
        default:
            // An unknown tag stops parsing, since its length cannot be known.
            throw Error(QStringLiteral("Kullanıcı listesinde bilinmeyen alan (%1).").arg(int(tag)));
        }
    }
    return out;
}

bool Service::userExists(const QString& userName)
{
    // Fetches the full list on every call. The comparison ignores case, so "sysdba" matches
    // "SYSDBA".
    const QList<UserInfo> all = users();
    for (const UserInfo& u : all)
        if (u.userName.compare(userName, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace fb
