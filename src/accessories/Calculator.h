#pragma once
// The calculator: the component the tools menu and F12 start, and its borderless window with
// the tape, the display, the memory indicator and the picture keys. The arithmetic is
// CalcEngine's.
// Formerly TZyCalcKey, TZyCalcMainF, TZyCalc in ZyCalc.
#include "accessories/CalcEngine.h"

#include <QAbstractButton>
#include <QDialog>
#include <QObject>
#include <QPointer>

class QLabel;
class QListWidget;
class QPushButton;

// A key drawn as a rounded picture with its text; its hint goes to the window's hint line.
class CalculatorKey : public QAbstractButton {
    Q_OBJECT
public:
    CalculatorKey(const QString& text, const QString& hint, const QColor& face, QWidget* parent);
    QString hint() const { return m_hint; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_hint;
    QColor m_face;
};

class CalculatorWindow : public QDialog {
    Q_OBJECT
public:
    explicit CalculatorWindow(QWidget* parent = nullptr);

    void setCalcCaption(const QString& caption);
    void setClipBoardCopy(bool on) { m_clipboardCopy = on; }
    void setCloseDialog(bool on) { m_closeDialog = on; }

    CalcEngine& engine() { return m_engine; }
    QLabel* CaptionLine = nullptr;
    QLabel* HintLine = nullptr;
    QListWidget* Tape = nullptr;
    QLabel* Display = nullptr;
    QLabel* MemoryLabel = nullptr;
    QWidget* PanelOnay = nullptr;
    QLabel* LabelOnay = nullptr;
    QPushButton* BtnTamam = nullptr;
    QPushButton* BtnIptal = nullptr;
    // The picture key of a name ("Key7", "KeyPlus", ...).
    CalculatorKey* key(const QString& name) const;
    bool digitalFont() const { return m_digitalFont; }

    // Esc as the window handles it: reset, ask or close.
    void escape();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void buildKeys();
    CalculatorKey* addKey(const QString& name, const QString& text, const QString& hint, int row, int col,
                          const QColor& face, int colSpan = 1);
    void character(QChar c);
    void controlKey(CalcEngine::Key k);
    void refresh();
    void askClose();

    CalcEngine m_engine;
    bool m_clipboardCopy = true;
    bool m_closeDialog = false;
    bool m_digitalFont = false;
    bool m_firstShow = true;
    QPoint m_dragOffset;
    QWidget* m_keyArea = nullptr;
};

class Calculator : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool NewWindow MEMBER NewWindow)
    Q_PROPERTY(bool ClipBoardCopy MEMBER ClipBoardCopy)
    Q_PROPERTY(QString CalcCaption MEMBER CalcCaption)
    Q_PROPERTY(bool CloseDialog MEMBER CloseDialog)
    Q_PROPERTY(QString About READ About)
public:
    explicit Calculator(QObject* parent = nullptr) : QObject(parent) {}
    ~Calculator() override;

    bool NewWindow = true;
    bool ClipBoardCopy = true;
    QString CalcCaption = QStringLiteral("Hesap Makinesi");
    bool CloseDialog = false;
    QString About() const { return QStringLiteral("s1.06"); }

    // Opens the window, or shows the open one again.
    void Execute();
    bool isOpen() const { return !m_window.isNull(); }
    CalculatorWindow* window() const { return m_window; }

private:
    QPointer<CalculatorWindow> m_window;
};
