#pragma once

#include "book/ShellHooks.h"

#include <QString>

namespace velmora {

// What the start, page-change and close logic asks of the main window. The
// Qt main window implements it; tests use a recording double.
class ShellWindow {
public:
    virtual ~ShellWindow() = default;
    // Makes page `index` of pc_main active without running the change handler.
    virtual void showPage(int index) = 0;
    virtual int currentPage() const = 0;
    // Draws section button `number` (1..9) selected or not.
    virtual void drawSectionButton(int number, bool selected) = 0;
    // The help browser shows a local file; `path` may end in "#anchor".
    virtual void openHelp(const QString& path) = 0;
    // pc_main and PanelLeft1 become visible (the settings hide them while
    // a start-up password is pending).
    virtual void showSections() = 0;
    // Closes the main window the normal way: the close sequence runs.
    virtual void closeWindow() = 0;
};

} // namespace velmora
