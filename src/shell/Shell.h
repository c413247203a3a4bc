#pragma once

#include "shell/PageSwitch.h"
#include "shell/ShellPorts.h"

#include <QString>
#include <utility>
#include <vector>

namespace velmora {

class Book;
class Ui;

// Everything the start, the deferred start and the close work on: the book,
// the port to the user, the main window, the other subsystems' hooks, the
// section switching and the shell's own state.
struct Shell {
    Shell(Book& b, Ui& u, ShellWindow& w) : book(b), ui(u), window(w), pages(b, w, hooks) {}
    Shell(const Shell&) = delete;
    Shell& operator=(const Shell&) = delete;

    Book& book;
    Ui& ui;
    ShellWindow& window;
    ShellHooks hooks;
    PageSwitch pages;

    bool isFRun = false;       // the first start in this program folder
    bool timerEnabled = false; // the deferred start is still due
    bool closed = false;       // the close sequence has run
    // Messages of the start (changes put back after a crash), shown once the window is up.
    std::vector<std::pair<QString, QString>> startMessages;
};

} // namespace velmora
