/*
 * Keeps note windows as direct children of ParentForm tagged with kNoteTag. It loads them from the
 * INI files of NotDizini, adds, shows and hides them, saves their places, and raises due
 * reminders. setActive starts a timer that calls CheckReminders every KontrolAraligi milliseconds.
 * Loading, adding, showing and hiding throw when ParentForm is unset.
 */
#include "accessories/ZyNot.h"

#include <QDir>
#include <QDirIterator>
#include <QGuiApplication>
#include <QScreen>
#include <QSoundEffect>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <stdexcept>

// Registers the accessories resource file at construction so that the qrc sound path in playSound
// resolves.
static void initAccessoriesResources() { Q_INIT_RESOURCE(accessories); }

TZyNot::TZyNot(QObject* parent) : QObject(parent)
{
    initAccessoriesResources();
    m_timer = new QTimer(this);
    connect(m_timer, &QTimer::timeout, this, &TZyNot::CheckReminders);
}

TZyNot::~TZyNot() = default;

void TZyNot::setActive(bool on)
{
    m_active = on;
    if (on)
        m_timer->start(std::max(KontrolAraligi, 1));
    else
        m_timer->stop();
}

QWidget* TZyNot::requireParent() const
{
    if (!ParentForm)
        throw std::runtime_error("ParentForm belirtilmemiş...");
    return ParentForm;
}

QList<TZyNot1F*> TZyNot::notes() const
{
    QList<TZyNot1F*> out;
    if (!ParentForm)
        return out;
    // Only direct children with the note tag count, so other TZyNot1F windows under the form are
    // left alone.
    for (TZyNot1F* n : ParentForm->findChildren<TZyNot1F*>(Qt::FindDirectChildrenOnly))
        if (n->property("Tag").toInt() == kNoteTag)
            out << n;
    return out;
}

TZyNot1F* TZyNot::createWindow(const QString& fileName, const NoteData& note)
{
    auto* w = new TZyNot1F(*this, requireParent());
    w->FileName = fileName;
    w->setProperty("Tag", kNoteTag);
    w->showNote(note);
    return w;
}

void TZyNot::NotlariYukle()
{
    QWidget* owner = requireParent();
    // Reloading starts from scratch: the windows already open are destroyed before the files are
    // read again.
    for (TZyNot1F* n : notes())
        delete n;
    QStringList files;
    QDirIterator it(NotDizini, {QStringLiteral("*.INI")}, QDir::Files);
    while (it.hasNext())
        files << it.next();
    // Sorted by path so that the notes load in the same order each time.
    files.sort();
    const QScreen* screen = owner->screen() ? owner->screen() : QGuiApplication::primaryScreen();
    // Without any screen, a 1024×768 area is assumed when keeping notes in view.
    const QSize screenSize = screen ? screen->geometry().size() : QSize(1024, 768);
    for (const QString& file : std::as_const(files)) {
        const auto note = notefile::read(file);
        if (!note) {
            qWarning("Not dosyası okunamadı: %s", qPrintable(QDir::toNativeSeparators(file)));
            // An unreadable file is logged and skipped; the other notes still load.
            continue;
        }
        TZyNot1F* w = createWindow(file, *note);
        w->move(notefile::keptOnScreen(QPoint(note->Left, note->Top), w->size(), screenSize));
    }
}

void TZyNot::YeniNotEkle()
{
    QWidget* owner = requireParent();
    TZyNot2F editor(NotDizini, QString(), owner);
    if (editor.exec() != QDialog::Accepted)
        return;
    const auto note = notefile::read(editor.fileName());
    if (!note)
        return;
    TZyNot1F* w = createWindow(editor.fileName(), *note);
    const QScreen* screen = owner->screen() ? owner->screen() : QGuiApplication::primaryScreen();
    // A new note opens at the top-left corner of the owner's screen, or at 0,0 when no screen is
    // known.
    w->move(screen ? screen->geometry().topLeft() : QPoint(0, 0));
    w->show();
}

void TZyNot::NotlariGoster()
{
    requireParent();
    for (TZyNot1F* n : notes()) {
        if (!n->isVisible()) {
            n->show();
            // The shown state is written to the note's own file as D_GOSTER.
            notefile::setValue(n->FileName, QStringLiteral("D_GOSTER"), QStringLiteral("True"));
        }
        n->bringToFront();
    }
}

void TZyNot::NotlariGizle()
{
    requireParent();
    for (TZyNot1F* n : notes()) {
        if (!n->isVisible())
            continue;
        n->hide();
        notefile::setValue(n->FileName, QStringLiteral("D_GOSTER"), QStringLiteral("False"));
    }
}

void TZyNot::TumNotlariKaydet()
{
    for (TZyNot1F* n : notes()) {
        const QFileInfo file(n->FileName);
        // Closing goes on whatever happens here; an unwritable note keeps its old place.
        if (file.isFile() && file.isWritable())
            notefile::setPosition(n->FileName, n->y(), n->x());
    }
}

void TZyNot::CheckReminders()
{
    // A stopped component, or one without a form, returns before any note is looked at.
    if (!ParentForm || !m_active)
        return;
    try {
        // When set, m_now replaces the clock and m_sessionOpen decides whether reminders may show
        // at all; an unset m_sessionOpen lets them show.
        const QDateTime now = m_now ? m_now() : QDateTime::currentDateTime();
        if (m_sessionOpen && !m_sessionOpen())
            return;
        bool played = false;
        for (TZyNot1F* n : notes()) {
            if (!notefile::isDue(n->alarmOn(), n->noteDate(), n->noteTime(), now))
                continue;
            if (!n->isVisible()) {
                n->show();
                notefile::setValue(n->FileName, QStringLiteral("D_GOSTER"), QStringLiteral("True"));
            }
            n->bringToFront();
            n->startBlink();
            // When several notes are due in one check, all of them blink but the sound plays once.
            if (!played) {
                played = true;
                playSound();
            }
        }
    } catch (...) {
        // A reminder that cannot be shown now is tried again at the next check.
    }
}

void TZyNot::playSound()
{
    ++m_soundsPlayed;
    // The effect is made on first use and kept, so later reminders reuse the loaded sound.
    if (!m_sound) {
        m_sound = new QSoundEffect(this);
        m_sound->setSource(QUrl(QStringLiteral("qrc:/accessories/NOTWAV.wav")));
    }
    // Without a sound device the effect stays silent; the note still blinks.
    m_sound->play();
}
