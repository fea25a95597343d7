#pragma once
// The words bash offers after tavrion-cli (resources/completion/tavrion-cli asks for them with
// the hidden `tavrion-cli --complete WORD...`), taken from the parser's own table.
#include <QStringList>

// Said instead of words where a file or a folder name comes next.
inline constexpr const char* CompleteFile = ":dosya";
inline constexpr const char* CompleteFolder = ":dizin";

// The candidates for the word after `before` (the words typed so far, without the program's
// name): the commands, the options of the command given, or the values of the option just typed.
QStringList CompletionWords(const QStringList& before);
