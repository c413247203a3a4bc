// velmora-mkbook: turns the readable source of a book (one JSON file per
// table) into the table files of a data folder, or checks that a data
// folder loads.
//
//   velmora-mkbook SOURCE_FOLDER DATA_FOLDER
//   velmora-mkbook --check DATA_FOLDER

#include "book/BookSource.h"
#include "extras/TipsFile.h"
#include "store/Field.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    QTextStream err(stderr);
    if (args.size() == 2 && args[0] == QLatin1String("--check")) {
        QStringList problems = velmora::booksource::checkBook(args[1]);
        if (const QString tips = velmora::tipsfile::check(args[1]); !tips.isEmpty())
            problems << tips;
        for (const QString& p : problems)
            err << p << '\n';
        return problems.isEmpty() ? 0 : 1;
    }
    if (args.size() == 2 && !args[0].startsWith(QLatin1String("--"))) {
        try {
            velmora::booksource::buildBook(args[0], args[1]);
            velmora::tipsfile::build(args[0], args[1]); // the tips of the day, when the source has them
        } catch (const velmora::TableError& e) {
            err << e.message() << '\n';
            return 1;
        }
        return 0;
    }
    err << "usage: velmora-mkbook SOURCE_FOLDER DATA_FOLDER\n"
           "       velmora-mkbook --check DATA_FOLDER\n";
    return 2;
}
