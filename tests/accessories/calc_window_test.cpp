// The calculator window: keys from the keyboard and from the picture keys reach the engine, the
// display, tape, memory indicator and clipboard follow, Esc resets before it closes, the close
// question, and the component's one window.
#include "accessories/Calculator.h"

#include "AccessoriesTestUtil.h"

#include <QClipboard>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

QStringList tapeLines(CalculatorWindow& w)
{
    QStringList l;
    for (int i = 0; i < w.Tape->count(); ++i)
        l << w.Tape->item(i)->text();
    return l;
}

void type(QWidget* w, const char* text)
{
    for (const char* p = text; *p; ++p)
        QTest::keyClick(w, QChar::fromLatin1(*p).toLatin1());
}

} // namespace

TEST(CalcWindow, KeyboardDrivesDisplayTapeAndClipboard)
{
    CalculatorWindow w;
    w.show();
    QApplication::clipboard()->clear();
    type(&w, "200+10%");
    EXPECT_EQ(w.Display->text(), QStringLiteral("220"));
    EXPECT_EQ(tapeLines(w), QStringList{QStringLiteral("200 + 20 = 220")});
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("220"));

    type(&w, "1234567");
    EXPECT_EQ(w.Display->text(), QStringLiteral("1.234.567"));
    testenv::saveShot(&w, "tavrion-hesap.png");
    QTest::keyClick(&w, Qt::Key_Backspace);
    EXPECT_EQ(w.Display->text(), QStringLiteral("123.456"));
    QTest::keyClick(&w, '.'); // the keypad's decimal key on other layouts
    QTest::keyClick(&w, '5');
    EXPECT_EQ(w.Display->text(), QStringLiteral("123.456,5"));

    // Memory keys with Ctrl, the indicator, recall.
    EXPECT_TRUE(w.MemoryLabel->text().isEmpty());
    QTest::keyClick(&w, Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier);
    EXPECT_EQ(w.MemoryLabel->text(), QStringLiteral("Memory"));
    QTest::keyClick(&w, Qt::Key_Delete);
    EXPECT_EQ(w.Display->text(), QStringLiteral("0"));
    QTest::keyClick(&w, Qt::Key_G, Qt::ControlModifier);
    EXPECT_EQ(w.Display->text(), QStringLiteral("123.456,5"));
    QTest::keyClick(&w, Qt::Key_D, Qt::ControlModifier);
    EXPECT_TRUE(w.MemoryLabel->text().isEmpty());

    // Division by zero, then only Esc acts; the first Esc resets and clears the tape.
    QTest::keyClick(&w, Qt::Key_Delete, Qt::ShiftModifier);
    EXPECT_TRUE(tapeLines(w).isEmpty());
    type(&w, "7/0");
    QTest::keyClick(&w, Qt::Key_Return);
    EXPECT_EQ(w.Display->text(), QStringLiteral("Hata"));
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("Hata"));
    type(&w, "12+");
    EXPECT_EQ(w.Display->text(), QStringLiteral("Hata"));
    QTest::keyClick(&w, Qt::Key_Escape);
    EXPECT_EQ(w.Display->text(), QStringLiteral("0"));
    EXPECT_TRUE(w.isVisible());
    QTest::keyClick(&w, Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
}

