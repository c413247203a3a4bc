/*
 * Decides where the program works and parses its command line; parseCommandLine stops at the first
 * bad argument and leaves the message in error. chooseProgramFolder tries an explicit folder
 * first, then the program file's folder if it holds base/ and can be written, and otherwise the
 * user data folder. An explicit or user data folder is created, tested with a probe file and given
 * the sample book when it lacks base/. Help is looked for in the chosen folder, then beside the
 * program, and otherwise in the share folder.
 */
#include "shell/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

namespace velmora {

namespace {

QString withSlash(QString path) {
    // cleanPath drops doubled slashes and resolves "..": "/opt/v/bin/../share/velmora" becomes
    // "/opt/v/share/velmora/".
    path = QDir::cleanPath(path);
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    return path;
}

// Whether a file can really be made in `folder` (permission bits alone do
// not tell for root, or for a read-only file system).
bool writable(const QString& folder) {
    // QTemporaryFile replaces XXXXXX with random characters and by default removes the file when
    // probe is destroyed.
    QTemporaryFile probe(folder + QStringLiteral(".velmora-probe-XXXXXX"));
    return probe.open();
}

// Copies the files of `from` into `to` (not recursive: the book is flat).
bool copyFolder(const QString& from, const QString& to) {
    if (!QDir().mkpath(to))
        return false;
    const QDir source(from);
    for (const QString& name : source.entryList(QDir::Files)) {
        const QString target = QDir(to).filePath(name);
        // Files already present are kept, not overwritten; only a failed copy of a missing file
        // fails the whole copy.
        if (!QFile::exists(target) && !QFile::copy(source.filePath(name), target))
            return false;
        // Owner read and write are set so that a book copied from read-only install files can
        // still be saved; a failure here is not checked.
        QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
    }
    return true;
}

} // namespace

LaunchOptions parseCommandLine(const QStringList& arguments) {
    LaunchOptions o;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            o.help = true;
        } else if (a == QLatin1String("--version")) {
            o.version = true;
        } else if (a == QLatin1String("--folder")) {
            // "--folder" as the last argument, or followed by an empty one, is an error. Otherwise
            // the next argument is consumed as it is, so "--folder --help" takes "--help" as the
            // folder.
            if (i + 1 >= arguments.size() || arguments[i + 1].isEmpty()) {
                o.error = QStringLiteral("velmora: --folder needs a folder");
                return o;
            }
            o.folder = arguments[++i];
        } else if (a.startsWith(QLatin1String("--folder="))) {
            // mid(9) skips the nine characters of "--folder=", so "--folder=/tmp/h" gives
            // "/tmp/h".
            o.folder = a.mid(9);
            if (o.folder.isEmpty()) {
                o.error = QStringLiteral("velmora: --folder needs a folder");
                return o;
            }
        } else {
            // Any other argument, positional ones included, ends parsing with an error.
            o.error = QStringLiteral("velmora: unknown option '%1' (see velmora --help)").arg(a);
            return o;
        }
    }
    return o;
}

QString programVersion() {
    return QStringLiteral("1.5");
}

QString versionText() {
    return QStringLiteral("Вельмора %1\n").arg(programVersion());
}

QString usageText() {
    return QStringLiteral(
        "Usage: velmora [--folder DIR]\n"
        "Вельмора — учет личных финансов семьи.\n"
        "\n"
        "  --folder DIR  work in DIR: its base/ holds the book (a second household,\n"
        "                or a copy for trying things); a new folder gets the sample book\n"
        "  --help        print this text and end\n"
        "  --version     print the version and end\n"
        "\n"
        "Without --folder the program works beside its program file when that folder\n"
        "holds base/ and can be written, and otherwise in the user's data folder.\n");
}

QString installedShareFolder(const QString& programFileFolder) {
    // For example, "/usr/bin" gives "/usr/share/velmora/".
    return withSlash(QDir(programFileFolder).filePath(QStringLiteral("../share/velmora")));
}

ProgramPlace chooseProgramFolder(const QString& programFileFolder, const QString& explicitFolder,
                                 const QString& userDataFolder, const QString& shareFolder) {
    ProgramPlace place;
    const QString own = withSlash(programFileFolder);
    const QString share = withSlash(shareFolder);
    auto helpFor = [&](const QString& folder) {
        if (QFileInfo(folder + QStringLiteral("help/index.html")).exists())
            return folder + QStringLiteral("help/");
        if (QFileInfo(own + QStringLiteral("help/index.html")).exists())
            return own + QStringLiteral("help/");
        return share + QStringLiteral("help/");
    };
    // A folder without a book gets the delivered sample, as the first start of a household.
    auto prepare = [&](const QString& folder) -> QString {
        if (!QDir().mkpath(folder))
            return QStringLiteral("velmora: cannot create the folder %1").arg(folder);
        if (!writable(folder))
            return QStringLiteral("velmora: the folder %1 cannot be written").arg(folder);
        // An existing base/ is left untouched and gets no sample.
        if (QFileInfo(folder + QStringLiteral("base")).isDir())
            return {};
        // The share folder's sample is tried first, then one in the parent of the program file's
        // folder.
        for (const QString& sample : {share + QStringLiteral("sample-base"),
                                      own + QStringLiteral("../sample-base")}) {
            if (QFileInfo(sample).isDir()) {
                if (!copyFolder(sample, folder + QStringLiteral("base")))
                    return QStringLiteral("velmora: cannot copy the sample book into %1")
                        .arg(folder);
                return {};
            }
        }
        return {}; // no sample delivered: the load reports the missing book
    };

    if (!explicitFolder.isEmpty()) {
        // A relative folder is resolved against the current directory.
        place.folder = withSlash(QDir(explicitFolder).absolutePath());
        place.error = prepare(place.folder);
    } else if (QFileInfo(own + QStringLiteral("base")).isDir() && writable(own)) {
        place.folder = own;
    } else {
        place.folder = withSlash(userDataFolder);
        place.error = prepare(place.folder);
    }
    // The help folder is set in all three cases, even when place.error is set.
    place.helpFolder = helpFor(place.folder);
    return place;
}

} // namespace velmora
