#pragma once

#include "book/Book.h"
#include "support/FakeUi.h"
#include "support/TestSupport.h"
#include "transfer/RateUpdateModel.h"
#include "transfer/TransferDialogs.h"
#include "transfer/TransferModel.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <vector>

inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace velmora::test {

inline Money money(const char* text) {
    return *Money::parse(QString::fromUtf8(text), QLocale::c());
}

// tests/transfer/data, found from this file's path or upwards from the working folder.
inline QString transferData(const QString& name) {
    const QString tail = QStringLiteral("tests/transfer/data/");
    const QFileInfo self(QString::fromUtf8(__FILE__));
    if (self.isAbsolute() && QFileInfo::exists(self.absolutePath() + QStringLiteral("/data")))
        return self.absolutePath() + QStringLiteral("/data/") + name;
    for (QDir dir = QDir::current();;) {
        if (QFileInfo::exists(dir.filePath(tail)))
            return dir.filePath(tail + name);
        if (!dir.cdUp())
            break;
    }
    ADD_FAILURE() << "test data not found";
    return {};
}

// The transfer windows played by the test: each run hands the opened model to
// the scripted user; the rate window goes through the real window's steps
// (saved rates, fetch, the user, close).
class ScriptedTransferDialogs : public TransferDialogs {
public:
    std::function<void(TransferModel&)> onTransfer; // none: "Отказ"
    std::function<void(RateUpdateModel&)> onRate;   // none: "Отказ"
    std::vector<QStringList> histories;
    int transferRuns = 0;
    int rateRuns = 0;

    void runTransfer(TransferModel& model) override {
        ++transferRuns;
        if (onTransfer)
            onTransfer(model);
        if (!model.confirmed())
            model.cancel();
    }
    void showHistory(const QStringList& lines) override { histories.push_back(lines); }
    void runRateUpdate(RateUpdateModel& model) override {
        ++rateRuns;
        model.loadSaved();
        model.update();
        if (onRate)
            onRate(model);
        model.close();
    }
};

// A book in a temporary program folder with users and accounts written
// straight into the tables (the subsystem's own handlers are not needed).
class TransferTest : public ::testing::Test {
protected:
    TransferTest() {
        useRussianLocale();
        book.setNow(QDateTime(QDate(2026, 12, 12), QTime(10, 30, 5)));
    }

    int addUser(const QString& name) {
        Table& u = book.tbUsers;
        u.setFiltered(false);
        u.insert();
        u.edit();
        u.field(u"Name").setText(name);
        u.post();
        return u.field(u"Code").asInt();
    }

    // `sum` nullptr leaves the balance empty.
    int addAccount(int user, const QString& name, const QString& unit, const char* sum,
                   bool inactive = false) {
        Table& c = book.tbCounts;
        c.setFiltered(false);
        c.insert();
        c.edit();
        c.field(u"User").setInt(user);
        c.field(u"Name").setText(name);
        c.field(u"Long").setText(unit);
        c.field(u"Kurs").setMoney(money("1"));
        if (sum)
            c.field(u"Sum").setMoney(money(sum));
        else
            c.field(u"Sum").clear();
        c.field(u"_a").setInt(inactive ? 1 : 0);
        c.post();
        return c.field(u"Code").asInt();
    }

    Money sumOf(int account) {
        Table& c = book.tbCounts;
        const auto view = c.saveView();
        c.setFiltered(false);
        EXPECT_TRUE(c.locateInt(u"Code", account));
        const Money m = c.field(u"Sum").asMoney();
        c.restoreView(view);
        return m;
    }

    void saveAccounts() {
        ASSERT_TRUE(book.saveTable(book.tbUsers));
        ASSERT_TRUE(book.saveTable(book.tbCounts));
    }

    QString logPath() const { return folder.base() + QStringLiteral("countout.txt"); }

    ProgramFolder folder;
    Book book{folder.path()};
    FakeUi ui;
};

} // namespace velmora::test
