#pragma once

#include <QString>

namespace velmora {

// Program entry: the program folder (`folderOption` from --folder, else the
// program's own or the user's data folder), the single-copy check, the main
// window, the loop. Status 2 when no folder can be used.
int runApplication(int argc, char* argv[], const QString& folderOption = QString());

// The user's own data folder (~/.local/share/velmora).
QString userDataFolder();

// The folder that holds the running program file, ending in "/".
QString runningProgramFolder(const char* argv0);

} // namespace velmora
