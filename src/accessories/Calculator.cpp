/*
 * Builds the calculator's frameless, round-cornered window and connects it to a CalcEngine.
 * Picture keys and the keyboard both end in character() or controlKey(). Those pass the input to
 * the engine and then call refresh() to copy its display, memory flag and tape into the widgets.
 * The two close keys and keyboard Esc share escape() and askClose(), which may show the floating
 * confirmation panel PanelOnay; while it is visible, other input is dropped. Calculator builds the
 * window from its properties in Execute(). The window is either free-standing and deleted on
 * close, or modal and deleted after exec() returns.
 */
#include "accessories/Calculator.h"

#include <QApplication>
#include <QBitmap>
#include <QClipboard>
#include <QFontDatabase>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QColor kBody(54, 62, 74);
const QColor kDigit(236, 238, 242);
const QColor kOperation(250, 214, 140);
const QColor kMemory(186, 208, 236);
const QColor kClear(236, 150, 140);
const int kRadius = 18;

// The same path clips the window in the constructor and fills its body in paintEvent(), so the
// painted shape and the clickable area match.
QPainterPath bodyShape(const QSize& size)
{
    QPainterPath path;
    path.addRoundedRect(QRectF(0, 0, size.width(), size.height()), kRadius, kRadius);
    return path;
}

} // namespace

// ---------------------------------------------------------------- keys

CalculatorKey::CalculatorKey(const QString& text, const QString& hint, const QColor& face, QWidget* parent)
    : QAbstractButton(parent), m_hint(hint), m_face(face)
{
    setText(text);
    // Keys never take focus, so keystrokes still reach the window's keyPressEvent() after a key is
    // clicked.
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    setMinimumSize(44, 34);
}

void CalculatorKey::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5);
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    // A held key is drawn darker and a hovered one lighter; while held, its text shifts one pixel
    // down and right.
    const QColor face = isDown() ? m_face.darker(125) : (underMouse() ? m_face.lighter(108) : m_face);
    g.setColorAt(0, face.lighter(115));
    g.setColorAt(1, face.darker(110));
    p.setPen(QPen(QColor(30, 30, 30), 1));
    p.setBrush(g);
    p.drawRoundedRect(r, 7, 7);
    QFont f = font();
    f.setBold(true);
    f.setPointSize(11);
    p.setFont(f);
    p.setPen(QColor(30, 30, 30));
    p.drawText(r.translated(isDown() ? 1 : 0, isDown() ? 1 : 0), Qt::AlignCenter, text());
}

// ---------------------------------------------------------------- window

