/*
 * Tests ChartState, the chart's view settings. Tilting changes the elevation in steps of 10
 * between fixed limits, and reset restores the start values. Two menu checks, sum and percent,
 * exclude each other and decide the mark text each point gets in a pie and in a bar. sortNow
 * reorders points largest first and records that the order is descending.
 */
#include "report/ChartState.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace velmora::test {
namespace {

// The elevation starts at 315 and rises by 10 per tilt until it stops at 375.
TEST(ChartState, TiltStaysBetweenItsLimits) {
    ChartState s;
    std::vector<int> up;
    for (int i = 0; i < 7; ++i) {
        s.tiltUp();
        up.push_back(s.elevation);
    }
    EXPECT_EQ(up, (std::vector<int>{325, 335, 345, 355, 365, 375, 375}));
    // Twelve steps down from 375 would reach 255, but the elevation stops at 285.
    for (int i = 0; i < 12; ++i)
        s.tiltDown();
    EXPECT_EQ(s.elevation, 285);
    // Turning and sorting are done first, so the reset is seen to clear the rotation and the sort
    // flag as well as the elevation.
    s.turn();
    s.sortDescending = true;
    s.reset();
    EXPECT_EQ(s.elevation, 315);
    EXPECT_EQ(s.rotation, 0);
    EXPECT_FALSE(s.sortDescending);
}

TEST(ChartState, MenuChecksAndTheMarksTheyGive) {
    useRussianLocale();
    const ChartPoint big{30, QStringLiteral("Продукты"), std::nullopt};
    const ChartPoint small{10, QStringLiteral("Отдых"), std::nullopt};
    using S = ReportChart::Series;
    struct Step {
        void (ChartState::*action)();
        bool sum, proc;
        const char* pieBig;
        const char* pieSmall;
        const char* bar;
    };
    // The checks start with sum on. Turning percent on turns sum off, and the reverse also holds.
    // Turning off the only check leaves neither, and the marks fall back to the label alone, in
    // bars too.
    const Step steps[] = {
        {nullptr, true, false, "Продукты 30", "Отдых 10", "30"},
        {&ChartState::toggleProc, false, true, "Продукты 75%", "Отдых 25%", "75%"},
        {&ChartState::toggleSum, true, false, "Продукты 30", "Отдых 10", "30"},
        {&ChartState::toggleSum, false, false, "Продукты", "Отдых", "Продукты"},
        {&ChartState::toggleProc, false, true, "Продукты 75%", "Отдых 25%", "75%"},
        {&ChartState::toggleProc, false, false, "Продукты", "Отдых", "Продукты"},
    };
    ChartState s;
    for (const Step& step : steps) {
        if (step.action)
            (s.*step.action)();
        SCOPED_TRACE(step.pieBig);
        EXPECT_EQ(s.mnSum, step.sum);
        EXPECT_EQ(s.mnProc, step.proc);
        EXPECT_EQ(s.markText(big, 40, S::Pie), QString::fromUtf8(step.pieBig));
        EXPECT_EQ(s.markText(small, 40, S::Pie), QString::fromUtf8(step.pieSmall));
        EXPECT_EQ(s.markText(big, 40, S::Bar), QString::fromUtf8(step.bar));
    }
    // Shares are whole per cent; an empty pie has 0 per cent everywhere.
    s.toggleProc();
    // 12.5 of 100 is shown as 13%, rounded to a whole per cent.
    EXPECT_EQ(s.markText({12.5, QStringLiteral("Х"), std::nullopt}, 100, S::Bar),
              QStringLiteral("13%"));
    EXPECT_EQ(s.markText({0, QStringLiteral("Х"), std::nullopt}, 0, S::Pie),
              QStringLiteral("Х 0%"));
}

// Two points share the value 5; the expected order keeps а ahead of в, as in the input.
TEST(ChartState, SortingPutsTheLargestSliceFirst) {
    std::vector<ChartPoint> points = {{5, QStringLiteral("а"), std::nullopt},
                                      {50, QStringLiteral("б"), std::nullopt},
                                      {5, QStringLiteral("в"), std::nullopt},
                                      {20, QStringLiteral("г"), std::nullopt}};
    ChartState s;
    s.sortNow(points);
    QStringList order;
    for (const ChartPoint& p : points)
        order << p.label;
    EXPECT_EQ(order, QStringList({QStringLiteral("б"), QStringLiteral("г"), QStringLiteral("а"),
                                  QStringLiteral("в")}));
    EXPECT_TRUE(s.sortDescending);
}

} // namespace
} // namespace velmora::test
