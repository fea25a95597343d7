// The note window pinned on the desktop and the note editor.
#include "accessories/Notes.h"

#include "controls/FormHeader.h"
#include "core/Messages.h"

#include <QBitmap>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>

namespace {

const QSize kNoteSize(190, 170);

// The note picture: a yellow sheet with a folded corner on white, which the shape leaves out.
QPixmap notePicture()
{
    // Antialiasing is off, so no edge pixel is blended toward white. createMaskFromColor drops
    // only exact white pixels, which keeps the sheet's outline inside the window shape.
    QPixmap pic(kNoteSize);
    pic.fill(Qt::white);
    QPainter p(&pic);
    p.setRenderHint(QPainter::Antialiasing, false);
    QPainterPath sheet;
    // w and h are the last pixel coordinates, so the outline stays inside the pixmap. fold is the
    // side of the cut corner, 22 pixels, the same as the layout's bottom margin.
    const int w = kNoteSize.width() - 1, h = kNoteSize.height() - 1, fold = 22;
    sheet.moveTo(0, 0);
    sheet.lineTo(w, 0);
    sheet.lineTo(w, h - fold);
    sheet.lineTo(w - fold, h);
    sheet.lineTo(0, h);
    sheet.closeSubpath();
    QLinearGradient g(0, 0, 0, h);
    g.setColorAt(0, QColor(255, 240, 140));
    g.setColorAt(1, QColor(250, 220, 90));
    p.fillPath(sheet, g);
    p.setPen(QColor(200, 170, 40));
    p.drawPath(sheet);
    // This triangle fills the inside of the cut in a darker yellow, so it shows as the folded-back
    // corner.
    QPainterPath corner;
    corner.moveTo(w, h - fold);
    corner.lineTo(w - fold, h - fold);
    corner.lineTo(w - fold, h);
    corner.closeSubpath();
    p.fillPath(corner, QColor(230, 195, 60));
    // This band is painted last, over the top outline, behind the icon row (top margin 1, icons 16
    // high).
    p.fillRect(0, 0, w + 1, 18, QColor(245, 205, 60));
    return pic;
}

// The label handles no clicks itself. Presses and double clicks reach NoteWindow::eventFilter,
// which the constructor installs on these labels.
QLabel* icon(QWidget* parent, const char* name, QStyle::StandardPixmap pixmap, const QString& hint = QString())
{
    auto* l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setPixmap(parent->style()->standardIcon(pixmap).pixmap(16, 16));
    l->setToolTip(hint);
    l->setCursor(Qt::PointingHandCursor);
    return l;
}

void notFoundMessage()
{
    ShowMessage(QStringLiteral("Dikkat"), QStringLiteral("Not Dosyası bulunamadı. Silinmiş olabilir!.."),
                MsgIcon::Warning);
}

// The list starts at 08 and wraps: 08 … 23, 00 … 07. The default hour is therefore first.
QStringList hours()
{
    QStringList l;
    for (int i = 0; i < 24; ++i)
        l << QString::number((i + 8) % 24).rightJustified(2, u'0');
    return l;
}

// The minutes go in five-minute steps from 00 to 55. The combo is editable, so other minutes can
// be typed.
QStringList minutes()
{
    QStringList l;
    for (int m = 0; m < 60; m += 5)
        l << QString::number(m).rightJustified(2, u'0');
    return l;
}

} // namespace

// ---------------------------------------------------------------- note window

