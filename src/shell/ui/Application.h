#pragma once

#include <QString>

namespace velmora {

// Program entry: the pause, the single-copy check, the main window, the loop.
int runApplication(int argc, char* argv[]);

// The folder that holds the running program file, ending in "/".
QString runningProgramFolder(const char* argv0);

} // namespace velmora
