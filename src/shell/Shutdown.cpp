#include "shell/Shutdown.h"

#include "book/Book.h"
#include "shell/Shell.h"

namespace velmora {

void FormCloseQuery(Shell& shell) {
    Book& book = shell.book;
    if (book.loadFailed)
        return; // the settings read at start may be incomplete; keep the files as they are
    try {
        book.tbSets.checkBrowseMode();
        book.tbSets.emptyTable();
        callHook(shell.hooks.optionsSaveProcess);
        callHook(shell.hooks.saveIni);
    } catch (...) {
        // Settings that cannot be written must not keep the program open.
    }
}

bool FormClose(Shell& shell) {
    return shell.book.saveAll();
}

void closeSequence(Shell& shell) {
    if (shell.closed)
        return;
    shell.closed = true;
    shell.timerEnabled = false;
    FormCloseQuery(shell);
    FormClose(shell);
}

} // namespace velmora
