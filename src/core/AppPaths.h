#pragma once
#include <QString>

// ProgramDir is TAVRION_HOME when set, otherwise the program file's folder; an installed copy
// (in a "bin" folder) uses the user's data folder + "tavrion". Every path ends with a separator.
QString ProgramDir();
QString DataDir();
QString IniDir(); // created with its parents when missing
