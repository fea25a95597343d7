/*
 * Turns an error text, and a server error code when there is one, into a Turkish explanation and a
 * recovery step. ErrorHandler::handle first logs every message to Hata.Ini through WriteErrorLog
 * and hides the please-wait window. It then tests the wording against a fixed order of cases; the
 * first match chooses the text shown and which hooks of ErrorHandlerHooks run, and the working
 * window is enabled again at the end. HataMesajBul and UNIQUEMesajBul build the longer texts, the
 * latter reading the key's table and field from the system tables. handleCurrentException sorts a
 * caught exception by type before it reaches handle, and current() returns the installed handler
 * or a fallback without hooks.
 */
#include "shell/ErrorHandler.h"

#include "data/LoginState.h"
#include "core/SqlText.h"
#include "core/Refusal.h"
#include "fb/Firebird.h"
#include "core/Win1254.h"
#include "core/AppPaths.h"
#include "core/Messages.h"
#include "core/ProgramIdentity.h"
#include "core/SilentAbort.h"

#include <QApplication>
#include <QDateTime>
#include <QFile>
#include <QLocale>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStringDecoder>
#include <QWidget>

#include <memory>

namespace {

// Line break used in the shown texts; WriteErrorLog also folds these pairs back to one newline
// when reading the log.
const QString kCrLf = QStringLiteral("\r\n");
// Lines kept from the old log before the new entry is appended, so the file holds at most 751
// lines.
constexpr int kKeptLogLines = 750;

// Tested before any wording, so a file error is recognised whatever language or phrasing the
// server uses.
constexpr long kIoErrorCode = 335544344; // isc_io_error

// A file the engine could not open, read, write or create. The server's error code says so
// whatever the operation; without one (texts of older servers) the wording does: Firebird 2.x
// "I/O error for file", Firebird 3 'I/O error during "open" (or "read", "open O_CREAT", ...)
// operation for file'.
bool isFileOpenError(const QString& message, long code, Qt::CaseSensitivity cs)
{
    if (code == kIoErrorCode)
        return true;
    // Static so the patterns compile once; two objects are needed because the case option is fixed
    // when an expression is built. Example: 'I/O error during "open O_CREAT" operation for file'
    // matches, since [^"]* takes any operation name without quotes.
    static const QRegularExpression during(QStringLiteral("I/O error during \"[^\"]*\" operation for file"));
    static const QRegularExpression duringAnyCase(QStringLiteral("I/O error during \"[^\"]*\" operation for file"),
                                                  QRegularExpression::CaseInsensitiveOption);
    // The older wording is a plain substring test under the caller's case rule; handle passes
    // case-sensitive, HataMesajBul case-insensitive.
    return message.contains(QLatin1String("I/O error for file"), cs)
           || (cs == Qt::CaseSensitive ? during : duringAnyCase).match(message).hasMatch();
}

// The path between the quotes after "for file"; the server may follow it with a line break.
QString ioErrorPath(const QString& message)
{
    const QLatin1String marker("for file \"");
    // The marker is searched case-insensitively and its first occurrence is used. Example: 'I/O
    // error during "open" operation for file "D:\DATA\A.FDB"' puts start just after the opening
    // quote and end at the closing one, giving D:\DATA\A.FDB.
    const qsizetype at = message.indexOf(marker, 0, Qt::CaseInsensitive);
    // No marker: the explanation then shows empty quotes.
    if (at < 0)
        return {};
    const qsizetype start = at + marker.size();
    qsizetype end = message.indexOf(QLatin1Char('"'), start);
    // No closing quote: the path runs to the next line break, or to the end of the text; trimmed()
    // drops a carriage return left before the newline.
    if (end < 0) {
        end = message.indexOf(QLatin1Char('\n'), start);
        if (end < 0)
            end = message.size();
    }
    return message.mid(start, end - start).trimmed();
}

// The constraint named in 'violation of PRIMARY or UNIQUE KEY constraint "INTEG_12" on table "T"'.
QString constraintName(const QString& message)
{
    const QLatin1String marker("constraint \"");
    const qsizetype at = message.indexOf(marker);
    if (at < 0)
        return {};
    const qsizetype start = at + marker.size();
    const qsizetype end = message.indexOf(QLatin1Char('"'), start);
    return end < 0 ? QString() : message.mid(start, end - start);
}

// Table and field of a violated key; each stays empty when it cannot be found.
struct KeyNames {
    QString table;
    QString field;
};

// Reads the constraint's index and table from RDB$RELATION_CONSTRAINTS, then the index's field
// from RDB$INDEX_SEGMENTS. Returns empty names when db is null or disconnected or the name is
// empty, and partial ones when a query finds no row.
KeyNames lookUpKey(fb::Database* db, const QString& constraint)
{
    KeyNames names;
    if (!db || !db->connected() || constraint.isEmpty())
        return names;
    try {
        // own exists only when the database has no default transaction; the look-up then runs in
        // its own read-only, read-committed transaction that does not wait on locks, and the
        // unique_ptr releases it on every exit, exceptions included.
        std::unique_ptr<fb::Transaction> own;
        fb::Transaction* tr = db->defaultTransaction();
        if (!tr) {
            own = std::make_unique<fb::Transaction>(*db, QStringList{QStringLiteral("read_committed"),
                                                                     QStringLiteral("rec_version"),
                                                                     QStringLiteral("nowait"), QStringLiteral("read")});
            tr = own.get();
        }
        fb::Statement q(*db, *tr);
        // The constraint name is spliced into the text as a literal built by QuotedStr rather than
        // bound as a parameter.
        q.prepare(QStringLiteral("SELECT RDB$INDEX_NAME, RDB$RELATION_NAME FROM RDB$RELATION_CONSTRAINTS\n")
                  + QStringLiteral("WHERE RDB$CONSTRAINT_NAME=") + QuotedStr(constraint));
        q.execute();
        QString index;
        if (q.fetch()) {
            // Trimmed because the system tables' name columns are fixed-width and padded with
            // spaces.
            index = q.value(0).toString().trimmed();
            names.table = q.value(1).toString().trimmed();
        }
        // The cursor is closed before the same statement is prepared again for the second query.
        q.closeCursor();
        if (!index.isEmpty()) {
            q.prepare(QStringLiteral("SELECT RDB$FIELD_NAME FROM RDB$INDEX_SEGMENTS\n")
                      + QStringLiteral("WHERE RDB$INDEX_NAME=") + QuotedStr(index));
            q.execute();
            // Only the first fetched segment is read, so a key over several columns names a single
            // field.
            if (q.fetch())
                names.field = q.value(0).toString().trimmed();
            q.closeCursor();
        }
        // Only a transaction created here is committed; the default one is left as it was.
        if (own)
            own->commit();
    } catch (const fb::Error&) {
        // A failing look-up must not hide the error being explained.
    }
    return names;
}

// User line that prefixes the permission messages, built from the login state's first name and
// surname.
QString nameLine()
{
    return QStringLiteral("Kullanıcı Adı   : ") + Login().currentUserFirstName + QLatin1Char(' ')
           + Login().currentUserSurname + kCrLf;
}

// Accepts only visible top-level windows that are not popups, tooltips or the desktop, so open
// menus and hints never stand in for a form.
bool isFormWindow(const QWidget* w)
{
    if (!w || !w->isWindow() || !w->isVisible())
        return false;
    const Qt::WindowType t = w->windowType();
    return t != Qt::Popup && t != Qt::ToolTip && t != Qt::Desktop;
}

// Visible windows, topmost first: the modal one, the active one, then the others.
QList<QWidget*> windowStack()
{
    QList<QWidget*> stack;
    // The modal and active windows come first; either may be null, which isFormWindow rejects, and
    // contains() keeps a window that is both from being listed twice.
    for (QWidget* w : {QApplication::activeModalWidget(), QApplication::activeWindow()})
        if (isFormWindow(w) && !stack.contains(w))
            stack.append(w);
    // The remaining windows follow in the order topLevelWidgets returns them.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (isFormWindow(w) && !stack.contains(w))
            stack.append(w);
    return stack;
}

// Enables again a window an error may have left disabled. When the topmost window is named IslemF,
// the one beneath it is enabled instead and IslemF is left as it is; with no window beneath,
// nothing changes.
void reenableWorkingWindow()
{
    const QList<QWidget*> stack = windowStack();
    if (stack.isEmpty())
        return;
    if (stack.first()->objectName() == QLatin1String("IslemF")) {
        if (stack.size() > 1)
            stack.at(1)->setEnabled(true);
    } else if (!stack.first()->isEnabled()) {
        stack.first()->setEnabled(true);
    }
}

// Set by install and not owned, so its owner must clear it before destroying the handler, as
// MainWindow's destructor does.
ErrorHandler* g_installed = nullptr;

} // namespace

