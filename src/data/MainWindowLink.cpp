/*
 * Keeps the registered main window in one file-local pointer that setMainWindow replaces.
 */
#include "data/MainWindowLink.h"

namespace {
MainWindowLink* g_link = nullptr;
}

MainWindowLink* CurrentMainWindow() { return g_link; }
void setMainWindow(MainWindowLink* link) { g_link = link; }
