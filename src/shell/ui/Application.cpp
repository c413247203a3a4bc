#include "shell/ui/Application.h"

#include "book/DecimalSeparator.h"
#include "shell/ProgramLock.h"
#include "shell/ProgramFolder.h"
#include "shell/Shutdown.h"
#include "shell/ui/MainForm.h"
#include "shell/ui/Modules.h"
#include "shell/ui/OutsideEnd.h"
#include "shell/ui/SignalBridge.h"
#include "shell/ui/StartTrace.h"

#include <QApplication>
#include <QLocale>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QSessionManager>
#include <QStandardPaths>
#include <QTranslator>
#include <cstdio>

namespace velmora {

QString userDataFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/velmora");
}

QString runningProgramFolder(const char* argv0) {
    QFileInfo exe(QStringLiteral("/proc/self/exe"));
    QString folder = exe.exists() ? QFileInfo(exe.canonicalFilePath()).absolutePath()
                                  : QFileInfo(QString::fromLocal8Bit(argv0)).absolutePath();
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

int runApplication(int argc, char* argv[], const QString& folderOption) {
    // The program folder: --folder, the program's own folder when it holds a
    // book and can be written, or else the user's data folder.
    const QString own = runningProgramFolder(argc > 0 ? argv[0] : "");
    const ProgramPlace place =
        chooseProgramFolder(own, folderOption, userDataFolder(), installedShareFolder(own));
    if (!place.error.isEmpty()) {
        std::fprintf(stderr, "%s\n", place.error.toLocal8Bit().constData());
        return 2;
    }
    const QString folder = place.folder;

    // One copy per program folder: a second start ends at once, silently
    // (after waiting briefly for a copy that is still closing).
    ProgramLock lock(folder);
    const ProgramLock::Result locked = lock.acquire();
    if (locked == ProgramLock::Result::HeldByAnother)
        return 0;

    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("Вельмора"));
    QTranslator qtbase;
    if (qtbase.load(QStringLiteral("qtbase_ru"),
                    QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        app.installTranslator(&qtbase);
    // A desktop without a locale (C/POSIX) still gets Russian dates and
    // decimal separators, as the rest of the interface is Russian.
    if (QLocale::system().language() == QLocale::C)
        QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    initDecimalSeparator();

    // Without a lock two copies could overwrite each other's work: say why and stop.
    if (locked == ProgramLock::Result::Failed) {
        std::fprintf(stderr, "%s\n", lock.failureMessage().toLocal8Bit().constData());
        QMessageBox::critical(nullptr, QStringLiteral("Ошибка"), lock.failureMessage());
        return 1;
    }

    TMainForm form(folder);
    form.shell().pages.helpFolder = place.helpFolder;
    // Ended from outside (kill, logout): the window closes the normal way,
    // which saves the book; open dialogs and their nested loops end too.
    auto endFromOutside = [&form] {
        endAfterDialogs([&form] {
            form.close();
            QCoreApplication::exit(0);
        });
    };
    SignalBridge signals_(endFromOutside);
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &form,
                     [endFromOutside](QSessionManager&) { endFromOutside(); });
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &form,
                     [&form] { closeSequence(form.shell()); });

    installModules(form);
    traceFirstPaint(form.page(QStringLiteral("tsList")));
    form.start();
    if (form.shell().closed)
        return 0;
    form.show();
    return app.exec();
}

} // namespace velmora