// Cases are tested case-insensitively in a fixed order: network, deadlock, user name and password,
// then file access; the first match wins and any other message gives an empty string. code matters
// only for the file case, where the I/O error code matches even without the wording.
QString HataMesajBul(const QString& message, long code)
{
    const auto has = [&](const char* fragment) {
        return message.contains(QLatin1String(fragment), Qt::CaseInsensitive);
    };
    if (has("UNABLE TO COMPLETE NETWORK REQUEST TO HOST")) {
        // The server name comes from the login state, so the text names the host the user chose,
        // not one parsed from the message.
        const QString s = Login().serverName;
        return QStringLiteral("Problem  :\r\n   \"") + s + QStringLiteral("\" adlı/IP adresli sunucu bilgisayar")
               + kCrLf + QStringLiteral("   ile bağlantı kurulamadı...") + kCrLf + kCrLf + QStringLiteral("Çözüm  :")
               + kCrLf + QStringLiteral("   Ağ komşularından \"") + s
               + QStringLiteral("\" adlı/IP adresli bilgisayarı gördüğünden") + kCrLf
               + QStringLiteral("   emin olduktan sonra yeniden deneyiniz.") + kCrLf + kCrLf
               + QStringLiteral("   NOT : Eğer herhangi bir güvenlik duvarı programı kullanıyorsanız, ") + kCrLf
               + QStringLiteral("         3050 numaralı portu açmanız gerekir.");
    }
    if (has("DEADLOCK"))
        return QStringLiteral("Problem  :\r\n   İşlem yapmaya çalıştığınız kayıt başka bir\r\n"
                              "   kullanıcı tarafından kullanılmaktadır.\r\n\r\n"
                              "Çözüm  :\r\n   Diğer kullanıcı işlemini bitirdikten sonra yeniden deneyiniz...\r\n\r\n"
                              "   NOT : Düzenleme işlemine başlamadan önce mutlaka, \r\n"
                              "         \"Kaydı Yenile (Refresh)\" butonuna basınız...");
    if (has("YOUR USER NAME AND PASSWORD"))
        return QStringLiteral("Problem  :\r\n   Geçersiz kullanıcı adı veya parolası...\r\n\r\n"
                              "Çözüm  :\r\n   Kullanıcı adını ve parolasını yeniden giriniz..\r\n\r\n"
                              "   NOT : Programı istemci olarak kullanıyorsanız, sunucu bilgisayara\r\n"
                              "         kullanıcı hesabınızın kaydedildiğinden emin olunuz...");
    // The path is cut out of the message; without a 'for file' marker the quotes stay empty.
    if (isFileOpenError(message, code, Qt::CaseInsensitive))
        return QStringLiteral("Problem  :\r\n   \"") + ioErrorPath(message) + QLatin1Char('"') + kCrLf
               + QStringLiteral("   Veri tabanı dosyasına bağlanılamadı...") + kCrLf + kCrLf
               + QStringLiteral("Çözüm  :") + kCrLf
               + QStringLiteral("   Yolun doğruluğunu kontrol edip yeniden deneyiniz..");
    return {};
}