CalculatorWindow::CalculatorWindow(QWidget* parent) : QDialog(parent, Qt::Window | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("ZyCalcMainF"));
    setWindowTitle(QStringLiteral("MERVATON Hesap Makinesi"));
    setFocusPolicy(Qt::StrongFocus);
    setFixedSize(300, 470);
    // With no frame, the mask cuts the window to the rounded body. The size is fixed just above,
    // so this one mask stays valid.
    setMask(QRegion(bodyShape(size()).toFillPolygon().toPolygon()));

    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(14, 10, 14, 14);
    main->setSpacing(4);
    QPalette red = palette();
    red.setColor(QPalette::WindowText, QColor(230, 40, 40));
    CaptionLine = new QLabel(QStringLiteral("Hesap Makinesi"), this);
    CaptionLine->setObjectName(QStringLiteral("CaptionLine"));
    QFont bold = CaptionLine->font();
    bold.setBold(true);
    CaptionLine->setFont(bold);
    CaptionLine->setPalette(red);
    CaptionLine->setAlignment(Qt::AlignCenter);
    main->addWidget(CaptionLine);
    HintLine = new QLabel(this);
    HintLine->setObjectName(QStringLiteral("HintLine"));
    HintLine->setPalette(red);
    HintLine->setAlignment(Qt::AlignCenter);
    HintLine->setFixedHeight(16);
    main->addWidget(HintLine);

    Tape = new QListWidget(this);
    Tape->setObjectName(QStringLiteral("Tape"));
    Tape->setFocusPolicy(Qt::NoFocus);
    Tape->setSelectionMode(QAbstractItemView::NoSelection);
    Tape->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Tape->setStyleSheet(QStringLiteral("QListWidget { background: white; }"));
    QFont tapeFont(QStringLiteral("Arial"));
    tapeFont.setBold(true);
    Tape->setFont(tapeFont);
    Tape->setFixedHeight(96);
    main->addWidget(Tape);

    auto* displayRow = new QWidget(this);
    auto* dl = new QVBoxLayout(displayRow);
    dl->setContentsMargins(0, 0, 0, 0);
    dl->setSpacing(0);
    MemoryLabel = new QLabel(displayRow);
    MemoryLabel->setObjectName(QStringLiteral("MemoryLabel"));
    MemoryLabel->setPalette(red);
    MemoryLabel->setFixedHeight(14);
    dl->addWidget(MemoryLabel);
    Display = new QLabel(QStringLiteral("0"), displayRow);
    Display->setObjectName(QStringLiteral("Display"));
    Display->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Display->setFixedHeight(40);
    Display->setStyleSheet(QStringLiteral("QLabel { background: #d8e4c8; color: #102010; border: 1px solid #202020; "
                                          "border-radius: 4px; padding-right: 4px; }"));
    dl->addWidget(Display);
    main->addWidget(displayRow);

    m_keyArea = new QWidget(this);
    main->addWidget(m_keyArea, 1);
    buildKeys();

    // The panel is in no layout. It floats over the keys, is centred by hand and stays hidden
    // until askClose() shows it.
    PanelOnay = new QWidget(this);
    PanelOnay->setObjectName(QStringLiteral("PanelOnay"));
    PanelOnay->setAttribute(Qt::WA_StyledBackground);
    PanelOnay->setStyleSheet(QStringLiteral("#PanelOnay { background: #fff8dc; border: 2px solid #b03030; }"));
    auto* pl = new QVBoxLayout(PanelOnay);
    LabelOnay = new QLabel(QStringLiteral("Hesap Makinesini kapatmak istediğinizden emin misiniz?"), PanelOnay);
    LabelOnay->setObjectName(QStringLiteral("LabelOnay"));
    LabelOnay->setWordWrap(true);
    LabelOnay->setAlignment(Qt::AlignCenter);
    pl->addWidget(LabelOnay);
    auto* bl = new QHBoxLayout;
    BtnTamam = new QPushButton(QStringLiteral("Tamam"), PanelOnay);
    BtnTamam->setObjectName(QStringLiteral("BtnTamam"));
    BtnIptal = new QPushButton(QStringLiteral("İptal"), PanelOnay);
    BtnIptal->setObjectName(QStringLiteral("BtnIptal"));
    for (QPushButton* b : {BtnTamam, BtnIptal}) {
        b->setFocusPolicy(Qt::NoFocus);
        bl->addWidget(b);
    }
    pl->addLayout(bl);
    PanelOnay->resize(240, 110);
    PanelOnay->move((width() - PanelOnay->width()) / 2, (height() - PanelOnay->height()) / 2);
    PanelOnay->hide();
    // Tamam closes the window and Iptal only hides the panel.
    connect(BtnTamam, &QPushButton::clicked, this, [this] {
        PanelOnay->hide();
        close();
    });
    connect(BtnIptal, &QPushButton::clicked, this, [this] { PanelOnay->hide(); });

    // The flag is read on every call, so a later setClipBoardCopy() still takes effect.
    m_engine.setClipboardCopy([this](const QString& text) {
        if (m_clipboardCopy)
            QApplication::clipboard()->setText(text);
    });
    // Opening: memory and tape cleared.
    m_engine.resetAll();
    // resetAll() leaves the memory alone, so it is cleared separately.
    m_engine.clearMemory();
    refresh();
}

void CalculatorWindow::setCalcCaption(const QString& caption)
{
    // An empty caption falls back to the default title.
    CaptionLine->setText(caption.isEmpty() ? QStringLiteral("Hesap Makinesi") : caption);
}

CalculatorKey* CalculatorWindow::addKey(const QString& name, const QString& text, const QString& hint, int row, int col,
                                        const QColor& face, int colSpan)
{
    auto* k = new CalculatorKey(text, hint, face, m_keyArea);
    k->setObjectName(name);
    k->installEventFilter(this);
    // The cast relies on buildKeys() having given m_keyArea its grid before the first addKey().
    // The filter lets each key feed the hint line.
    static_cast<QGridLayout*>(m_keyArea->layout())->addWidget(k, row, col, 1, colSpan);
    return k;
}

