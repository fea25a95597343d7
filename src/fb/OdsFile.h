#pragma once
// The on-disk structure of a database file read from its header page, without attaching: the
// only way to learn the version of a file this engine refuses to open.
#include "fb/FbError.h"
#include "fb/Firebird.h"

#include <QString>

namespace fb {

// The structure this engine (Firebird 3) opens; every other major version is refused at attach.
inline constexpr int SupportedOdsMajor = 12;

// Throws Error with a Turkish message when the file is missing, unreadable or no database.
OdsVersion fileOdsVersion(const QString& path);

// The engine refused the file because of its on-disk structure (by code, then by wording).
bool isWrongOdsError(const Error& e);

} // namespace fb
