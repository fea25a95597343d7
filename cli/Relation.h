#pragma once
// tavrion-cli relation: what the second --person is to the first, and the chains behind it.
#include "CliArgs.h"

#include <QTextStream>

namespace fb {
class Database;
}

void RunRelation(fb::Database& db, const CliArgs& args, QTextStream& out);
