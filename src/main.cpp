/*
 * Reads the command line from argv[1] on, decoded with the local 8-bit codec. An argument error is
 * printed to stderr with exit code 2; help or version text goes to stdout with 0. Otherwise the
 * unchanged argc and argv and the chosen folder go to runApplication.
 */
#include "shell/ProgramFolder.h"
#include "shell/ui/Application.h"

#include <QString>
#include <QStringList>
#include <cstdio>

int main(int argc, char* argv[]) {
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const velmora::LaunchOptions options = velmora::parseCommandLine(arguments);
    // Answered before any window or lock: these work without a display.
    if (!options.error.isEmpty()) {
        std::fprintf(stderr, "%s\n", options.error.toLocal8Bit().constData());
        return 2;
    }
    if (options.help) {
        std::fputs(velmora::usageText().toLocal8Bit().constData(), stdout);
        return 0;
    }
    if (options.version) {
        std::fputs(velmora::versionText().toLocal8Bit().constData(), stdout);
        return 0;
    }
    return velmora::runApplication(argc, argv, options.folder);
}
