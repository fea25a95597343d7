#pragma once
// tavrion-cli share: the family as one web page.
#include "CliArgs.h"

#include <QTextStream>

namespace fb {
class Database;
}

void RunShare(fb::Database& db, const CliArgs& args, QTextStream& out, QTextStream& err);
