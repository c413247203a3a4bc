#pragma once

namespace velmora {

// Program entry: the pause, the single-copy check, the main window, the loop.
int runApplication(int argc, char* argv[]);

} // namespace velmora
