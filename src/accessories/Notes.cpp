/*
 * Manages the note windows, which are direct children of ParentForm marked by the Tag property
 * kNoteTag. NotlariYukle rebuilds them from every .INI file in NotDizini, YeniNotEkle adds one
 * through the editor, NotlariGoster and NotlariGizle change their visibility and write it back,
 * and TumNotlariKaydet stores their positions. A timer started by setActive calls CheckReminders.
 * Each check raises and blinks the visible due notes, plays the sound at most once and reports
 * each hidden due note once through hiddenNotesDue. Calls that need the owner throw when
 * ParentForm is unset, while CheckReminders just returns.
 */
#include "accessories/Notes.h"

#include <QDir>
#include <QDirIterator>
#include <QGuiApplication>
#include <QScreen>
#include <QSoundEffect>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <stdexcept>

// Registers the accessories resource, which holds the note sound that playSound loads.
static void initAccessoriesResources() { Q_INIT_RESOURCE(accessories); }

Notes::Notes(QObject* parent) : QObject(parent)
{
    initAccessoriesResources();
    m_timer = new QTimer(this);
    connect(m_timer, &QTimer::timeout, this, &Notes::CheckReminders);
}

Notes::~Notes() = default;

void Notes::setActive(bool on)
{
    m_active = on;
    // The interval is at least 1 ms, so a zero or negative KontrolAraligi does not give a timer
    // that fires without pause. A new KontrolAraligi takes effect at the next setActive(true).
    if (on)
        m_timer->start(std::max(KontrolAraligi, 1));
    else
        m_timer->stop();
}

QWidget* Notes::requireParent() const
{
    if (!ParentForm)
        throw std::runtime_error("ParentForm belirtilmemiş...");
    return ParentForm;
}

QList<NoteWindow*> Notes::notes() const
{
    QList<NoteWindow*> out;
    if (!ParentForm)
        return out;
    // Only direct children tagged kNoteTag count, so a deleted note, whose Tag is 0, drops out at
    // once. Without ParentForm the list is empty.
    for (NoteWindow* n : ParentForm->findChildren<NoteWindow*>(Qt::FindDirectChildrenOnly))
        if (n->property("Tag").toInt() == kNoteTag)
            out << n;
    return out;
}

NoteWindow* Notes::createWindow(const QString& fileName, const NoteData& note)
{
    auto* w = new NoteWindow(*this, requireParent());
    w->FileName = fileName;
    w->setProperty("Tag", kNoteTag);
    w->showNote(note);
    return w;
}

void Notes::NotlariYukle()
{
    QWidget* owner = requireParent();
    // The old windows are deleted at once rather than later, so none of them can appear next to
    // the rebuilt ones.
    for (NoteWindow* n : notes())
        delete n;
    QStringList files;
    QDirIterator it(NotDizini, {QStringLiteral("*.INI")}, QDir::Files);
    while (it.hasNext())
        files << it.next();
    // The paths are sorted, and generated names begin with their creation time, so generated notes
    // are created oldest first.
    files.sort();
    const QScreen* screen = owner->screen() ? owner->screen() : QGuiApplication::primaryScreen();
    const QSize screenSize = screen ? screen->geometry().size() : QSize(1024, 768);
    for (const QString& file : std::as_const(files)) {
        const auto note = notefile::read(file);
        if (!note) {
            qWarning("Not dosyası okunamadı: %s", qPrintable(QDir::toNativeSeparators(file)));
            continue;
        }
        NoteWindow* w = createWindow(file, *note);
        // The stored position is pulled back inside the screen size. The corrected place is not
        // written back to the file here.
        w->move(notefile::keptOnScreen(QPoint(note->Left, note->Top), w->size(), screenSize));
    }
}

