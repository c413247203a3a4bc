// velmora-cli: builds a report of a book headless and prints its text, for
// scripts, for checking a book and for comparing with other tools. It reads
// the table files and writes nothing.
//
//   velmora-cli report NAME [--user CODE|--all] [--month M --year Y]
//               [--from D --to D] [--folder DIR] [--now YYYY-MM-DDTHH:MM:SS] [--chart]

#include "book/Book.h"
#include "report/ReportCommand.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QTextStream>

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    // As the program does: a system without a locale reads like a Russian one.
    if (QLocale().language() == QLocale::C)
        QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    QTextStream out(stdout);
    QTextStream err(stderr);
    out.setEncoding(QStringConverter::Utf8);
    err.setEncoding(QStringConverter::Utf8);

    const auto parsed = velmora::parseReportCommand(app.arguments().mid(1));
    if (const QString* problem = std::get_if<QString>(&parsed)) {
        err << *problem << '\n';
        return 2;
    }
    const velmora::ReportCommand& command = std::get<velmora::ReportCommand>(parsed);

    // The folder of the program (holding base/), or the data folder itself.
    QString folder = command.folder.isEmpty() ? app.applicationDirPath() : command.folder;
    if (!QFileInfo::exists(folder + QStringLiteral("/base")) &&
        QFileInfo::exists(folder + QStringLiteral("/outlist.adb")))
        folder = QFileInfo(folder).absoluteDir().absolutePath();
    velmora::Book book(folder);
    if (!book.load()) {
        err << book.loadError << '\n';
        return 1;
    }
    const auto result = velmora::runReportCommand(book, command);
    if (const QString* problem = std::get_if<QString>(&result)) {
        err << *problem << '\n';
        return 2;
    }
    for (const QString& line :
         velmora::reportDump(std::get<velmora::ReportOutput>(result), command.chart))
        out << line << '\n';
    return 0;
}