TEST(CalcWindow, PictureKeysAndHints)
{
    CalculatorWindow w;
    w.show();
    for (const char* name : {"Key8", "KeyMinus", "Key3", "KeyEnter"}) {
        CalculatorKey* k = w.key(QString::fromLatin1(name));
        ASSERT_TRUE(k) << name;
        QTest::mouseClick(k, Qt::LeftButton);
    }
    EXPECT_EQ(w.Display->text(), QStringLiteral("5"));
    EXPECT_EQ(tapeLines(w), QStringList{QStringLiteral("8 - 3 = 5")});
    QTest::mouseClick(w.key(QStringLiteral("KeyDoubleZero")), Qt::LeftButton);
    QTest::mouseClick(w.key(QStringLiteral("Key1")), Qt::LeftButton);
    QTest::mouseClick(w.key(QStringLiteral("KeyDoubleZero")), Qt::LeftButton);
    EXPECT_EQ(w.Display->text(), QStringLiteral("100"));
    QTest::mouseClick(w.key(QStringLiteral("KeyRoot")), Qt::LeftButton);
    EXPECT_EQ(w.Display->text(), QStringLiteral("10"));
    QTest::mouseClick(w.key(QStringLiteral("KeyReset")), Qt::LeftButton);
    EXPECT_EQ(w.Tape->count(), 0);

    // The hint line shows the hint of the key under the mouse.
    CalculatorKey* plus = w.key(QStringLiteral("KeyPlus"));
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(plus, &enter);
    EXPECT_EQ(w.HintLine->text(), QStringLiteral("Artı (+)"));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(plus, &leave);
    EXPECT_TRUE(w.HintLine->text().isEmpty());

    // A close key acts as Esc: the display shows "0", so the window closes.
    QTest::mouseClick(w.key(QStringLiteral("KeyClose2")), Qt::LeftButton);
    EXPECT_FALSE(w.isVisible());
}

TEST(CalcWindow, CloseQuestion)
{
    CalculatorWindow w;
    w.setCloseDialog(true);
    w.show();
    QTest::keyClick(&w, Qt::Key_Escape);
    ASSERT_TRUE(w.PanelOnay->isVisible());
    EXPECT_EQ(w.LabelOnay->text(), QStringLiteral("Hesap Makinesini kapatmak istediğinizden emin misiniz?"));
    // While the question is shown only Esc acts, as "İptal".
    QTest::keyClick(&w, '5');
    EXPECT_EQ(w.Display->text(), QStringLiteral("0"));
    QTest::keyClick(&w, Qt::Key_Escape);
    EXPECT_FALSE(w.PanelOnay->isVisible());
    EXPECT_TRUE(w.isVisible());
    QTest::keyClick(&w, Qt::Key_Escape);
    QTest::mouseClick(w.BtnIptal, Qt::LeftButton);
    EXPECT_TRUE(w.isVisible());
    QTest::keyClick(&w, Qt::Key_Escape);
    QTest::mouseClick(w.BtnTamam, Qt::LeftButton);
    EXPECT_FALSE(w.isVisible());
}

TEST(CalcWindow, ComponentKeepsOneWindow)
{
    Calculator calc;
    calc.CalcCaption = QStringLiteral("MERVATON");
    calc.ClipBoardCopy = false;
    EXPECT_EQ(calc.About(), QStringLiteral("s1.06"));
    calc.Execute();
    ASSERT_TRUE(calc.isOpen());
    CalculatorWindow* first = calc.window();
    EXPECT_EQ(first->windowTitle(), QStringLiteral("MERVATON Hesap Makinesi"));
    EXPECT_EQ(first->CaptionLine->text(), QStringLiteral("MERVATON"));
    QApplication::clipboard()->setText(QStringLiteral("önceki"));
    type(first, "2+2");
    QTest::keyClick(first, Qt::Key_Return);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("önceki")); // ClipBoardCopy off
    first->hide();
    calc.Execute();
    EXPECT_EQ(calc.window(), first);
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(first->Display->text(), QStringLiteral("4"));
    // Closed, the window is freed and the next Execute starts a fresh one.
    QTest::keyClick(first, Qt::Key_Escape);
    QTest::keyClick(first, Qt::Key_Escape);
    EXPECT_TRUE(testenv::waitUntil([&] { return !calc.isOpen(); }));
    calc.Execute();
    ASSERT_TRUE(calc.isOpen());
    EXPECT_EQ(calc.window()->Display->text(), QStringLiteral("0"));
    EXPECT_EQ(calc.window()->Tape->count(), 0);
}

TEST(CalcWindow, ModalVariant)
{
    Calculator calc;
    calc.NewWindow = false;
    onNextModal<CalculatorWindow>([&calc](CalculatorWindow* w) {
        EXPECT_TRUE(calc.isOpen());
        EXPECT_TRUE(w->isModal());
        QTest::keyClick(w, '9');
        QTest::keyClick(w, Qt::Key_Escape); // resets
        QTest::keyClick(w, Qt::Key_Escape); // closes
    });
    calc.Execute();
    EXPECT_FALSE(calc.isOpen()); // freed when it returned
}
