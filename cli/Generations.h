#pragma once
// tavrion-cli generations: the fifteen ancestor boxes of one person, as the generations
// browser fills them.
#include "CliArgs.h"

#include <QTextStream>

namespace fb {
class Database;
}

void RunGenerations(fb::Database& db, const CliArgs& args, QTextStream& out);