void CalculatorWindow::buildKeys()
{
    auto* grid = new QGridLayout(m_keyArea);
    grid->setContentsMargins(0, 4, 0, 0);
    grid->setSpacing(5);
    auto controlKey = [this](CalculatorKey* k, CalcEngine::Key key) {
        // The lambda's name hides the member function, hence the explicit this->controlKey.
        connect(k, &QAbstractButton::clicked, this, [this, key] { this->controlKey(key); });
    };
    auto chars = [this](CalculatorKey* k, const QString& text) {
        // Each character goes through character() in turn, so "00" arrives as two "0" presses with
        // a refresh after each.
        connect(k, &QAbstractButton::clicked, this, [this, text] {
            for (QChar c : text)
                character(c);
        });
    };
    controlKey(addKey(QStringLiteral("KeyMemClear"), QStringLiteral("MC"), QStringLiteral("Hafızayı Sıfırla (Ctrl+D)"),
                      0, 0, kMemory),
               CalcEngine::MemoryClear);
    controlKey(addKey(QStringLiteral("KeyMemRecall"), QStringLiteral("MR"), QStringLiteral("Hafızayı Göster (Ctrl+G)"),
                      0, 1, kMemory),
               CalcEngine::MemoryRecall);
    controlKey(addKey(QStringLiteral("KeyMemSub"), QStringLiteral("M-"), QStringLiteral("Hafızadan Çıkar (Ctrl-)"), 0,
                      2, kMemory),
               CalcEngine::MemorySubtract);
    controlKey(addKey(QStringLiteral("KeyMemAdd"), QStringLiteral("M+"), QStringLiteral("Hafızaya Ekle (Ctrl +)"), 0, 3,
                      kMemory),
               CalcEngine::MemoryAdd);
    connect(addKey(QStringLiteral("KeyClose1"), QStringLiteral("X"), QStringLiteral("Kapat (Esc)"), 0, 4, kClear),
            &QAbstractButton::clicked, this, &CalculatorWindow::escape);
    controlKey(addKey(QStringLiteral("KeyReset"), QStringLiteral("AC"),
                      QStringLiteral("Hepsini sıfırla (Shift+Delete)"), 1, 0, kClear),
               CalcEngine::ResetAll);
    controlKey(addKey(QStringLiteral("KeyDelete"), QStringLiteral("C"), QStringLiteral("Sil (Delete)"), 1, 1, kClear),
               CalcEngine::Delete);
    chars(addKey(QStringLiteral("KeyBack"), QStringLiteral("←"), QStringLiteral("Geri Tuşu (BackSpace)"), 1, 2,
                 kOperation),
          QStringLiteral("\b"));
    chars(
        addKey(QStringLiteral("KeyRoot"), QStringLiteral("√"), QStringLiteral("Karekökü (AltGr+@)"), 1, 3, kOperation),
        QStringLiteral("@"));
    chars(addKey(QStringLiteral("KeyPercent"), QStringLiteral("%"), QStringLiteral("Yüzde (%)"), 1, 4, kOperation),
          QStringLiteral("%"));
    // The grid has five columns. Row 0 holds the memory keys and X, row 1 the clear keys, and rows
    // 2-4 the digits 9 down to 1 in columns 0-2. Operators sit in columns 3-4, and on row 5 both
    // "0" and "=" span two columns.
    const char* digits[3][3] = {{"7", "8", "9"}, {"4", "5", "6"}, {"1", "2", "3"}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            const QString d = QString::fromLatin1(digits[r][c]);
            chars(addKey(QStringLiteral("Key") + d, d, d, r + 2, c, kDigit), d);
        }
    chars(addKey(QStringLiteral("KeyDiv"), QStringLiteral("÷"), QStringLiteral("Bölü (/)"), 2, 3, kOperation),
          QStringLiteral("/"));
    chars(addKey(QStringLiteral("KeyMul"), QStringLiteral("×"), QStringLiteral("Carpı (*)"), 2, 4, kOperation),
          QStringLiteral("*"));
    chars(addKey(QStringLiteral("KeyMinus"), QStringLiteral("−"), QStringLiteral("Eksi (-)"), 3, 3, kOperation),
          QStringLiteral("-"));
    chars(addKey(QStringLiteral("KeyPlus"), QStringLiteral("+"), QStringLiteral("Artı (+)"), 3, 4, kOperation),
          QStringLiteral("+"));
    chars(addKey(QStringLiteral("KeyDoubleZero"), QStringLiteral("00"), QStringLiteral("Çift Sıfır (Ctrl+0)"), 4, 3,
                 kDigit),
          QStringLiteral("00"));
    // Both X and this key run escape(), the same as Esc on the keyboard.
    connect(addKey(QStringLiteral("KeyClose2"), QStringLiteral("Esc"), QStringLiteral("Kapat (Esc)"), 4, 4, kClear),
            &QAbstractButton::clicked, this, &CalculatorWindow::escape);
    chars(addKey(QStringLiteral("Key0"), QStringLiteral("0"), QStringLiteral("0"), 5, 0, kDigit, 2),
          QStringLiteral("0"));
    chars(addKey(QStringLiteral("KeyComma"), QStringLiteral(","), QStringLiteral(","), 5, 2, kDigit),
          QStringLiteral(","));
    chars(
        addKey(QStringLiteral("KeyEnter"), QStringLiteral("="), QStringLiteral("Toplam (Enter)"), 5, 3, kOperation, 2),
        QStringLiteral("\r"));
}

