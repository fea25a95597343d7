#pragma once
// Starting a tools-menu entry's file: a program, a desktop entry's command, or any other file
// through the desktop's handler. No widgets.
#include <QString>
#include <QStringList>

#include <optional>

namespace toollauncher {

enum class Result { Started, Missing, Failed };

struct Command {
    QString program;
    QStringList arguments;
};
// The Exec line of a desktop entry with its field codes (%f, %U, ...) left out; nothing when the
// file has no usable Exec line.
std::optional<Command> desktopEntryCommand(const QString& path);

Result launch(const QString& file);

// The texts the main window shows for an entry that did not start.
QString missingFixedText(const QString& file);
QString missingText(const QString& file);
QString failedText(const QString& file);

} // namespace toollauncher