NoteWindow::NoteWindow(Notes& notes, QWidget* owner)
    : QWidget(owner, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), m_notes(notes)
{
    setObjectName(QStringLiteral("ZyNot1F"));
    // Showing a note does not take the focus from the window the user is working in.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFixedSize(kNoteSize);
    // The white pixels of the picture fall outside the window, so the corner cut away by the fold
    // is neither drawn nor clickable.
    setMask(notePicture().createMaskFromColor(Qt::white));

    auto* main = new QVBoxLayout(this);
    // The bottom margin of 22 keeps the text above the folded corner.
    main->setContentsMargins(6, 1, 6, 22);
    main->setSpacing(2);
    auto* top = new QHBoxLayout;
    top->setSpacing(3);
    alarmIconLabel = icon(this, "Image1", QStyle::SP_MediaVolume, QStringLiteral("Alarm"));
    blinkIconLabel = icon(this, "Image3", QStyle::SP_MessageBoxWarning);
    // The blink icon starts hidden; only blinkTimer makes it appear.
    blinkIconLabel->hide();
    editIconLabel = icon(this, "Image2", QStyle::SP_FileDialogContentsView, QStringLiteral("Duzenle"));
    deleteButton = new QToolButton(this);
    deleteButton->setObjectName(QStringLiteral("SpeedButton1"));
    deleteButton->setToolTip(QStringLiteral("Notu sil"));
    deleteButton->setAutoRaise(true);
    deleteButton->setFixedSize(16, 16);
    deleteButton->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
    top->addWidget(alarmIconLabel);
    top->addWidget(blinkIconLabel);
    top->addStretch(1);
    top->addWidget(editIconLabel);
    top->addWidget(deleteButton);
    main->addLayout(top);
    auto* when = new QGridLayout;
    when->setHorizontalSpacing(4);
    when->setVerticalSpacing(0);
    dateLabel = new QLabel(this);
    dateLabel->setObjectName(QStringLiteral("Label3"));
    timeLabel = new QLabel(this);
    timeLabel->setObjectName(QStringLiteral("Label4"));
    when->addWidget(new QLabel(QStringLiteral("Tarih"), this), 0, 0);
    when->addWidget(dateLabel, 0, 1);
    when->addWidget(new QLabel(QStringLiteral("Saat"), this), 1, 0);
    when->addWidget(timeLabel, 1, 1);
    when->setColumnStretch(1, 1);
    main->addLayout(when);
    noteTextLabel = new QLabel(this);
    noteTextLabel->setObjectName(QStringLiteral("Label5"));
    noteTextLabel->setWordWrap(true);
    noteTextLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    main->addWidget(noteTextLabel, 1);

    // Each 500 ms the blink icon's visibility flips, so it is on for half of every second while
    // the timer runs. stopBlink leaves it hidden.
    blinkTimer = new QTimer(this);
    blinkTimer->setObjectName(QStringLiteral("Timer1"));
    blinkTimer->setInterval(500);
    connect(blinkTimer, &QTimer::timeout, this, [this] { blinkIconLabel->setVisible(!blinkIconLabel->isVisible()); });
    connect(deleteButton, &QToolButton::clicked, this, &NoteWindow::sil);
    // The filter turns presses on the alarm or blink icon into alarmKapat, and double clicks on
    // the edit icon into duzenle.
    for (QLabel* l : {alarmIconLabel, editIconLabel, blinkIconLabel})
        l->installEventFilter(this);
}

// The date and time are kept for Notes::CheckReminders. When the time is not valid, the stored
// text is shown instead, such as "25:00". Visibility follows note.Shown, so this call can also
// hide the window.
void NoteWindow::showNote(const NoteData& note)
{
    m_date = note.Date;
    m_time = note.time();
    dateLabel->setText(QLocale().toString(note.Date, QLocale::ShortFormat));
    timeLabel->setText(m_time.isValid() ? m_time.toString(QStringLiteral("HH:mm")) : note.Hour + u':' + note.Minute);
    noteTextLabel->setText(note.Text);
    alarmIconLabel->setVisible(note.Alarm);
    if (note.Shown)
        show();
    else
        hide();
}

// The alarm state comes from the icon, not from the file. isHidden is used instead of isVisible so
// the answer stays right while the whole note window is hidden.
bool NoteWindow::alarmOn() const { return !alarmIconLabel->isHidden(); }

bool NoteWindow::blinking() const { return blinkTimer->isActive(); }

void NoteWindow::startBlink() { blinkTimer->start(); }

// The icon is hidden as well, because the timer may stop while it is in its visible phase.
void NoteWindow::stopBlink()
{
    blinkTimer->stop();
    blinkIconLabel->hide();
}

void NoteWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Each time the window is shown, the mark is cleared. If the note is hidden again while still
    // due, its reminder is signalled once more.
    signalledWhileHidden = false;
}

void NoteWindow::bringToFront()
{
    if (isMinimized())
        showNormal();
    raise();
    activateWindow();
}

// The message is shown here, so callers only need to return when this is true.
bool NoteWindow::fileMissing()
{
    if (QFileInfo(FileName).isFile())
        return false;
    notFoundMessage();
    return true;
}

void NoteWindow::alarmKapat()
{
    if (fileMissing())
        return;
    // The alarm is turned off on screen first. It is then written as "False", which readFlag reads
    // as off. Nothing happens when the file is gone.
    blinkTimer->stop();
    alarmIconLabel->hide();
    blinkIconLabel->hide();
    notefile::setValue(FileName, QStringLiteral("D_ALARM"), QStringLiteral("False"));
}