CalculatorKey* CalculatorWindow::key(const QString& name) const { return findChild<CalculatorKey*>(name); }

void CalculatorWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // On first show only, the display font is picked by whether its family is installed, and the
    // engine's entry is reset. Later shows just restore focus.
    if (m_firstShow) {
        m_firstShow = false;
        m_digitalFont = QFontDatabase::families().contains(QStringLiteral("Digital Readout"));
        QFont f = m_digitalFont ? QFont(QStringLiteral("Digital Readout"), 22) : QFont(QStringLiteral("Arial"), 19);
        Display->setFont(f);
        m_engine.reset();
        refresh();
    }
    // Focus is taken on every show so typing works at once.
    setFocus();
}

void CalculatorWindow::refresh()
{
    Display->setText(m_engine.display() + (m_digitalFont ? QStringLiteral(" ") : QString()));
    MemoryLabel->setText(m_engine.memoryUsed() ? QStringLiteral("Memory") : QString());
    const QStringList& tape = m_engine.tape();
    // The engine's tape only grows, or empties on resetAll(). More rows here than in the engine
    // therefore means it was cleared. For example, 3 rows against 0 clears the widget, and 3 rows
    // against 4 adds the one new line.
    if (Tape->count() > tape.size())
        Tape->clear();
    for (int i = Tape->count(); i < tape.size(); ++i)
        Tape->addItem(tape.at(i));
    Tape->scrollToBottom();
}

void CalculatorWindow::character(QChar c)
{
    // While the confirmation panel is open, digits, operators and control keys are ignored.
    if (PanelOnay->isVisible())
        return;
    m_engine.pressChar(c);
    refresh();
}

void CalculatorWindow::controlKey(CalcEngine::Key k)
{
    if (PanelOnay->isVisible())
        return;
    m_engine.pressKey(k);
    refresh();
}

void CalculatorWindow::escape()
{
    if (PanelOnay->isVisible()) {
        // Esc on the open panel acts as its cancel button.
        PanelOnay->hide(); // "Iptal"
        return;
    }
    // The engine decides first. A non-zero display is cleared, and only an already clear
    // calculator goes on to close.
    if (m_engine.pressEscape() == CalcEngine::EscHandled) {
        refresh();
        return;
    }
    askClose();
}

void CalculatorWindow::askClose()
{
    // Without CloseDialog the window closes at once. Otherwise the panel is recentred and raised
    // above the keys each time.
    if (!m_closeDialog) {
        close();
        return;
    }
    PanelOnay->move((width() - PanelOnay->width()) / 2, (height() - PanelOnay->height()) / 2);
    PanelOnay->show();
    PanelOnay->raise();
}

