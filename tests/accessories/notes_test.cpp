// Notes on real files: loading with the screen-edge correction, the reminder check with its
// blinking and sound, switching the alarm off, editing, deleting, showing, hiding, saving the
// positions, and files that are missing, damaged or unwritable.
#include "accessories/Notes.h"

#include "AccessoriesTestUtil.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSignalSpy>
#include <QSoundEffect>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

class NotesTest : public ::testing::Test {
protected:
    // Every test gets an empty Data folder under a temporary home and a shown owner as ParentForm.
    // It also gets a clock and a session that the test steers through now and loggedIn.
    void SetUp() override
    {
        dir = home.path() + "Data/";
        QDir().mkpath(dir);
        owner.show();
        // ParentForm must be set before loading or adding. Without it NotlariYukle and YeniNotEkle
        // throw, as the last test shows.
        notes.ParentForm = &owner;
        notes.NotDizini = dir;
        // The callbacks read the members at each call, so changing now or loggedIn between checks
        // takes effect at the very next one.
        notes.setClock([this] { return now; });
        notes.setSessionOpen([this] { return loggedIn; });
    }
    // EXPECT rather than ASSERT, so a failed write is reported but the path is still returned to
    // the caller.
    QString addFile(const char* name, NoteData n)
    {
        const QString path = dir + QString::fromLatin1(name);
        EXPECT_TRUE(notefile::write(path, n));
        return path;
    }
    // Finds a window by its file path, or returns nullptr when no loaded note uses that file.
    NoteWindow* noteOf(const QString& file)
    {
        for (NoteWindow* n : notes.notes())
            if (n->FileName == file)
                return n;
        return nullptr;
    }
    TempHome home;
    // The tests read the notes' messages from dialogs and queue its answers to the notes'
    // questions.
    FakeDialogService dialogs;
    QWidget owner;
    Notes notes;
    QString dir;
    // 14:30 on 7 March 2024. A note with its alarm on is due once its date and its time of day
    // have both been reached.
    QDateTime now = QDateTime(QDate(2024, 3, 7), QTime(14, 30));
    bool loggedIn = true;
};

// Top and Left keep NoteData's defaults unless the caller sets them before writing.
NoteData note(QDate date, const char* hour, const char* minute, bool alarm, bool shown = true, const char* text = "")
{
    NoteData n;
    n.Date = date;
    n.Hour = QString::fromLatin1(hour);
    n.Minute = QString::fromLatin1(minute);
    n.Alarm = alarm;
    n.Shown = shown;
    n.Text = QString::fromUtf8(text);
    return n;
}

} // namespace

