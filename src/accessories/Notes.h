#pragma once
// Sticky notes with reminders: the component that loads, shows, hides and checks the notes, the
// note window pinned on the desktop and the note editor. A note's file is its whole state.
// Formerly TZyNot1F, TZyNot2F, TZyNot in ZyNot.
#include "accessories/NoteFile.h"

#include <QDateTime>
#include <QDialog>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QSoundEffect;
class QTimer;
class QToolButton;
class Notes;

// The tag that marks note windows among the owner's children.
constexpr int kNoteTag = 115;

class NoteWindow : public QWidget {
    Q_OBJECT
public:
    NoteWindow(Notes& notes, QWidget* owner);

    QString FileName;
    QLabel* dateLabel = nullptr;         // date
    QLabel* timeLabel = nullptr;         // time
    QLabel* noteTextLabel = nullptr;     // text
    QLabel* alarmIconLabel = nullptr;    // alarm on
    QLabel* editIconLabel = nullptr;     // edit ("Duzenle")
    QLabel* blinkIconLabel = nullptr;    // blinking
    QToolButton* deleteButton = nullptr; // "Notu sil"
    QTimer* blinkTimer = nullptr;        // blink

    // Labels, alarm icon and visibility from a note.
    void showNote(const NoteData& note);
    bool alarmOn() const;
    QDate noteDate() const { return m_date; }
    QTime noteTime() const { return m_time; }
    bool blinking() const;
    void startBlink();
    void stopBlink();
    void bringToFront();
    // A reminder of this note has been signalled while the note was hidden; cleared when it shows.
    bool signalledWhileHidden = false;

    // Clicking the alarm or the blinking icon.
    void alarmKapat();
    // Double-clicking the edit icon.
    void duzenle();
    // The delete button.
    void sil();

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool fileMissing();
    Notes& m_notes;
    QDate m_date;
    QTime m_time;
    QPoint m_dragOffset;
    bool m_dragging = false;
};

class NoteEditDialog : public QDialog {
    Q_OBJECT
public:
    // An empty file name: a new note.
    NoteEditDialog(const QString& notDizini, const QString& fileName, QWidget* parent = nullptr);

    QDateEdit* reminderDateEdit = nullptr;
    QComboBox* ComboSaat = nullptr;
    QComboBox* ComboDakika = nullptr;
    QCheckBox* CheckAlarm = nullptr;
    QCheckBox* CheckGoster = nullptr;
    QPlainTextEdit* noteTextEdit = nullptr;
    QPushButton* BtnVazgec = nullptr;
    QPushButton* BtnKaydet = nullptr;

    void fill(const NoteData& note);
    // "Kaydet": writes the file; stays open when something is wrong.
    void kaydet();
    QString fileName() const { return m_fileName; }
    bool editMode() const { return m_editMode; }

private:
    QString m_dir;
    QString m_fileName;
    bool m_editMode;
};

class Notes : public QObject {
    Q_OBJECT
public:
    explicit Notes(QObject* parent = nullptr);
    ~Notes() override;

    int KontrolAraligi = 30000;
    bool Active() const { return m_active; }
    void setActive(bool on);
    QString NotDizini;
    QPointer<QWidget> ParentForm;

    void NotlariYukle();
    void YeniNotEkle();
    void NotlariGoster();
    void NotlariGizle();
    void TumNotlariKaydet();
    void CheckReminders();
    static QString EncodeLineBreak(const QString& text) { return notefile::EncodeLineBreak(text); }
    static QString DecodeLineBreak(const QString& text) { return notefile::DecodeLineBreak(text); }

    // The note windows of ParentForm.
    QList<NoteWindow*> notes() const;
    // Whether someone is logged in; no note fires while this says no.
    void setSessionOpen(std::function<bool()> open) { m_sessionOpen = std::move(open); }
    // The clock the check reads (tests set their own).
    void setClock(std::function<QDateTime()> now) { m_now = std::move(now); }
    // The free part of the owner, in screen coordinates, where new notes open; without it the
    // owner's own area, else the screen's.
    void setWorkArea(std::function<QRect()> area) { m_workArea = std::move(area); }
    QRect workArea() const;
    // How many times the sound was started.
    int soundsPlayed() const { return m_soundsPlayed; }
    QTimer* timer() const { return m_timer; }

signals:
    // Hidden notes came due: they stay hidden until "Notları Göster"; count is how many were
    // signalled in this check.
    void hiddenNotesDue(int count);

private:
    QWidget* requireParent() const;
    NoteWindow* createWindow(const QString& fileName, const NoteData& note);
    void playSound();

    bool m_active = false;
    QTimer* m_timer = nullptr;
    QSoundEffect* m_sound = nullptr;
    int m_soundsPlayed = 0;
    std::function<bool()> m_sessionOpen;
    std::function<QDateTime()> m_now;
    std::function<QRect()> m_workArea;
    int m_newNotes = 0;
};
