#pragma once

#include "book/Book.h"
#include "book/BookSource.h"
#include "shell/Shell.h"
#include "shell/Shutdown.h"
#include "shell/Startup.h"
#include "store/TableFile.h"

#include "support/FakeUi.h"
#include "support/TestSupport.h"

#include <QDirIterator>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <map>
#include <memory>

namespace velmora::test {

// A main window that records what the shell asked of it. Closing runs the
// close sequence at once, as the real window does.
class FakeWindow : public ShellWindow {
public:
    Shell* shell = nullptr;
    int page = -1;
    std::vector<int> pagesShown;
    std::map<int, bool> buttons; // how each section button was drawn last
    QStringList helpOpened;
    int closeRequests = 0;
    bool sectionsShown = false;

    void showPage(int index) override {
        page = index;
        pagesShown.push_back(index);
    }
    int currentPage() const override { return page; }
    void drawSectionButton(int number, bool selected) override { buttons[number] = selected; }
    void openHelp(const QString& path) override { helpOpened << path; }
    void showSections() override { sectionsShown = true; }
    void closeWindow() override {
        ++closeRequests;
        if (shell)
            closeSequence(*shell);
    }
};

// A program folder holding the sample book, a clock fixed at `now`, and
// the shell over them.
class ShellFixture : public ::testing::Test {
protected:
    ProgramFolder folder;
    FakeUi ui;
    FakeWindow window;
    std::unique_ptr<Book> book;
    std::unique_ptr<Shell> shell;

    void SetUp() override {
        useRussianLocale();
        booksource::buildBook(QStringLiteral(VELMORA_SAMPLE_SOURCE), folder.base());
    }

    // A new run of the program in the folder: a fresh book and shell.
    Shell& newRun(const QDateTime& now) {
        shell.reset();
        book = std::make_unique<Book>(folder.path());
        book->setNow(now);
        shell = std::make_unique<Shell>(*book, ui, window);
        window = FakeWindow();
        window.shell = shell.get();
        return *shell;
    }

    Shell& start(const QDateTime& now) {
        Shell& s = newRun(now);
        FormCreate(s);
        return s;
    }

    // Appends `count` records to a table file as the program would.
    void addRecords(const char* file, int count) {
        Book b(folder.path());
        ASSERT_TRUE(b.load());
        Table* t = nullptr;
        for (const auto& f : b.files())
            if (QLatin1String(f.file) == QLatin1String(file))
                t = f.table;
        ASSERT_NE(t, nullptr);
        for (int i = 0; i < count; ++i) {
            t->insert();
            t->edit();
            t->field(u"Date").setDate(QDate(2020, 1, 1));
            t->post();
        }
        ASSERT_TRUE(b.saveAll());
    }
};

// Every file under a folder (relative name -> bytes).
inline std::map<QString, QByteArray> folderBytes(const QString& folder) {
    std::map<QString, QByteArray> out;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString p = it.next();
        out[p.mid(folder.size())] = readAll(p);
    }
    return out;
}

// The records of one table file, read on their own.
inline std::unique_ptr<Tables> readFiles(const QString& base) {
    auto t = std::make_unique<Tables>();
    for (const auto& f : t->files())
        tablefile::load(*f.table, base + QString::fromLatin1(f.file));
    return t;
}

} // namespace velmora::test
