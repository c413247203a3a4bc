#pragma once

#include "shell/ShellPorts.h"

#include <QString>

namespace velmora {

class Book;

// The switching of the nine sections: which button is drawn selected, which
// page is active, the saves when the users or reference-books page is left,
// and what each page does when it becomes active.
class PageSwitch {
public:
    PageSwitch(Book& book, ShellWindow& window, ShellHooks& hooks);

    // Every page of pc_main loses its tab header; page 0 becomes active.
    void HideTabs();
    // Selects section `pID` (1..9) and runs the page change, also when the
    // section was selected already.
    void LeftPanelClick(int pID);
    // Runs after every change of the active page (pc_mainChange).
    void pc_mainChange();
    // A section's help button: page `n` of the help ("help/<n>.htm").
    void openHelpPage(int n);
    // The same for a page given by its name inside help/ ("3.htm#dolg").
    void openHelpTopic(const QString& relative);

    int LastLeftPanel = 1;
    QString prevPageName = QStringLiteral("tsList");
    // The folder of the help pages, ending in "/"; empty: help/ beside the program.
    QString helpFolder;

private:
    void pageActions(const QString& page);
    QString helpPath(const QString& relative) const;

    Book& book_;
    ShellWindow& window_;
    ShellHooks& hooks_;
};

} // namespace velmora
