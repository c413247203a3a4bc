/*
 * Keeps the shell's active page and its section buttons in step with the book's tables.
 * LeftPanelClick redraws the buttons, switches the page and runs pc_mainChange. pc_mainChange
 * writes the tables of the page being left, named by prevPageName, then applies the new page's
 * filters, cursor moves or hooks. prevPageName and LastLeftPanel carry state between calls. Help
 * requests take the same path, so leaving a page for help still saves it.
 */
#include "shell/PageSwitch.h"

#include "book/Book.h"
#include "shell/Sections.h"

namespace velmora {

PageSwitch::PageSwitch(Book& book, ShellWindow& window, ShellHooks& hooks)
    : book_(book), window_(window), hooks_(hooks) {}

void PageSwitch::HideTabs() {
    // The stack has no tab headers of its own: only the active page changes.
    window_.showPage(0);
}

void PageSwitch::LeftPanelClick(int pID) {
    // Out-of-range ids such as 0 or SectionCount + 1 are ignored, with no redraw.
    if (pID < 1 || pID > SectionCount)
        return;
    // The old button is drawn unselected first; when pID equals LastLeftPanel, the next call draws
    // it selected again.
    window_.drawSectionButton(LastLeftPanel, false);
    window_.drawSectionButton(pID, true);
    // Section ids start at 1 and pages at 0, so section 1 shows page 0.
    window_.showPage(pID - 1);
    LastLeftPanel = pID;
    pc_mainChange();
}

void PageSwitch::pc_mainChange() {
    // After a failed load, the window closes with no saves and no page actions.
    if (book_.loadFailed) {
        window_.closeWindow();
        return;
    }
    // The tables of the page just left are written at once; failures are
    // ignored (the close writes them again).
    if (prevPageName == QLatin1String("tsCounts")) {
        book_.saveTable(book_.tbUsers);
        book_.saveTable(book_.tbCounts);
    }
    if (prevPageName == QLatin1String("tsSprv")) {
        book_.saveTable(book_.tbCat);
        book_.saveTable(book_.tbUnCat);
        book_.saveTable(book_.tbInData);
    }
    // The name comes from the page now showing, so the actions fit whichever call changed it.
    const QString page = QString::fromLatin1(sectionAtPage(window_.currentPage()).page);
    pageActions(page);
    // Remembered so that the next change knows which tables to write.
    prevPageName = page;
}

void PageSwitch::pageActions(const QString& page) {
    if (page == QLatin1String("tsList")) {
        book_.tbUnCat.setFiltered(false);
        book_.tbCounts.setFiltered(false);
        book_.tbRash.first();
        book_.tbRash.last();
    } else if (page == QLatin1String("tsInList")) {
        book_.tbInData.setFiltered(false);
        book_.tbCounts.setFiltered(false);
        book_.tbInList.first();
        book_.tbInList.last();
    } else if (page == QLatin1String("tsCredit")) {
        book_.tbCrList.setFiltered(true);
        book_.tbCrList.last();
        book_.tbCredit.last();
        book_.tbIC.last();
    } else if (page == QLatin1String("tsCounts")) {
        book_.tbUsers.setFiltered(false);
        book_.tbCounts.setFiltered(true);
    } else if (page == QLatin1String("tsSprv")) {
        book_.tbCat.setFiltered(false);
        book_.tbUnCat.setFiltered(true);
        book_.tbInData.setFiltered(false);
    } else if (page == QLatin1String("tsMainRep")) {
        callHook(hooks_.reportPageShown);
    } else if (page == QLatin1String("tsHelp")) {
        window_.openHelp(helpPath(QStringLiteral("index.html")));
    } else if (page == QLatin1String("tsPlan")) {
        callHook(hooks_.planPageShown);
    }
}

void PageSwitch::openHelpPage(int n) {
    // For example, 8 opens "8.htm" in the help folder.
    openHelpTopic(QString::number(n) + QStringLiteral(".htm"));
}

void PageSwitch::openHelpTopic(const QString& relative) {
    // Leaving the current page through the help page still runs its saves.
    window_.showPage(HelpPageIndex);
    // HelpPageIndex + 1 turns the page index into the section id that LeftPanelClick expects.
    LeftPanelClick(HelpPageIndex + 1);
    if (book_.loadFailed)
        return; // the window is closing
    window_.openHelp(helpPath(relative));
}

QString PageSwitch::helpPath(const QString& relative) const {
    const QString folder =
        helpFolder.isEmpty() ? book_.programPath(QStringLiteral("help/")) : helpFolder;
    return folder + relative;
}

} // namespace velmora
