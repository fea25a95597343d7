/*
 * Builds a row widget holding one fixed-size tool button per NavigatorButton entry, in vector
 * order. Each button is handed back through the entry's member pointer so the caller can reach it
 * later, and is wired to the entry's click function.
 */
#include "controls/NavigatorBar.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QToolButton>

QWidget* BuildNavigatorBar(QWidget* parent, const std::vector<NavigatorButton>& buttons, int buttonWidth)
{
    auto* bar = new QWidget(parent);
    bar->setObjectName(QStringLiteral("DBNavigator1"));
    auto* l = new QHBoxLayout(bar);
    l->setContentsMargins(4, 2, 4, 2);
    l->setSpacing(1);
    for (const NavigatorButton& b : buttons) {
        auto* t = new QToolButton(bar);
        t->setObjectName(QString::fromLatin1(b.name));
        t->setToolTip(QString::fromUtf8(b.hint));
        t->setIcon(QApplication::style()->standardIcon(b.icon));
        t->setFixedSize(buttonWidth, 26);
        t->setFocusPolicy(Qt::NoFocus);
        // The bar is the connection's context object, so the click function is dropped when the
        // bar is destroyed.
        QObject::connect(t, &QToolButton::clicked, bar, b.click);
        *b.member = t;
        l->addWidget(t);
    }
    // The trailing stretch keeps the buttons packed at the left edge however wide the bar grows.
    l->addStretch();
    return bar;
}
