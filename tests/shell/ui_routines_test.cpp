// Screen routines: modal screens and Enter as Tab.
#include "TestSupport.h"
#include "ui/UiRoutines.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

// ---------------------------------------------------------------- ShowModalForm

namespace {
class ProbeForm;
// ShowModalForm is handed this reference; the form compares itself with it while its modal run is
// going, and the test expects it to be null again afterwards.
ProbeForm* g_probe = nullptr;
int g_created = 0;
int g_destroyed = 0;
bool g_refSetWhileShown = false;

class ProbeForm : public QDialog {
public:
    explicit ProbeForm(int result)
    {
        ++g_created;
        // A zero-delay single shot fires only once an event loop runs, which here is the form's
        // own modal run, so the check sees the form visible; done() then ends that run with the
        // value the constructor received.
        QTimer::singleShot(0, this, [this, result] {
            g_refSetWhileShown = (g_probe == this) && isVisible();
            done(result);
        });
    }
    ~ProbeForm() override { ++g_destroyed; }
};
} // namespace

TEST(ShowModalFormTest, ReferenceIsHeldWhileShownAndClearedAfter)
{
    g_created = g_destroyed = 0;
    // The test expects the value passed in to come back as the run's result, the form to have been
    // destroyed once, and the reference to be cleared.
    EXPECT_EQ(ShowModalForm(g_probe, 7), 7);
    EXPECT_TRUE(g_refSetWhileShown);
    EXPECT_EQ(g_probe, nullptr);
    EXPECT_EQ(g_destroyed, 1);

    g_refSetWhileShown = false;
    EXPECT_EQ(ShowModalForm(g_probe, QDialog::Accepted), int(QDialog::Accepted));
    EXPECT_TRUE(g_refSetWhileShown);
    EXPECT_EQ(g_created, 2); // a fresh screen the second time
    EXPECT_EQ(g_destroyed, 2);
    EXPECT_EQ(g_probe, nullptr);
}

// ---------------------------------------------------------------- FocusNextControl

namespace {
// A data field that swallows Enter and moves on, as the cards do.
class EnterAsTab : public QObject {
public:
    explicit EnterAsTab(QWidget* form) : m_form(form) {}
    bool eventFilter(QObject*, QEvent* e) override
    {
        // Return presses are consumed here, so the line edit never sees them, and focus moves on
        // through FocusNextControl; every other event goes on to its target.
        if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Return) {
            FocusNextControl(m_form);
            return true;
        }
        return false;
    }

private:
    QWidget* m_form;
};
} // namespace

TEST(FocusNextControlTest, EnterMovesToNextFieldOnceHandled)
{
    QWidget form;
    auto* layout = new QVBoxLayout(&form);
    auto* e1 = new QLineEdit(&form);
    auto* e2 = new QLineEdit(&form);
    auto* e3 = new QLineEdit(&form);
    layout->addWidget(e1);
    layout->addWidget(e2);
    layout->addWidget(e3);
    form.show();
    form.activateWindow();
    ASSERT_TRUE(testenv::waitActive(&form));
    e1->setFocus();
    ASSERT_EQ(form.focusWidget(), e1);

    ASSERT_TRUE(FocusNextControl(&form));
    EXPECT_EQ(form.focusWidget(), e1); // posted, not yet handled
    // Focus reaches the next field only once the posted event is handled, and nothing is typed
    // into the first field on the way.
    QCoreApplication::processEvents();
    EXPECT_EQ(form.focusWidget(), e2);
    EXPECT_TRUE(e1->text().isEmpty());

    EnterAsTab filter(&form);
    e2->installEventFilter(&filter);
    QTest::keyClick(e2, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(form.focusWidget(), e3);

    QWidget empty;
    // A form without focusable fields and a null form both report false.
    EXPECT_FALSE(FocusNextControl(&empty));
    EXPECT_FALSE(FocusNextControl(nullptr));
}