void NoteWindow::duzenle()
{
    if (fileMissing())
        return;
    // The file is read again rather than the labels, so the editor shows what is stored. If
    // reading fails, the editor opens with its defaults but keeps this file name, so saving writes
    // to this file.
    const auto note = notefile::read(FileName);
    NoteEditDialog editor(m_notes.NotDizini, FileName, parentWidget());
    if (note)
        editor.fill(*note);
    // Only an accepted dialog has written the file. Refreshing from the saved note also hides the
    // window when "Görünsün" was cleared.
    if (editor.exec() == QDialog::Accepted) {
        if (const auto saved = notefile::read(FileName))
            showNote(*saved);
    }
    // If the alarm was cleared in the editor while the note was blinking, showNote hid the alarm
    // icon but left the timer running. The blinking stops here.
    if (blinking() && !alarmOn()) {
        blinkTimer->stop();
        alarmIconLabel->hide();
        blinkIconLabel->hide();
    }
}

void NoteWindow::sil()
{
    if (QuestionBox(QStringLiteral("Not Silinsin mi?"), true) != MbYes)
        return;
    // A file that exists but cannot be removed keeps its window. A file that is already gone just
    // drops the window.
    if (QFileInfo::exists(FileName) && !QFile::remove(FileName)) {
        ShowMessage(QStringLiteral("Dikkat"),
                    QStringLiteral("Not dosyası silinemedi: ") + QDir::toNativeSeparators(FileName), MsgIcon::Warning);
        return;
    }
    hide();
    // Tag 0 removes the window from Notes::notes() at once, so a reminder check that runs before
    // deleteLater destroys the window no longer sees it.
    setProperty("Tag", 0);
    deleteLater();
}

void NoteWindow::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // The whole picture is painted each time; the mask limits what appears to the sheet.
    p.drawPixmap(0, 0, notePicture());
}

void NoteWindow::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // Where the window system moves windows itself (Wayland allows no other way), it does.
    if (windowHandle() && windowHandle()->startSystemMove())
        return;
    m_dragging = true;
    // This is the offset between the cursor and the window corner, used for manual dragging when
    // no system move is available.
    m_dragOffset = event->globalPosition().toPoint() - pos();
}

void NoteWindow::mouseMoveEvent(QMouseEvent* event)
{
    if (m_dragging && (event->buttons() & Qt::LeftButton))
        move(event->globalPosition().toPoint() - m_dragOffset);
}

void NoteWindow::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_dragging = false;
}

