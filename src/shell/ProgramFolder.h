#pragma once

#include <QString>
#include <QStringList>

namespace velmora {

// What the command line asks for.
struct LaunchOptions {
    bool help = false;    // --help: print the usage and end
    bool version = false; // --version: print the version and end
    QString folder;       // --folder DIR: work in DIR
    QString error;        // an unknown option or a missing value; the program ends with status 2
};

// Reads the arguments after the program's name.
LaunchOptions parseCommandLine(const QStringList& arguments);

// The texts --help and --version print.
QString usageText();
QString versionText();
// The program's own version, as the update check compares it.
QString programVersion();

// Where the program works: the program folder (base/, velmora.ini, the lock,
// exports, backups and logs go there) and the folder of the help pages.
struct ProgramPlace {
    QString folder;     // ends in "/"
    QString helpFolder; // ends in "/"
    QString error;      // why no folder can be used; the program ends with status 2
};

// Chooses and prepares the program folder. `explicitFolder` (from --folder)
// wins and must be usable. Otherwise the folder of the program file is used
// when it holds base/ and can be written (a build or a portable copy); else
// `userDataFolder` (the user's own data folder), where a first start copies
// the delivered sample book. `shareFolder` holds what an installation
// delivers: help/ and sample-base/.
ProgramPlace chooseProgramFolder(const QString& programFileFolder, const QString& explicitFolder,
                                 const QString& userDataFolder, const QString& shareFolder);

// The folder beside an installed program where its delivered files are
// (…/bin/velmora → …/share/velmora/).
QString installedShareFolder(const QString& programFileFolder);

} // namespace velmora