void CalculatorWindow::keyPressEvent(QKeyEvent* event)
{
    const int k = event->key();
    const Qt::KeyboardModifiers mods = event->modifiers();
    // Esc is checked before the panel test so it can dismiss the panel.
    if (k == Qt::Key_Escape) {
        escape();
        return;
    }
    if (PanelOnay->isVisible())
        return;
    if (k == Qt::Key_Delete) {
        // Shift+Delete also empties the tape, while plain Delete sets only the entry to "0".
        controlKey(mods & Qt::ShiftModifier ? CalcEngine::ResetAll : CalcEngine::Delete);
        return;
    }
    // Every Ctrl combination stops here, so Ctrl with any unlisted key is ignored rather than
    // typed.
    if (mods & Qt::ControlModifier) {
        // The keypad's plus and minus; the main block's as well, for keyboards without a keypad.
        if (k == Qt::Key_Plus)
            controlKey(CalcEngine::MemoryAdd);
        else if (k == Qt::Key_Minus)
            controlKey(CalcEngine::MemorySubtract);
        else if (k == Qt::Key_G)
            controlKey(CalcEngine::MemoryRecall);
        else if (k == Qt::Key_D)
            controlKey(CalcEngine::MemoryClear);
        else if (k == Qt::Key_0) {
            // Ctrl+0 enters a double zero, like the 00 key.
            character(u'0');
            character(u'0');
        }
        return;
    }
    if (k == Qt::Key_Backspace) {
        character(u'\b');
        return;
    }
    if (k == Qt::Key_Return || k == Qt::Key_Enter) {
        character(u'\r');
        return;
    }
    const QString text = event->text();
    // Keys without exactly one character of text, such as arrows, go to the base class.
    if (text.size() != 1) {
        QDialog::keyPressEvent(event);
        return;
    }
    QChar c = text.at(0);
    if (c == u'.')
        c = u','; // the keypad's decimal key on other layouts
    // "=" and "@" are passed through; the engine maps them to Enter and square root.
    if (c.isDigit() || QStringLiteral(",+-*/%@=").contains(c))
        character(c);
}

bool CalculatorWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Tool tips are off; the hint line shows the hint of the key under the mouse.
    if (auto* k = qobject_cast<CalculatorKey*>(watched)) {
        // Entering or leaving a key sets or clears the hint line, and its tool tip event is
        // swallowed.
        if (event->type() == QEvent::Enter)
            HintLine->setText(k->hint());
        else if (event->type() == QEvent::Leave)
            HintLine->clear();
        else if (event->type() == QEvent::ToolTip)
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

void CalculatorWindow::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, height());
    g.setColorAt(0, kBody.lighter(140));
    g.setColorAt(1, kBody);
    p.fillPath(bodyShape(size()), g);
}

void CalculatorWindow::mousePressEvent(QMouseEvent* event)
{
    // The cursor's offset from the window corner is kept so mouseMoveEvent() can drag the
    // frameless window by its body.
    if (event->button() == Qt::LeftButton)
        m_dragOffset = event->globalPosition().toPoint() - frameGeometry().topLeft();
    // A click on the body also returns keyboard focus to the window.
    setFocus();
}

void CalculatorWindow::mouseMoveEvent(QMouseEvent* event)
{
    if (event->buttons() & Qt::LeftButton)
        move(event->globalPosition().toPoint() - m_dragOffset);
}

// ---------------------------------------------------------------- component

Calculator::~Calculator()
{
    // QPointer becomes null once the window is gone, for example after a delete-on-close, so only
    // a live window is deleted here.
    if (m_window)
        delete m_window.data();
}

void Calculator::Execute()
{
    // While a window exists, Execute() only brings it to the front.
    if (m_window) {
        m_window->show();
        m_window->raise();
        m_window->activateWindow();
        return;
    }
    auto* w = new CalculatorWindow;
    w->setCalcCaption(CalcCaption);
    w->setClipBoardCopy(ClipBoardCopy);
    w->setCloseDialog(CloseDialog);
    m_window = w;
    // Beside a modal window (the users screen's F12) a free-standing one would take no input.
    if (NewWindow && !QApplication::activeModalWidget()) {
        // The window deletes itself on close, and m_window then reads null.
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->show();
        w->activateWindow();
    } else {
        // exec() blocks until the window closes; deleting it afterwards nulls m_window, so the
        // next Execute() builds a fresh one.
        w->exec();
        delete w;
    }
}
