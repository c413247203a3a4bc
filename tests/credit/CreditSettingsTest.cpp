// The credits page's filter boxes kept in the settings rows.
#include "CreditFixture.h"

#include "book/Settings.h"
#include "credit/CreditSettings.h"

namespace velmora::test {
namespace {

class CreditSettingsTest : public CreditFixture {};

TEST_F(CreditSettingsTest, RestoreFiltersTheListAndCollectWritesTheBoxesBack) {
    Settings settings(book);
    CreditSettings binder(credits);
    credits.chosenUser = 2;
    settings.options.cbAllCredit = false;
    settings.options.cbNoCredit = true;
    // restore reads both boxes into credits and refilters the list for chosen user 2 with repaid
    // credits hidden.
    binder.restore(settings);
    EXPECT_FALSE(credits.allCredit);
    EXPECT_TRUE(credits.noCredit);
    EXPECT_TRUE(book.tbCredit.filtered());
    EXPECT_EQ(book.tbCredit.filter(), QStringLiteral("UserPoint=2and disabled=false"));

    credits.setAllCredit(true);
    credits.setNoCredit(false);
    // collect writes the boxes back; with all users shown and repaid ones visible the list has no
    // filter.
    binder.collect(settings);
    EXPECT_TRUE(settings.options.cbAllCredit);
    EXPECT_FALSE(settings.options.cbNoCredit);
    EXPECT_FALSE(book.tbCredit.filtered());
}

} // namespace
} // namespace velmora::test