// Only messages containing 'PRIMARY or UNIQUE KEY' trigger the look-up; for other texts, or when
// the look-up fails, table and field stay empty and the text is still built with blanks.
QString UNIQUEMesajBul(const QString& message, fb::Database* db)
{
    KeyNames names;
    if (message.contains(QLatin1String("PRIMARY or UNIQUE KEY")))
        names = lookUpKey(db, constraintName(message));
    // The field name doubles as the caption naming what was already saved.
    const QString caption = names.field;
    return QStringLiteral("Problem  :\r\n   Bu \"") + caption + QStringLiteral("\" daha önceden kaydedilmiş...") + kCrLf
           + QStringLiteral("   Veri Tablosu : ") + names.table + kCrLf + QStringLiteral("   Veri Alanı  : ")
           + names.field + kCrLf + kCrLf + QStringLiteral("Çözüm  :") + kCrLf + QStringLiteral("   \"") + caption
           + QStringLiteral("\" veri alanını değiştirerek yeniden kaydediniz...");
}

// Rewrites the whole log on each call: reads Hata.Ini, keeps its last 750 lines and appends one
// dated line. Example: a log of 800 lines loses its first 50, so the new file holds 751.
void WriteErrorLog(const QString& message)
{
    const QString path = IniDir() + QStringLiteral("Hata.Ini");
    QStringList lines;
    QFile in(path);
    if (in.open(QIODevice::ReadOnly)) {
        const QByteArray raw = in.readAll();
        // Older logs may be in Windows-1254; a decoding error in the UTF-8 pass makes the bytes be
        // read that way instead. The file is always written back as UTF-8.
        QStringDecoder utf8(QStringDecoder::Utf8);
        QString text = utf8(raw);
        if (utf8.hasError())
            text = fromWin1254(raw);
        // CRLF pairs first, then lone CRs, so each line-break style yields exactly one newline
        // before splitting.
        text.replace(kCrLf, QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
        lines = text.split(QLatin1Char('\n'));
        // The newline written after the last entry leaves an empty final element, which would
        // otherwise count as a line.
        if (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        in.close();
    }
    while (lines.size() > kKeptLogLines)
        lines.removeFirst();
    // One entry per line, whatever the message holds.
    QString oneLine = message;
    // Line breaks inside the message become spaces, CRLF first so a pair gives one space rather
    // than two.
    oneLine.replace(kCrLf, QStringLiteral(" "))
        .replace(QLatin1Char('\r'), QLatin1Char(' '))
        .replace(QLatin1Char('\n'), QLatin1Char(' '));
    // Short date and time in Turkish locale format, then ' - ' and the message.
    lines.append(QLocale(QLocale::Turkish, QLocale::Turkey).toString(QDateTime::currentDateTime(), QLocale::ShortFormat)
                 + QStringLiteral(" - ") + oneLine);
    // QSaveFile writes to a temporary file and replaces Hata.Ini only on commit, so a failed write
    // leaves the old log in place; a failure at open, write or commit is reported through
    // ShowWriteFailureOnce.
    QSaveFile out(path);
    const QByteArray bytes = (lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8();
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit())
        ShowWriteFailureOnce(QStringLiteral("Hata kaydı"), path, out.errorString());
}

// Runs one recovery hook: an empty hook is skipped, and any exception it throws is swallowed so a
// failing step neither stops the steps after it nor the rest of handle.
void ErrorHandler::recover(const std::function<void()>& hook)
{
    if (!hook)
        return;
    try {
        hook();
    } catch (...) {
        // The recovery step of a broken connection may fail too; the error is reported already.
    }
}

// Order matters: cursors are restored and the message logged before any dialog opens, and the
// please-wait window is hidden so it cannot cover the message. The cases are tested top to bottom,
// first match wins, and unlike HataMesajBul the tests are case-sensitive.
void ErrorHandler::handle(const QString& message, long code)
{
    // Override cursors stack and one restore pops only one, so the loop clears them all and no
    // busy cursor outlives the error.
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
    WriteErrorLog(message);
    recover(m_hooks.hidePleaseWait);

    const auto has = [&](const char* fragment) { return message.contains(QLatin1String(fragment)); };
    const LoginState& login = Login();

    // With the login form open the connection is closed, network settings are shown and the login
    // form's show steps run again; otherwise the connection is forced closed and the main window
    // closes.
    if (has("Unable to complete network request to host")) {
        ShowInfo(HataMesajBul(message));
        if (login.loginFormOpen) {
            recover(m_hooks.closeConnection);
            recover(m_hooks.showNetworkSettings);
            recover(m_hooks.rerunLoginOnShow);
        } else {
            recover(m_hooks.forceCloseConnection);
            recover(m_hooks.closeMainWindow);
        }
    } else if (has("Could not convert variant of type") && login.loginFormOpen) {
        // Only while the login form is open; otherwise this wording falls through to the later
        // cases.
        ShowInfo(QStringLiteral("Hatalı Kullanıcı Adı veya Parolası!."));
    } else if (message.left(17) == QLatin1String("Connection Failed")
               || message.left(17) == QLatin1String("Connect timed out")) {
        // Reached only when the message begins with one of these texts, since left(17) takes
        // exactly their length of 17 characters.
        ShowInfo(QStringLiteral("Aktif Bir İnternet Bağlantısı Bulunamadı..."));
    } else if (has("deadlock")) {
        ShowInfo(HataMesajBul(message));
    } else if (has("Your user name and password")) {
        ShowInfo(HataMesajBul(message));
    } else if (has("connection lost to database") || has("connection shutdown")
               || has("Error writing data to the connection") || has("Error reading data from the connection")) {
        ShowInfo(QStringLiteral("Veritabanı ile bağlantı kurulamadı!.."));
        recover(m_hooks.forceCloseConnection);
        recover(m_hooks.closeMainWindow);
    } else if (isFileOpenError(message, code, Qt::CaseSensitive)) {
        // The connection is closed before the explanation is shown, and network settings open
        // after it so the user can correct the path.
        recover(m_hooks.closeConnection);
        ShowInfo(HataMesajBul(message, code));
        recover(m_hooks.showNetworkSettings);
    } else if (has("USER_NAME_INDEX")) {
        // Comes before the UNIQUE KEY case, so a duplicate on this index gets its own text instead
        // of the key explanation.
        ShowInfo(nameLine()
                 + QStringLiteral("Bilgi Mesajı    : Bu kullanıcı adı daha önce kaydedilmiş. Lütfen değiştiriniz."));
    } else if (has("Cannot insert into dataset") || has("no permission for INSERT access")) {
        ShowInfo(nameLine() + QStringLiteral("Bilgi Mesajı    : Kayıt eklemek için yetkiniz yok."));
    } else if (has("Cannot update") || has("modify a read-only dataset") || has("no permission for UPDATE access")) {
        // 'Cannot update' is a plain substring, so any message containing it lands here unless an
        // earlier case matched.
        ShowInfo(nameLine() + QStringLiteral("Bilgi Mesajı    : Kayıt düzenleme için yetkiniz yok."));
    } else if (has("Cannot delete from dataset") || has("no permission for DELETE access")) {
        ShowInfo(nameLine() + QStringLiteral("Bilgi Mesajı    : Kayıt silmek için yetkiniz yok."));
    } else if (has("no permission for read/select") || has("no permission for SELECT access")) {
        // Outside the login form this case shows nothing, though the message was already logged.
        if (login.loginFormOpen)
            ShowInfo(ProgramIdentity::MakerName + QLatin1Char(' ') + ProgramIdentity::ProductName
                     + QStringLiteral(" programını kullanmak için yetkiniz yok!.."));
    } else if (has("attempted update on read-only database")) {
        ShowInfo(nameLine()
                 + QStringLiteral("Bilgi Mesajı    : Veritabanı salt okunur açıldı; değişiklik kaydedilemez."));
    } else if (has("UNIQUE KEY")) {
        // Case-sensitive and reached only when no earlier wording matched; the key's table and
        // field come from m_db.
        ShowInfo(UNIQUEMesajBul(message, m_db));
    } else {
        // Any unrecognised message is shown in full beneath a generic heading.
        ShowInfo(QStringLiteral("Programda bir hatayla karşılaşıldı!..\r\n") + message);
    }

    // Runs after every case, including the ones that show nothing.
    reenableWorkingWindow();
}

void ErrorHandler::handleCurrentException()
{
    // Rethrows the exception being handled so the catch clauses can sort it by type; called with
    // no active exception, throw; ends the program through std::terminate.
    try {
        throw;
    } catch (const SilentAbort&) {
    } catch (const Refusal& r) {
        // Shown only, never passed to handle, so it is not logged and no hook runs.
        ShowInfo(r.text()); // a refusal is no error: nothing to log
    } catch (const fb::Error& e) {
        // Database errors carry the server code, which lets handle recognise a file error by code
        // alone.
        handle(e.text(), e.gdsCode());
    } catch (const std::exception& e) {
        // what() is read as UTF-8; like the unknown case below, it goes through handle and is
        // therefore logged.
        handle(QString::fromUtf8(e.what()));
    } catch (...) {
        handle(QStringLiteral("Bilinmeyen hata"));
    }
}

// Passing nullptr uninstalls; current() then returns the fallback.
void ErrorHandler::install(ErrorHandler* handler) { g_installed = handler; }

ErrorHandler& ErrorHandler::current()
{
    // Fallback without hooks or database: errors are logged and shown, but no recovery step runs
    // and key look-ups return empty names.
    static ErrorHandler fallback;
    return g_installed ? *g_installed : fallback;
}