void Notes::YeniNotEkle()
{
    QWidget* owner = requireParent();
    NoteEditDialog editor(NotDizini, QString(), owner);
    if (editor.exec() != QDialog::Accepted)
        return;
    // Reading back the file the editor wrote gives the note exactly as stored; a failed read adds
    // no window.
    const auto note = notefile::read(editor.fileName());
    if (!note)
        return;
    NoteWindow* w = createWindow(editor.fileName(), *note);
    // Inside the free work area, never over the menu bar or the navigation tree; the place is
    // kept at once, so it holds even if the program does not close normally.
    w->move(notefile::newNotePlace(workArea(), w->size(), m_newNotes++));
    // setPosition takes top first and then left, so y comes before x.
    notefile::setPosition(w->FileName, w->y(), w->x());
    w->show();
}

QRect Notes::workArea() const
{
    // The area is chosen in this order: the set work area when it returns a valid rectangle, then
    // the visible owner's rectangle in screen coordinates, then the screen's available area, and
    // last 1024x768 at the origin.
    if (m_workArea) {
        const QRect r = m_workArea();
        if (r.isValid())
            return r;
    }
    if (ParentForm && ParentForm->isVisible())
        return QRect(ParentForm->mapToGlobal(QPoint(0, 0)), ParentForm->size());
    const QScreen* screen =
        ParentForm && ParentForm->screen() ? ParentForm->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

void Notes::NotlariGoster()
{
    requireParent();
    for (NoteWindow* n : notes()) {
        if (!n->isVisible()) {
            n->show();
            // The value is written as "True", which readFlag reads as on.
            notefile::setValue(n->FileName, QStringLiteral("D_GOSTER"), QStringLiteral("True"));
        }
        n->bringToFront();
    }
}

void Notes::NotlariGizle()
{
    requireParent();
    for (NoteWindow* n : notes()) {
        if (!n->isVisible())
            continue;
        // Blinking stops before the note is hidden, so a note shown again does not keep blinking
        // until the next check.
        n->stopBlink();
        n->hide();
        notefile::setValue(n->FileName, QStringLiteral("D_GOSTER"), QStringLiteral("False"));
    }
}

void Notes::TumNotlariKaydet()
{
    for (NoteWindow* n : notes()) {
        const QFileInfo file(n->FileName);
        // Closing goes on whatever happens here; an unwritable note keeps its old place.
        if (file.isFile() && file.isWritable())
            notefile::setPosition(n->FileName, n->y(), n->x());
    }
}

void Notes::CheckReminders()
{
    if (!ParentForm || !m_active)
        return;
    try {
        const QDateTime now = m_now ? m_now() : QDateTime::currentDateTime();
        // While this says no, nothing is signalled and nothing is marked, so notes that came due
        // in the meantime all signal at the first check once it says yes.
        if (m_sessionOpen && !m_sessionOpen())
            return;
        bool played = false;
        int hiddenDue = 0;
        for (NoteWindow* n : notes()) {
            // Due-ness is worked out again at every check from the alarm icon and the stored date
            // and time. A visible due note is therefore raised and blinks at every check until its
            // alarm is turned off.
            if (!notefile::isDue(n->alarmOn(), n->noteDate(), n->noteTime(), now))
                continue;
            if (!n->isVisible()) {
                // Hidden by the user: it stays hidden until the notes are shown again. Its
                // reminder is signalled once, not at every check.
                if (n->signalledWhileHidden)
                    continue;
                n->signalledWhileHidden = true;
                ++hiddenDue;
            } else {
                n->bringToFront();
                n->startBlink();
            }
            // One sound is played per check, however many notes are due.
            if (!played) {
                played = true;
                playSound();
            }
        }
        if (hiddenDue > 0)
            emit hiddenNotesDue(hiddenDue);
    } catch (...) {
        // A reminder that cannot be shown now is tried again at the next check.
    }
}

void Notes::playSound()
{
    // The count goes up even when no sound device plays anything.
    ++m_soundsPlayed;
    if (!m_sound) {
        // The effect is created on first use and reused for every later check.
        m_sound = new QSoundEffect(this);
        m_sound->setSource(QUrl(QStringLiteral("qrc:/accessories/NOTWAV.wav")));
    }
    // Without a sound device the effect stays silent; the note still blinks.
    m_sound->play();
}
