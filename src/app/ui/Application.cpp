/*
 * Starts a Qt application under the program's name, shows one label, and returns the event loop's
 * exit code.
 */
#include "app/ui/Application.h"

#include <QApplication>
#include <QLabel>

namespace velmora {

int runApplication(int argc, char* argv[]) {
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("Вельмора"));
    QLabel label(QStringLiteral("Вельмора - учет личных финансов"));
    label.show();
    return app.exec();
}

} // namespace velmora
