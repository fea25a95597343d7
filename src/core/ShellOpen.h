#pragma once
// Opening a file, a program or an address the way the desktop would.
#include <QString>
#include <QUrl>

// Asks the desktop to open file (a path, or a URL such as "mailto:..." or "https://...").
// A missing local file only returns false. Parameters are handed on only when file is a
// program; documents go to their default handler, which takes none.
bool ShellOpen(const QString& file, const QString& parameters = QString());
// The URL ShellOpen hands to the desktop for file.
QUrl shellUrl(const QString& file);
