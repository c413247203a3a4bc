#pragma once

#include "book/Book.h"
#include "book/ModuleServices.h"
#include "book/Settings.h"
#include "book/UserChoice.h"
#include "book/ui/ModuleContext.h"
#include "shell/Shell.h"
#include "shell/ui/QtUi.h"

#include <QMainWindow>
#include <array>

class QLabel;
class QStackedWidget;
class QTextBrowser;
class QTimer;
class QFrame;

namespace velmora {

class SectionButton;

// The one main window: the left column of nine section buttons, the page
// stack `pc_main`, the status line `psb`. It owns the book for the whole
// run; the start, page-change and close logic live in the core and are
// driven from here. The pages' contents are widgets of their own
// subsystems, put in with setPageContent.
class TMainForm : public QMainWindow, public ShellWindow {
    Q_OBJECT
public:
    explicit TMainForm(const QString& programFolder, QWidget* parent = nullptr);
    ~TMainForm() override;

    Book& book() { return book_; }
    QtUi& ui() { return ui_; }
    Settings& settings() { return settings_; }
    UserChoice& userChoice() { return userChoice_; }
    ModuleServices& services() { return services_; }
    // What every module's install function gets.
    ModuleContext& context() { return context_; }
    Shell& shell() { return shell_; }
    ShellHooks& hooks() { return shell_.hooks; }
    PageSwitch& pages() { return shell_.pages; }

    // Puts a widget at the foot of the left column (the avatar).
    void addToLeftPanel(QWidget* widget);

    // Puts `content` on page `pageName` (tsList … tsPlan) under its caption;
    // earlier content of that page is deleted.
    void setPageContent(const QString& pageName, QWidget* content);
    QWidget* page(const QString& pageName) const;

    // The window's creation steps (FormCreate); the deferred start follows
    // 300 ms after the message loop runs.
    void start();

    // A section's help button: help page n, or a named page ("3.htm#dolg").
    void openHelpPage(int n) { shell_.pages.openHelpPage(n); }
    void openHelpTopic(const QString& relative) { shell_.pages.openHelpTopic(relative); }

    void LeftPanelClick(int pID) { shell_.pages.LeftPanelClick(pID); }

    QLabel* statusLine() const { return psb_; }

    // --- ShellWindow ---
    void showPage(int index) override;
    int currentPage() const override;
    void drawSectionButton(int number, bool selected) override;
    void openHelp(const QString& path) override;
    void showSections() override;
    // pc_main and PanelLeft1 hidden, while a start-up password is pending.
    void hideSections();
    void closeWindow() override;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildLeftPanel();
    void buildPages();
    void TimerTimer();
    // The application-wide hint handler: the status line shows the hint of
    // the control under the mouse.
    void AppHint(const QWidget* under);

    Book book_;
    QtUi ui_;
    Shell shell_;
    Settings settings_;
    UserChoice userChoice_;
    ModuleServices services_;
    ModuleContext context_;

    QFrame* PanelLeft1_ = nullptr;
    std::array<SectionButton*, 9> pl_{};
    QStackedWidget* pc_main_ = nullptr;
    std::array<QWidget*, 9> content_{};
    QTextBrowser* helpBrowser_ = nullptr;
    QLabel* psb_ = nullptr;
    QString lastHint_;
    QTimer* Timer_ = nullptr;
};

} // namespace velmora
