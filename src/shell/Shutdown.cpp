/*
 * Runs the main window's close in two steps, the settings write of FormCloseQuery and then the
 * book save of FormClose, joined by closeSequence behind the shell's closed flag so that they run
 * once until allowCloseAgain clears it. The message and log helpers report the file and reason the
 * book recorded for a failed save.
 */
#include "shell/Shutdown.h"

#include "book/Book.h"
#include "shell/Shell.h"

#include <QFile>
#include <cstdio>

namespace velmora {

void FormCloseQuery(Shell& shell) {
    Book& book = shell.book;
    if (book.loadFailed)
        return; // the settings read at start may be incomplete; keep the files as they are
    try {
        book.tbSets.checkBrowseMode();
        // Emptied first, so that afterwards tbSets holds only the rows the options hook writes
        // now.
        book.tbSets.emptyTable();
        callHook(shell.hooks.optionsSaveProcess);
        callHook(shell.hooks.saveIni);
    } catch (...) {
        // Settings that cannot be written must not keep the program open.
    }
}

bool FormClose(Shell& shell) {
    Book& book = shell.book;
    if (book.loadFailed) {
        book.merge();
        return true; // nothing may be written; the files stay as they were
    }
    return book.saveAll();
}

bool closeSequence(Shell& shell) {
    if (shell.closed)
        return true;
    // Set before either step, so a close request that arrives while they run returns true at once.
    shell.closed = true;
    // A deferred-start timeout that arrives after this finds the start no longer due.
    shell.timerEnabled = false;
    FormCloseQuery(shell);
    return FormClose(shell);
}

void allowCloseAgain(Shell& shell) {
    shell.closed = false;
}

QString saveFailureMessage(const Book& book) {
    return QStringLiteral("Не удалось сохранить базу данных!\n"
                          "Файл: %1\n"
                          "Причина: %2\n"
                          "Файлы базы на диске остались прежними, изменения пока не сохранены. "
                          "Освободите место на диске или откройте доступ к папке base и "
                          "закройте программу ещё раз.")
        .arg(book.saveErrorFile, book.saveErrorReason);
}

bool logSaveFailure(const Book& book, const QDateTime& when) {
    const QByteArray line =
        (when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) +
         QStringLiteral(" Не удалось сохранить базу данных при завершении программы: файл %1: "
                        "%2. Изменения этого сеанса не сохранены, файлы базы остались прежними.")
             .arg(book.saveErrorFile, book.saveErrorReason))
            .toUtf8() +
        '\n';
    // Standard error comes first, so the reason is still reported when the log file cannot be
    // opened.
    std::fwrite(line.constData(), 1, size_t(line.size()), stderr);
    std::fflush(stderr);
    QFile log(book.programPath(QString::fromLatin1(LogFileName)));
    if (!log.open(QIODevice::WriteOnly | QIODevice::Append))
        return false;
    // A short write counts as a failure.
    const bool ok = log.write(line) == line.size();
    log.close();
    return ok;
}

} // namespace velmora
