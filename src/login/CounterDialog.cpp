/*
 * Builds a modal dialog that edits one counter value as digits only, and applies the result to the
 * data module. RunSetCounter fills the field from the CRNO value of Ayar_Ds and shows the dialog
 * modally. When it is accepted, RunSetCounter passes the typed text to SetCounter and shows any
 * non-empty text that call returns. The validator on the line edit and the dialog's event filter
 * together keep the text to digits. Enter pressed in the field accepts the dialog the same way
 * Uygula does.
 */
#include "login/CounterDialog.h"

#include "core/Messages.h"
#include "core/Routines.h"
#include "data/DataModule.h"
#include "data/SettingsRecord.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

CounterDialog::CounterDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("K_OtoNoF"));
    setWindowTitle(MainWindowCaption());

    Header = new QLabel(QStringLiteral("Otomatik Numara Servisi"), this);
    Header->setObjectName(QStringLiteral("ZYFormHeader1"));
    QFont f = Header->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.3);
    Header->setFont(f);
    Header->setStyleSheet(QStringLiteral("QLabel { background: #1f4e79; color: white; padding: 8px; }"));

    fieldCaptionLabel = new QLabel(this);
    fieldCaptionLabel->setObjectName(QStringLiteral("Label1"));
    counterEdit = new QLineEdit(this);
    counterEdit->setObjectName(QStringLiteral("Edit1"));
    // Eighteen digits at most, so the largest text that can be typed is 999999999999999999, which
    // still fits in a signed 64-bit integer.
    counterEdit->setMaxLength(18);
    // The key filter stops typed characters; the validator stops pasted ones.
    counterEdit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), counterEdit));
    // The dialog sees each key press of the edit before the edit does, so eventFilter can swallow
    // keys.
    counterEdit->installEventFilter(this);

    BtnUygula = new QPushButton(QStringLiteral("Uygula"), this);
    BtnUygula->setObjectName(QStringLiteral("BtnUygula"));
    BtnUygula->setToolTip(QStringLiteral("Değişikliği Uygula"));
    // No button is pressed by Enter; Enter in the field is handled by eventFilter instead.
    BtnUygula->setAutoDefault(false);
    BtnIptal = new QPushButton(QStringLiteral("İptal"), this);
    BtnIptal->setObjectName(QStringLiteral("BtnIptal"));
    BtnIptal->setToolTip(QStringLiteral("Değişikliği uygulamadan pencereyi kapat"));
    BtnIptal->setAutoDefault(false);
    connect(BtnUygula, &QPushButton::clicked, this, &QDialog::accept);
    connect(BtnIptal, &QPushButton::clicked, this, &QDialog::reject);

    auto* body = new QVBoxLayout;
    body->setContentsMargins(12, 12, 12, 12);
    body->addWidget(fieldCaptionLabel);
    body->addWidget(counterEdit);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BtnUygula);
    buttons->addWidget(BtnIptal);
    body->addLayout(buttons);
    auto* top = new QVBoxLayout(this);
    top->setContentsMargins(0, 0, 0, 0);
    top->addWidget(Header);
    top->addLayout(body);
    setFixedWidth(320);
}

void CounterDialog::setFieldCaption(const QString& caption) { fieldCaptionLabel->setText(caption); }
void CounterDialog::setValueText(const QString& text) { counterEdit->setText(text); }
QString CounterDialog::valueText() const { return counterEdit->text(); }

bool CounterDialog::eventFilter(QObject* watched, QEvent* event)
{
    // Only key presses on the counter field are inspected; every other event goes to QDialog
    // unchanged.
    if (watched == counterEdit && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // Accepting here has the same effect as Uygula: exec returns Accepted and
            // RunSetCounter applies the text.
            accept();
            return true;
        }
        // Backspace, Delete and the shortcuts (pasted text passes the validator) are left alone.
        if (key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Delete
            || (key->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)))
            return false;
        // Worked case: typing "a" gives text "a", which is not a digit, so the key is consumed;
        // "7" passes to the edit.
        const QString t = key->text();
        // Digits only; keys without text (arrows, Home, End) still move the cursor.
        if (!t.isEmpty() && !(t.size() == 1 && t.at(0) >= QLatin1Char('0') && t.at(0) <= QLatin1Char('9')))
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

void RunSetCounter(DataModule& m, QWidget* parent, const QString& fieldCaption)
{
    CounterDialog dialog(parent);
    dialog.setFieldCaption(fieldCaption);
    // The field starts with the current CRNO text, so the user edits the stored value rather than
    // typing it anew.
    dialog.setValueText(m.Ayar_Ds.text(QStringLiteral("CRNO")));
    // Closing or İptal leaves the counter untouched.
    if (dialog.exec() != QDialog::Accepted)
        return;
    // An empty return counts as success and nothing is shown; any other text is shown to the user
    // as information.
    if (const QString refusal = SetCounter(m, dialog.valueText()); !refusal.isEmpty())
        ShowInfo(refusal);
}
