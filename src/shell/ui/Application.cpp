#include "shell/ui/Application.h"

#include "book/DecimalSeparator.h"
#include "shell/Shutdown.h"
#include "shell/ui/MainForm.h"
#include "shell/ui/Modules.h"
#include "shell/ui/SignalBridge.h"

#include <QApplication>
#include <QLocale>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLockFile>
#include <QSessionManager>
#include <QThread>
#include <QTranslator>

namespace velmora {

QString runningProgramFolder(const char* argv0) {
    QFileInfo exe(QStringLiteral("/proc/self/exe"));
    QString folder = exe.exists() ? QFileInfo(exe.canonicalFilePath()).absolutePath()
                                  : QFileInfo(QString::fromLocal8Bit(argv0)).absolutePath();
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

int runApplication(int argc, char* argv[]) {
    QThread::msleep(600);

    // One copy per program folder: a second start ends at once, silently.
    // The lock goes with the process, so a crashed copy does not block the next.
    const QString folder = runningProgramFolder(argc > 0 ? argv[0] : "");
    QLockFile lock(folder + QStringLiteral("velmora.lock"));
    lock.setStaleLockTime(0);
    // A folder where no lock can be made at all still lets the program run.
    if (!lock.tryLock(0) && lock.error() == QLockFile::LockFailedError)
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

    TMainForm form(folder);
    // Ended from outside (kill, logout): the window closes the normal way,
    // which saves the book; open dialogs and their nested loops end too.
    auto endFromOutside = [&form] {
        form.close();
        QCoreApplication::exit(0);
    };
    SignalBridge signals_(endFromOutside);
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &form,
                     [endFromOutside](QSessionManager&) { endFromOutside(); });
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &form,
                     [&form] { closeSequence(form.shell()); });

    installModules(form);
    form.start();
    if (form.shell().closed)
        return 0;
    form.show();
    return app.exec();
}

} // namespace velmora