TEST_F(NotesTest, LoadShowsEachNoteWhereItWasLeft)
{
    const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
    NoteData a = note(QDate(2024, 3, 7), "09", "15", true, true, "Çarşı\r\nekmek al");
    a.Top = 40;
    a.Left = 60;
    NoteData edge = note(QDate(2024, 3, 7), "10", "00", false);
    // The edge note starts 10 px from the bottom right of the primary screen. On loading it must
    // be pulled back to 5 px inside by its own size.
    edge.Top = screen.height() - 10;
    edge.Left = screen.width() - 10;
    NoteData negative = note(QDate(2024, 3, 7), "10", "00", false);
    negative.Top = -20;
    negative.Left = -30;
    const QString fa = addFile("a.INI", a);
    const QString fe = addFile("b.INI", edge);
    const QString fn = addFile("c.INI", negative);
    // Shown false in the file: the window is created but stays hidden.
    const QString fh = addFile("d.INI", note(QDate(2024, 3, 7), "10", "00", false, false));
    QFile junk(dir + "e.INI");
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    // The explicit length keeps the NUL byte. Neither this damaged file nor notlar.txt yields a
    // window, hence four.
    junk.write(QByteArray("\x00\xFF\xFE\x01 not a note", 15));
    junk.close();
    QFile other(dir + "notlar.txt");
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.write("D_NOT=x\n");
    other.close();

    notes.NotlariYukle();
    ASSERT_EQ(notes.notes().size(), 4);
    NoteWindow* na = noteOf(fa);
    ASSERT_TRUE(na);
    EXPECT_EQ(na->pos(), QPoint(60, 40));
    EXPECT_EQ(na->dateLabel->text(), QLocale().toString(QDate(2024, 3, 7), QLocale::ShortFormat));
    EXPECT_EQ(na->timeLabel->text(), u("09:15"));
    EXPECT_EQ(na->noteTextLabel->text(), u("Çarşı\r\nekmek al"));
    EXPECT_FALSE(na->alarmIconLabel->isHidden());
    EXPECT_TRUE(na->isVisible());
    // Each note window carries kNoteTag in its Tag property.
    EXPECT_EQ(na->property("Tag").toInt(), kNoteTag);
    EXPECT_TRUE(na->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(na->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_FALSE(na->mask().isEmpty());
    NoteWindow* ne = noteOf(fe);
    EXPECT_EQ(ne->pos(), QPoint(screen.width() - ne->width() - 5, screen.height() - ne->height() - 5));
    EXPECT_TRUE(ne->alarmIconLabel->isHidden());
    // Negative coordinates are kept as they were saved, not corrected.
    EXPECT_EQ(noteOf(fn)->pos(), QPoint(-30, -20));
    EXPECT_FALSE(noteOf(fh)->isVisible());

    // Loading again replaces the windows instead of adding to them.
    notes.NotlariYukle();
    EXPECT_EQ(notes.notes().size(), 4);
}

TEST_F(NotesTest, ReminderCheck)
{
    // due is exactly at now but hidden; passed is six days old and shown; off has no alarm;
    // tomorrow and later are still ahead of 14:30 on 7 March.
    const QString due = addFile("1.INI", note(QDate(2024, 3, 7), "14", "30", true, false));
    const QString passed = addFile("2.INI", note(QDate(2024, 3, 1), "09", "00", true));
    const QString off = addFile("3.INI", note(QDate(2024, 3, 7), "08", "00", false));
    const QString tomorrow = addFile("4.INI", note(QDate(2024, 3, 8), "00", "00", true));
    const QString later = addFile("5.INI", note(QDate(2024, 3, 7), "14", "35", true));
    notes.NotlariYukle();
    notes.setActive(true);

    loggedIn = false; // "Oturum Kapalı": nobody to remind
    // With the session closed the check plays nothing and does not bring up the hidden due note.
    notes.CheckReminders();
    EXPECT_EQ(notes.soundsPlayed(), 0);
    EXPECT_FALSE(noteOf(due)->isVisible());

    loggedIn = true;
    // The spy records each hiddenNotesDue emission. Its first argument is how many hidden notes
    // are due.
    QSignalSpy hiddenDue(&notes, &Notes::hiddenNotesDue);
    notes.CheckReminders();
    EXPECT_EQ(notes.soundsPlayed(), 1); // once per check, however many notes fire
    EXPECT_TRUE(noteOf(passed)->isVisible());
    EXPECT_TRUE(noteOf(passed)->blinking());
    // A note the user hid stays hidden; its reminder is signalled, once.
    EXPECT_FALSE(noteOf(due)->isVisible());
    // The check leaves the hidden note's Shown value in its file untouched.
    EXPECT_FALSE(notefile::read(due)->Shown);
    ASSERT_EQ(hiddenDue.count(), 1);
    EXPECT_EQ(hiddenDue[0][0].toInt(), 1);
    for (const QString& f : {off, tomorrow, later})
        EXPECT_FALSE(noteOf(f)->blinking()) << f.toStdString();
    // Shown again by the user, it blinks from the next check on.
    notes.NotlariGoster();
    // NotlariGoster also writes Shown true to the file.
    EXPECT_TRUE(notefile::read(due)->Shown);
    notes.CheckReminders();
    EXPECT_EQ(notes.soundsPlayed(), 2);
    EXPECT_TRUE(noteOf(due)->blinking());
    // No new signal, since the note is no longer hidden.
    EXPECT_EQ(hiddenDue.count(), 1);
    // The blink timer toggles the blinking icon.
    const bool before = noteOf(due)->blinkIconLabel->isVisible();
    // The icon's visibility is sampled first, then polled until it differs, which shows the blink
    // timer is running.
    EXPECT_TRUE(testenv::waitUntil([&] { return noteOf(due)->blinkIconLabel->isVisible() != before; }));

    // A fired note fires again until its alarm is switched off.
    notes.CheckReminders();
    EXPECT_EQ(notes.soundsPlayed(), 3);
    // Clicking the alarm icon stops the blink, hides both icons and writes Alarm false to the
    // file.
    QTest::mouseClick(noteOf(due)->alarmIconLabel, Qt::LeftButton);
    EXPECT_FALSE(noteOf(due)->blinking());
    EXPECT_TRUE(noteOf(due)->alarmIconLabel->isHidden());
    EXPECT_TRUE(noteOf(due)->blinkIconLabel->isHidden());
    EXPECT_FALSE(notefile::read(due)->Alarm);
    // With passed switched off too, no alarmed note is left, so the sound count stays at 3.
    noteOf(passed)->alarmKapat();
    notes.CheckReminders();
    EXPECT_EQ(notes.soundsPlayed(), 3);

    // Inactive: no check at all; the timer runs at KontrolAraligi.
    EXPECT_TRUE(notes.timer()->isActive());
    EXPECT_EQ(notes.timer()->interval(), 30000);
    notes.setActive(false);
    // A day later, tomorrow and later would both be due. The count holds only because an inactive
    // Notes skips the check.
    now = now.addDays(1);
    notes.CheckReminders();
    EXPECT_EQ(notes.soundsPlayed(), 3);
}

TEST_F(NotesTest, HidingHoldsAtEveryCheckUntilTheNotesAreShownAgain)
{
    // a is today at 09:00 and b yesterday at 10:00, both due at 14:30 and both shown.
    const QString a = addFile("1.INI", note(QDate(2024, 3, 7), "09", "00", true));
    const QString b = addFile("2.INI", note(QDate(2024, 3, 6), "10", "00", true));
    notes.NotlariYukle();
    notes.setActive(true);
    QSignalSpy hiddenDue(&notes, &Notes::hiddenNotesDue);
    notes.CheckReminders();
    ASSERT_TRUE(noteOf(a)->blinking());
    // Both notes are visible, so nothing is signalled.
    EXPECT_EQ(hiddenDue.count(), 0);

    // "Notları Gizle" while both ring: they go and stay gone, however many checks follow.
    notes.NotlariGizle();
    for (int check = 0; check < 3; ++check) {
        // Each pass moves the clock 30 s on, so the notes stay due at every check.
        now = now.addSecs(30);
        notes.CheckReminders();
        for (const QString& f : {a, b}) {
            EXPECT_FALSE(noteOf(f)->isVisible()) << check;
            EXPECT_FALSE(noteOf(f)->blinking()) << check;
            EXPECT_FALSE(notefile::read(f)->Shown) << check;
        }
    }
    // Signalled once for both, with one sound, not at every check.
    ASSERT_EQ(hiddenDue.count(), 1);
    EXPECT_EQ(hiddenDue[0][0].toInt(), 2);
    // Two sounds in all: one from the first check, and one with the single signal after hiding.
    // The later checks play none.
    EXPECT_EQ(notes.soundsPlayed(), 2);

    // Shown again: they ring; hidden again, they are signalled again.
    notes.NotlariGoster();
    notes.CheckReminders();
    EXPECT_TRUE(noteOf(a)->blinking());
    EXPECT_TRUE(noteOf(b)->blinking());
    notes.NotlariGizle();
    notes.CheckReminders();
    // Hiding again after showing raises a fresh signal.
    EXPECT_EQ(hiddenDue.count(), 2);
    EXPECT_FALSE(noteOf(a)->isVisible());
}

TEST_F(NotesTest, ANoteIsDraggedByItsSurfaceAndItsText)
{
    const QString a = addFile("1.INI", note(QDate(2024, 3, 7), "09", "00", false, true, "taşı beni"));
    notes.NotlariYukle();
    NoteWindow* n = noteOf(a);
    ASSERT_TRUE(n);
    n->move(100, 100);
    // The window must be exposed before the mouse events reach it.
    ASSERT_TRUE(testenv::waitExposed(n));
    // From an empty spot of the sheet, then from the text, which is most of it.
    for (QWidget* grip : {static_cast<QWidget*>(n), static_cast<QWidget*>(n->noteTextLabel)}) {
        SCOPED_TRACE(grip->objectName().toStdString());
        const QPoint start = n->pos();
        // (100, 40) is on the sheet itself, and (10, 10) is inside the text label.
        const QPoint at = grip == n ? QPoint(100, 40) : QPoint(10, 10);
        QTest::mousePress(grip, Qt::LeftButton, {}, at);
        QTest::mouseMove(grip, at + QPoint(30, 40));
        QTest::mouseRelease(grip, Qt::LeftButton, {}, at + QPoint(30, 40));
        // The window moves by exactly the drag offset, (30, 40), whichever widget held the press.
        EXPECT_EQ(n->pos(), start + QPoint(30, 40));
    }
    // Without a button held the note stays.
    const QPoint still = n->pos();
    // A move with no button held must not drag the note.
    QTest::mouseMove(n, QPoint(5, 5));
    EXPECT_EQ(n->pos(), still);
}

TEST_F(NotesTest, SoundWithoutADeviceIsNoError)
{
    addFile("1.INI", note(QDate(2024, 3, 7), "08", "00", true));
    notes.NotlariYukle();
    notes.setActive(true);
    notes.CheckReminders();
    // The sound has loaded, or failed to for want of a device.
    auto* sound = notes.findChild<QSoundEffect*>();
    ASSERT_NE(sound, nullptr);
    ASSERT_TRUE(testenv::waitUntil(
        [sound] { return sound->status() == QSoundEffect::Ready || sound->status() == QSoundEffect::Error; }));
    EXPECT_EQ(notes.soundsPlayed(), 1);
    EXPECT_TRUE(QFile::exists(u(":/accessories/NOTWAV.wav")));
    // Whether the sound loaded or failed, no message reaches the dialog service.
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(NotesTest, ShowHideAndPositions)
{
    const QString a = addFile("1.INI", note(QDate(2024, 3, 7), "08", "00", false));
    const QString b = addFile("2.INI", note(QDate(2024, 3, 7), "08", "00", false, false));
    notes.NotlariYukle();
    // Hiding writes Shown false to a's file.
    notes.NotlariGizle();
    EXPECT_FALSE(noteOf(a)->isVisible());
    EXPECT_FALSE(notefile::read(a)->Shown);
    // Showing brings up b as well, although its file said hidden, and writes Shown true.
    notes.NotlariGoster();
    EXPECT_TRUE(noteOf(a)->isVisible());
    EXPECT_TRUE(noteOf(b)->isVisible());
    EXPECT_TRUE(notefile::read(b)->Shown);

    noteOf(a)->move(123, 45);
    QFile::remove(b); // deleted behind the program's back: skipped
    // Positions are written only for notes whose files still exist. b is not recreated, and no
    // message is shown.
    notes.TumNotlariKaydet();
    EXPECT_EQ(notefile::read(a)->Left, 123);
    EXPECT_EQ(notefile::read(a)->Top, 45);
    EXPECT_FALSE(QFile::exists(b));
    EXPECT_TRUE(dialogs.messages.empty());

    // A missing file is told where the user acts on the note.
    noteOf(b)->alarmKapat();
    EXPECT_EQ(dialogs.lastText(), u("Not Dosyası bulunamadı. Silinmiş olabilir!.."));
    EXPECT_EQ(dialogs.messages.back().caption, u("Dikkat"));
    EXPECT_EQ(dialogs.messages.back().icon, MsgIcon::Warning);
    // Cleared, so the next message can only come from duzenle.
    dialogs.messages.clear();
    noteOf(b)->duzenle();
    EXPECT_EQ(dialogs.lastText(), u("Not Dosyası bulunamadı. Silinmiş olabilir!.."));
}

TEST_F(NotesTest, DeleteAsksFirst)
{
    const QString a = addFile("1.INI", note(QDate(2024, 3, 7), "08", "00", false));
    notes.NotlariYukle();
    // Answers are consumed in order: No keeps both the file and the window, then Yes removes both.
    dialogs.answers.push_back(MbNo);
    noteOf(a)->deleteButton->click();
    EXPECT_EQ(dialogs.lastText(), u("Not Silinsin mi?"));
    EXPECT_EQ(dialogs.messages.back().caption, u("Soru"));
    // The question offers No as its default button.
    EXPECT_EQ(dialogs.messages.back().defaultButton, MbNo);
    EXPECT_TRUE(QFile::exists(a));
    ASSERT_EQ(notes.notes().size(), 1);
    dialogs.answers.push_back(MbYes);
    noteOf(a)->deleteButton->click();
    EXPECT_FALSE(QFile::exists(a));
    EXPECT_TRUE(notes.notes().isEmpty());
}

TEST_F(NotesTest, NewNoteThroughTheEditor)
{
    // The free work area of the owner: new notes open inside it, never over the menu bar.
    const QRect area(300, 200, 600, 400);
    // The work area replaces the screen's. The first new note lands 16 px in, at (316, 216).
    notes.setWorkArea([area] { return area; });
    onNextModal<NoteEditDialog>([this](NoteEditDialog* e) {
        EXPECT_FALSE(e->CheckGoster->isVisible()); // a new note is always shown
        EXPECT_EQ(e->ComboSaat->currentText(), u("08"));
        EXPECT_EQ(e->ComboSaat->itemText(0), u("08"));
        // The hour list starts at 08 and wraps around, so entry 23 is 07.
        EXPECT_EQ(e->ComboSaat->itemText(23), u("07"));
        EXPECT_EQ(e->ComboDakika->count(), 12);
        EXPECT_EQ(e->reminderDateEdit->date(), QDate::currentDate());
        // An empty hour is refused and the editor stays.
        e->ComboSaat->setCurrentText(QString());
        e->BtnKaydet->click();
        EXPECT_EQ(dialogs.lastText(), u("Geçersiz tarih girdiniz."));
        EXPECT_EQ(dialogs.messages.back().caption, u("Bilgi"));
        EXPECT_TRUE(e->isVisible());
        e->ComboSaat->setCurrentText(u("21"));
        e->ComboDakika->setCurrentText(u("45"));
        e->reminderDateEdit->setDate(QDate(2024, 5, 1));
        e->CheckAlarm->setChecked(true);
        e->noteTextEdit->setPlainText(u("Toplantı\nsaat 22"));
        // F2 saves the note and closes the editor, just as BtnKaydet does.
        QTest::keyClick(e, Qt::Key_F2);
    });
    notes.YeniNotEkle();
    ASSERT_EQ(notes.notes().size(), 1);
    NoteWindow* n = notes.notes().first();
    EXPECT_TRUE(n->isVisible());
    EXPECT_EQ(n->timeLabel->text(), u("21:45"));
    // The editor's LF becomes CRLF in the note window, and ^M in the file.
    EXPECT_EQ(n->noteTextLabel->text(), u("Toplantı\r\nsaat 22"));
    EXPECT_FALSE(n->alarmIconLabel->isHidden());
    EXPECT_TRUE(QFileInfo(n->FileName).fileName().contains(QRegularExpression(u("^\\d{8}_\\d{8,9}_\\d{1,4}\\.INI$"))));
    const auto saved = notefile::read(n->FileName);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->Date, QDate(2024, 5, 1));
    EXPECT_EQ(n->pos(), QPoint(316, 216));
    EXPECT_TRUE(area.contains(n->geometry()));
    // The place is in the file at once, not only when the program closes.
    EXPECT_EQ(saved->Top, 216);
    EXPECT_EQ(saved->Left, 316);
    QFile f(n->FileName);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(text.contains(u("D_NOT=Toplantı^Msaat 22"))) << text.toStdString();
    EXPECT_TRUE(text.contains(u("D_GOSTER=-1"))) << text.toStdString();

    // The next new note a step further in, still inside the area.
    onNextModal<NoteEditDialog>([](NoteEditDialog* e) { e->BtnKaydet->click(); });
    notes.YeniNotEkle();
    ASSERT_EQ(notes.notes().size(), 2);
    // No order of notes() is assumed; the window that is not n is the new one.
    NoteWindow* second = notes.notes().last() == n ? notes.notes().first() : notes.notes().last();
    // One 24 px step further in than the first: (340, 240).
    EXPECT_EQ(second->pos(), QPoint(340, 240));
    EXPECT_TRUE(area.contains(second->geometry()));
}

TEST_F(NotesTest, EditingKeepsThePlaceAndStopsTheBlink)
{
    NoteData n = note(QDate(2024, 3, 7), "09", "00", true, true, "eski");
    n.Top = 70;
    n.Left = 80;
    const QString file = addFile("1.INI", n);
    notes.NotlariYukle();
    notes.setActive(true);
    notes.CheckReminders();
    NoteWindow* w = noteOf(file);
    ASSERT_TRUE(w->blinking());
    onNextModal<NoteEditDialog>([](NoteEditDialog* e) {
        EXPECT_TRUE(e->CheckGoster->isVisible());
        EXPECT_EQ(e->ComboSaat->currentText(), u("09"));
        EXPECT_EQ(e->noteTextEdit->toPlainText(), u("eski"));
        e->CheckAlarm->setChecked(false);
        e->noteTextEdit->setPlainText(u("yeni"));
        e->BtnKaydet->click();
    });
    // Double-clicking the edit icon opens the editor on this note.
    QTest::mouseDClick(w->editIconLabel, Qt::LeftButton);
    EXPECT_EQ(w->noteTextLabel->text(), u("yeni"));
    // Saving with the alarm off stops the blink and hides the alarm icon.
    EXPECT_FALSE(w->blinking());
    EXPECT_TRUE(w->alarmIconLabel->isHidden());
    const auto saved = notefile::read(file);
    // Saving from the editor keeps the saved place, Top 70 and Left 80.
    EXPECT_EQ(saved->Top, 70);
    EXPECT_EQ(saved->Left, 80);
    EXPECT_FALSE(saved->Alarm);
}

TEST_F(NotesTest, UnwritableFolderAndNoParent)
{
    QFile blocker(home.path() + "dosya");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // A folder path below a regular file cannot be created.
    notes.NotDizini = home.path() + "dosya/Notlar/"; // below a file: never writable
    onNextModal<NoteEditDialog>([this](NoteEditDialog* e) {
        e->noteTextEdit->setPlainText(u("kaybolmasın"));
        e->BtnKaydet->click();
        // After the failed save the editor stays open and keeps the text. BtnVazgec then closes
        // it, and no note is added.
        EXPECT_TRUE(e->isVisible()); // told, and the text is still there
        EXPECT_EQ(e->noteTextEdit->toPlainText(), u("kaybolmasın"));
        EXPECT_TRUE(dialogs.lastText().contains(u("yazılamadı"))) << dialogs.lastText().toStdString();
        e->BtnVazgec->click();
    });
    notes.YeniNotEkle();
    EXPECT_TRUE(notes.notes().isEmpty());

    // orphan has no ParentForm.
    Notes orphan;
    EXPECT_THROW(orphan.NotlariYukle(), std::runtime_error);
    bool thrown = false;
    try {
        orphan.YeniNotEkle();
    } catch (const std::runtime_error& e) {
        thrown = true;
        // The exception's message is checked as UTF-8 text.
        EXPECT_EQ(QString::fromUtf8(e.what()), u("ParentForm belirtilmemiş..."));
    }
    EXPECT_TRUE(thrown);
    orphan.setActive(true);
    // Even while active, a Notes without a ParentForm returns quietly from the check.
    orphan.CheckReminders(); // no owner: nothing to check, no error
}
