// The plans page layout in velmora.ini.
#include "PlanFixture.h"

#include "book/Settings.h"
#include "plan/PlanSettings.h"

#include <QFile>

namespace velmora::test {
namespace {

// The settings object and the plans binder share one book; restoredCalls counts how often the
// binder's restored hook runs.
class PlanLayout : public ::testing::Test {
protected:
    void writeIni(const char* text) {
        QFile f(h.book.programPath(QStringLiteral("velmora.ini")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }

    PlanBook h;
    Settings settings{h.book};
    PlanSettings binder{h.book};
    int restoredCalls = 0;
};

// The file sets the expense panel height, one column width in each grid, a valid order for expense
// plans and an order naming no field for income plans.
TEST_F(PlanLayout, RestoredFromTheFileAndWrittenBack) {
    writeIni("[MainForm]\n"
             "pPlanRash.Height=250\n"
             "grdPlanRash.Columns-0=300\n"
             "grdDohodPlan.Columns-4=150\n"
             "tbRashPlan.IndexFieldNames=SummPlan\n"
             "tbDohodPlan.IndexFieldNames=NoSuchField\n");
    settings.addBinder(binder);
    binder.restored = [this] { ++restoredCalls; };
    settings.LoadIni();
    // Income plans are ordered by Info before the restore, to show that the unknown name in the
    // file leaves that order alone.
    h.book.tbDohodPlan.setIndexFieldNames(QStringLiteral("Info"));
    settings.restoreBinders();

    EXPECT_EQ(restoredCalls, 1);
    EXPECT_EQ(binder.layout.pPlanRashHeight, 250);
    EXPECT_EQ(binder.layout.grdPlanRash[0], 300);
    EXPECT_EQ(binder.layout.grdPlanRash[1], 119); // a missing key gives its default
    EXPECT_EQ(binder.layout.grdDohodPlan[4], 150);
    EXPECT_EQ(h.book.tbRashPlan.indexFieldNames(), QStringLiteral("SummPlan"));
    // An order naming no field leaves the plan as it was.
    EXPECT_EQ(h.book.tbDohodPlan.indexFieldNames(), QStringLiteral("Info"));

    // The page puts its sizes in before the file is written.
    binder.collecting = [this] {
        binder.layout.pPlanRashHeight = 280;
        binder.layout.grdDohodPlan[2] = 77;
    };
    // Column 3 orders expense plans by Itog, and the saved file records the live order, not the
    // one that was read.
    h.plans.orderByColumn(PlanKind::Expense, 3);
    ASSERT_TRUE(settings.SaveIni());

    const IniLayout saved = readIniFile(settings.iniPath());
    EXPECT_EQ(saved.pPlanRashHeight, 280);
    EXPECT_EQ(saved.grdPlanRash[0], 300);
    EXPECT_EQ(saved.grdDohodPlan[2], 77);
    EXPECT_EQ(saved.tbRashPlanIndex, QStringLiteral("Itog"));
    EXPECT_EQ(saved.tbDohodPlanIndex, QStringLiteral("Info"));
}

// With no velmora.ini, the panel height is 330, both grids get widths of 260, 119, 119, 90 and
// 200, and expense plans are ordered by Code.
TEST_F(PlanLayout, WithoutAFileTheDefaults) {
    settings.addBinder(binder);
    settings.LoadIni();
    settings.restoreBinders();
    EXPECT_EQ(binder.layout.pPlanRashHeight, 330);
    EXPECT_EQ(binder.layout.grdPlanRash, (std::array<int, 5>{260, 119, 119, 90, 200}));
    EXPECT_EQ(binder.layout.grdDohodPlan, (std::array<int, 5>{260, 119, 119, 90, 200}));
    EXPECT_EQ(h.book.tbRashPlan.indexFieldNames(), QStringLiteral("Code"));
    // The binder is detached once the test is done with it.
    settings.removeBinder(binder);
}

} // namespace
} // namespace velmora::test
