#pragma once
// tavrion-cli diagram: the tree screens' diagram (descendants, ancestors, by spouse) of one
// person as a picture file or as text, built, laid out and painted by the screens' own code.
#include "CliArgs.h"
#include "family/trees/DiagramTree.h"

#include <QTextStream>

namespace fb {
class Database;
}

// Needs a QGuiApplication. Notes the user should read but that do not stop the diagram (bad
// settings, unreadable photographs) go to err. Throws CommandError.
void RunDiagram(fb::Database& db, const CliArgs& args, QTextStream& out, QTextStream& err);

// The tree as text, one line per node in pre-order: two blanks per level, then key, box kind
// and caption separated by tabs; the caption's line breaks as " | ".
QString DiagramTreeText(const TreeNodes& tree);
