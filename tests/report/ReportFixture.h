#pragma once

#include "ReportGolden.h"

#include "book/Book.h"
#include "book/BookSource.h"
#include "book/UserChoice.h"
#include "journal/MonthPicker.h"
#include "report/ReportDialogs.h"
#include "report/ReportDriver.h"
#include "support/FakeUi.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>

namespace velmora::test {

// The report dialogs, scripted: the month picker answers with the next
// scripted month and year (nothing scripted = "Отказ"), the report choice
// with the next scripted name.
struct ScriptedReportDialogs : ReportDialogs {
    struct Month {
        int month;
        int year;
    };
    std::deque<std::optional<Month>> months;
    std::deque<QString> choices; // an empty name is "Отказ"
    int monthRuns = 0;
    int selectRuns = 0;
    // Called while the month picker is open (what the user could see then).
    std::function<void()> whilePicking;

    bool runMonthPicker(MonthPickerModel& model) override {
        ++monthRuns;
        if (whilePicking)
            whilePicking();
        std::optional<Month> m;
        if (!months.empty()) {
            m = months.front();
            months.pop_front();
        }
        if (!m) {
            model.cancel();
            return false;
        }
        model.month = MonthPickerModel::monthNames().at(m->month - 1);
        model.year = m->year;
        model.choose();
        return true;
    }
    std::optional<QString> runReportSelect() override {
        ++selectRuns;
        if (choices.empty())
            return std::nullopt;
        const QString c = choices.front();
        choices.pop_front();
        if (c.isEmpty())
            return std::nullopt;
        return c;
    }
};

// The small book of tests/report/data/book, loaded at 15.03.2021 10:30 in
// a Russian locale, with a report page on it.
class ReportTest : public ::testing::Test {
protected:
    ReportTest() {
        useRussianLocale();
        booksource::buildBook(reportData() + QStringLiteral("book"), folder.base());
        book.setNow(QDateTime(QDate(2021, 3, 15), QTime(10, 30)));
        EXPECT_TRUE(book.load()) << book.loadError.toStdString();
        users.choose(1);
        driver.date1 = QDate(2021, 1, 1);
        driver.date2 = QDate(2021, 3, 31);
    }

    ProgramFolder folder;
    Book book{folder.path()};
    FakeUi ui;
    ScriptedReportDialogs dialogs;
    UserChoice users{book};
    ReportDriver driver{book, ui, dialogs, &users};
};

} // namespace velmora::test
