#pragma once

#include "book/ModuleServices.h"

#include <QString>
#include <functional>

class QWidget;
class QComboBox;

namespace velmora {

class Book;
class Settings;
class UserChoice;
class Ui;
struct ShellHooks;

// What the shell hands every module's install function: the book, the
// port for questions, the start/page/close hooks, the settings store, the
// shared user choice, the services of the modules installed before, and the
// places in the window where a module puts its widgets.
struct ModuleContext {
    Book& book;
    Ui& ui;
    ShellHooks& hooks;
    Settings& settings;
    UserChoice& userChoice;
    ModuleServices& services;
    // The main window: the parent of the modules' dialogs and widgets.
    QWidget* window = nullptr;

    // Puts `content` on page `pageName` ("tsList" … "tsPlan") under its caption.
    std::function<void(const QString& pageName, QWidget* content)> setPageContent;
    // A section's help button: help page n, or a named page ("3.htm#dolg").
    std::function<void(int n)> openHelpPage;
    std::function<void(const QString& relative)> openHelpTopic;
    // A new drop-down list of the users bound to the shared choice.
    std::function<QComboBox*(QWidget* parent)> newUserList;
    // Places a group of controls on the options page "Опции".
    std::function<void(QWidget* group)> addOptionsGroup;
};

} // namespace velmora