bool NoteWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Both handled events are consumed; every other event goes to the base class.
    if ((watched == alarmIconLabel || watched == blinkIconLabel) && event->type() == QEvent::MouseButtonPress) {
        alarmKapat();
        return true;
    }
    if (watched == editIconLabel && event->type() == QEvent::MouseButtonDblClick) {
        duzenle();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// ---------------------------------------------------------------- editor

NoteEditDialog::NoteEditDialog(const QString& notDizini, const QString& fileName, QWidget* parent)
    : QDialog(parent), m_dir(notDizini), m_fileName(fileName), m_editMode(!fileName.isEmpty())
{
    // The edit mode is fixed by the file name given to the constructor; kaydet storing a new name
    // does not change it.
    setObjectName(QStringLiteral("ZyNot2F"));
    setWindowTitle(QStringLiteral("Not Kayıt"));
    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(0, 0, 0, 8);
    auto* header = new FormHeader(this);
    header->setObjectName(QStringLiteral("ZYFormHeader1"));
    header->setTitle(QStringLiteral("Not Kayıt"));
    main->addWidget(header);
    auto* grid = new QGridLayout;
    grid->setContentsMargins(8, 4, 8, 4);
    // A new note starts with today's date, 08:00, the alarm off and the note visible. fill
    // replaces these when a note is edited.
    reminderDateEdit = new QDateEdit(QDate::currentDate(), this);
    reminderDateEdit->setObjectName(QStringLiteral("DateTimePicker1"));
    reminderDateEdit->setCalendarPopup(true);
    reminderDateEdit->setDisplayFormat(QLocale().dateFormat(QLocale::LongFormat));
    ComboSaat = new QComboBox(this);
    ComboSaat->setObjectName(QStringLiteral("ComboSaat"));
    ComboSaat->setEditable(true);
    ComboSaat->addItems(hours());
    ComboDakika = new QComboBox(this);
    ComboDakika->setObjectName(QStringLiteral("ComboDakika"));
    ComboDakika->setEditable(true);
    ComboDakika->addItems(minutes());
    // These are set after the items exist. On an editable combo, setCurrentText also takes text
    // that is not an item, as fill does with stored values.
    ComboSaat->setCurrentText(QStringLiteral("08"));
    ComboDakika->setCurrentText(QStringLiteral("00"));
    CheckAlarm = new QCheckBox(QStringLiteral("Alarm"), this);
    CheckAlarm->setObjectName(QStringLiteral("CheckAlarm"));
    CheckGoster = new QCheckBox(QStringLiteral("Görünsün"), this);
    CheckGoster->setObjectName(QStringLiteral("CheckGoster"));
    CheckGoster->setChecked(true);
    // A new note offers no visibility choice. The box stays checked, so the note is always written
    // as shown.
    CheckGoster->setVisible(m_editMode);
    noteTextEdit = new QPlainTextEdit(this);
    noteTextEdit->setObjectName(QStringLiteral("Memo1"));
    grid->addWidget(new QLabel(QStringLiteral("Tarih"), this), 0, 0);
    grid->addWidget(reminderDateEdit, 0, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Saat"), this), 1, 0);
    grid->addWidget(ComboSaat, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral(":"), this), 1, 2);
    grid->addWidget(ComboDakika, 1, 3);
    auto* checks = new QHBoxLayout;
    checks->addWidget(CheckAlarm);
    checks->addWidget(CheckGoster);
    checks->addStretch(1);
    grid->addLayout(checks, 2, 1, 1, 3);
    grid->addWidget(noteTextEdit, 3, 0, 1, 4);
    main->addLayout(grid, 1);
    auto* bl = new QHBoxLayout;
    bl->setContentsMargins(8, 0, 8, 0);
    bl->addStretch(1);
    BtnVazgec = new QPushButton(QStringLiteral("Vazgeç"), this);
    BtnVazgec->setObjectName(QStringLiteral("BtnVazgec"));
    BtnKaydet = new QPushButton(QStringLiteral("Kaydet"), this);
    BtnKaydet->setObjectName(QStringLiteral("BtnKaydet"));
    for (QPushButton* b : {BtnVazgec, BtnKaydet}) {
        // Neither button is auto-default, so Enter presses no button. Saving is done by the Kaydet
        // button or F2.
        b->setAutoDefault(false);
        bl->addWidget(b);
    }
    main->addLayout(bl);
    resize(380, 320);
    connect(BtnVazgec, &QPushButton::clicked, this, &QDialog::reject);
    connect(BtnKaydet, &QPushButton::clicked, this, &NoteEditDialog::kaydet);
    auto* f2 = new QShortcut(QKeySequence(Qt::Key_F2), this);
    connect(f2, &QShortcut::activated, this, &NoteEditDialog::kaydet);
}

void NoteEditDialog::fill(const NoteData& note)
{
    reminderDateEdit->setDate(note.Date);
    ComboSaat->setCurrentText(note.Hour);
    ComboDakika->setCurrentText(note.Minute);
    CheckAlarm->setChecked(note.Alarm);
    CheckGoster->setChecked(note.Shown);
    noteTextEdit->setPlainText(note.Text);
}

void NoteEditDialog::kaydet()
{
    NoteData note;
    note.Hour = ComboSaat->currentText().trimmed();
    note.Minute = ComboDakika->currentText().trimmed();
    // Hour and minute must form a valid QTime: "8" and "5" pass as 08:05, but "24" or "ab" stop
    // here and the dialog stays open.
    if (note.Hour.isEmpty() || note.Minute.isEmpty() || !note.time().isValid()) {
        ShowMessage(QStringLiteral("Bilgi"), QStringLiteral("Geçersiz tarih girdiniz."));
        return;
    }
    // A new note gets a generated name in m_dir; an edited note keeps its own file.
    const QString file = m_fileName.isEmpty() ? QDir(m_dir).filePath(notefile::generatedName()) : m_fileName;
    // Editing keeps the window position stored in the file. A new note is written at 0,0 and
    // placed later by Notes::YeniNotEkle.
    if (m_editMode) {
        if (const auto old = notefile::read(file)) {
            note.Top = old->Top;
            note.Left = old->Left;
        }
    }
    note.Date = reminderDateEdit->date();
    note.Alarm = CheckAlarm->isChecked();
    note.Shown = CheckGoster->isChecked();
    note.Text = noteTextEdit->toPlainText();
    // The notes directory is created if needed before the write.
    QDir().mkpath(m_dir);
    if (!notefile::write(file, note))
        return; // the store told the user; what was typed stays in the editor
    // The name is kept only after a successful write; Notes::YeniNotEkle reads the new file
    // through fileName().
    m_fileName = file;
    accept();
}
