#pragma once
// The standard message boxes every screen uses. All of them go through the front end.
#include "core/FrontEnd.h"

#include <QString>

// Caption: the application's current title + " - Bilgi"; information icon; OK.
void ShowInfo(const QString& text);

// A message with its own caption and icon and an OK button ("Bilgi", "Dikkat", ...).
void ShowMessage(const QString& caption, const QString& text, MsgIcon icon = MsgIcon::Information);

// The two fixed questions (caption "Soru", question icon):
//   1 "Bu kaydı silmek istediğinizden emin misiniz?"             Yes/No, No preselected
//   2 "Kart üzerindeki değişiklikleri kaydetmek ister misiniz?"  Yes/No/Cancel, Yes preselected
// Returns the button pressed.
MsgButton ConfirmBox(int kind);

// Yes/No question with the caption "Soru"; Yes is preselected unless noPreselected is set.
MsgButton QuestionBox(const QString& text, bool noPreselected = false);

// A file the program could not write (a settings file, the error log): says so once per file
// and run, "<what> yazılamadı: <path>" with the reason, so nothing is lost without a word.
void ShowWriteFailureOnce(const QString& what, const QString& path, const QString& reason);
