/*
 * Builds the journal reports that sum amounts per group: categories, income items, subcategories
 * or users. sumJournal gives each visible group code a slot, then walks the journal once,
 * converting each amount to the base currency and adding it to its group's slot. writeGroups then
 * walks the groups in their own order and writes a line and chart point for every positive sum.
 * monthReport and intervalReport wrap these two for the plain reports, while RunRep5 reuses
 * sumJournal and writes its own listing with headings and subtotals.
 */
#include "book/Book.h"
#include "report/ReportBuilders.h"
#include "report/ReportRun.h"
#include "report/ReportText.h"
#include "report/ReportWalk.h"

#include <vector>

namespace velmora {

namespace {

// What a journal report sums by.
struct GroupWalk {
    Table& groups;         // categories, items, subcategories or users
    Table& journal;        // pre-filtered by the driver
    const char16_t* key;   // the journal field holding the group's Code
    bool interval = false; // only records dated within the interval count
    bool suffix = false;   // items named with the user of their last record
    bool colored = true;   // points take the group's own colour
    int startCode = -1;    // the walk starts at this record when it is visible
};

// sums and lastUser run parallel to the slots of codes, one entry per group code.
struct GroupSums {
    CodeSlots codes;
    std::vector<double> sums;
    std::vector<int> lastUser; // per slot, -1 when no record matched
};

// One walk over the journal's visible records, adding each amount in the
// base currency to its group's sum in walk order.
GroupSums sumJournal(ReportRun& run, const GroupWalk& w) {
    GroupSums g;
    const Column& code = columnOf(w.groups, u"Code");
    // Only visible group rows with a Code get a slot; a journal record whose key has no slot is
    // skipped below.
    for (int i = 0, n = w.groups.recordCount(); i < n; ++i) {
        const size_t row = w.groups.rowAtPos(i);
        if (!code.isNull(row))
            g.codes.add(code.i32(row));
    }
    g.sums.assign(size_t(g.codes.size()), 0.0);
    g.lastUser.assign(size_t(g.codes.size()), -1);

    const RateTable rates(run.book.tbCounts);
    const Column& key = columnOf(w.journal, w.key);
    const Column& summ = columnOf(w.journal, u"Summ");
    const Column& account = columnOf(w.journal, u"CountPoint");
    const Column& date = columnOf(w.journal, u"Date");
    const Column& user = columnOf(w.journal, u"UserPoint");
    const Column& entryCode = columnOf(w.journal, u"Code");
    // Dates are compared as Julian day numbers, with both ends inclusive.
    const int64_t first = run.date1.toJulianDay();
    const int64_t last = run.date2.toJulianDay();
    const int n = w.journal.recordCount();
    int start = 0;
    // The start record is sought among the visible journal records; if none has that Code, the
    // walk starts at the first record.
    if (w.startCode >= 0) {
        for (int i = 0; i < n; ++i) {
            const size_t row = w.journal.rowAtPos(i);
            if (!entryCode.isNull(row) && entryCode.i32(row) == w.startCode) {
                start = i;
                break;
            }
        }
    }
    for (int i = start; i < n; ++i) {
        const size_t row = w.journal.rowAtPos(i);
        if (key.isNull(row))
            continue;
        const int slot = g.codes.slot(key.i32(row));
        if (slot < 0)
            continue;
        if (w.interval) {
            if (date.isNull(row))
                continue;
            const int64_t d = date.i32(row);
            if (d < first || d > last)
                continue;
        }
        // The user is noted before the amount is checked, so a matching record with no amount
        // still sets it; a null user is kept as 0.
        if (w.suffix)
            g.lastUser[size_t(slot)] = user.isNull(row) ? 0 : user.i32(row);
        if (summ.isNull(row))
            continue;
        // For example, a stored 250000 on an account whose rate is 2 adds 25 × 2 = 50 to the slot.
        g.sums[size_t(slot)] += double(summ.i64(row)) / 10000.0 * rates.rateOf(account, row);
    }
    return g;
}

std::optional<uint32_t> colorAt(const Column& color, size_t row) {
    if (color.isNull(row))
        return std::nullopt;
    return uint32_t(color.i32(row));
}

// Lines and points of the groups whose sum is above zero; returns the total.
double writeGroups(ReportRun& run, const GroupWalk& w, const GroupSums& g, bool progress) {
    const Column& code = columnOf(w.groups, u"Code");
    const Column& name = columnOf(w.groups, u"Name");
    // With colours off, points are added without a colour of their own.
    const Column* color = w.colored ? &columnOf(w.groups, u"Color") : nullptr;
    double total = 0;
    const int n = w.groups.recordCount();
    for (int i = 0; i < n; ++i) {
        const size_t row = w.groups.rowAtPos(i);
        const int slot = code.isNull(row) ? -1 : g.codes.slot(code.i32(row));
        const double sum = slot < 0 ? 0.0 : g.sums[size_t(slot)];
        if (sum > 0) {
            QString label = name.text(row);
            // A label gets a user suffix only when suffixes are on and a record set the slot's
            // user; lastUser stays -1 otherwise.
            if (w.suffix && g.lastUser[size_t(slot)] >= 0)
                label += run.userSuffix(g.lastUser[size_t(slot)]);
            run.addPoint(reporttext::twoDecimalsValue(sum), label,
                         color ? colorAt(*color, row) : std::nullopt);
            run.amountLine(label + QStringLiteral(": "), sum);
            total += sum;
        }
        // Progress counts every group row, listed or not, so it ends at n of n.
        if (progress)
            run.reportProgress(i + 1, n);
    }
    return total;
}

// Walks the groups with their filter off (the users as they are).
double groupReport(ReportRun& run, GroupWalk& w, bool groupFilterOff, bool progress) {
    ViewGuard keep(w.groups);
    // RunRep6 passes false here, so the users' current filter still limits the walk.
    if (groupFilterOff)
        w.groups.setFiltered(false);
    const GroupSums sums = sumJournal(run, w);
    return writeGroups(run, w, sums, progress);
}

QString intervalTitle(const ReportRun& run) {
    return run.reportName + QStringLiteral(" (") + run.intervalTitle() +
           QStringLiteral(") ИТОГО: ");
}

void monthReport(ReportRun& run, Table& groups, Table& journal, const char16_t* key, bool suffix) {
    DetachGuard j(journal), a(run.book.tbCounts);
    run.header("HTUMC");
    GroupWalk w{groups, journal, key};
    w.suffix = suffix;
    // No interval check here: only the journal's own filter limits which records count.
    const double total = groupReport(run, w, true, false);
    run.line(QString());
    run.amountLine(QStringLiteral("ИТОГО: "), total);
    run.title(run.reportName + QStringLiteral(" (") + run.monthTitle() +
              QStringLiteral(") ИТОГО: ") + run.money(total));
}

void intervalReport(ReportRun& run, Table& groups, Table& journal, const char16_t* key,
                    bool suffix) {
    DetachGuard j(journal), a(run.book.tbCounts);
    run.header("HTIUC");
    GroupWalk w{groups, journal, key};
    w.interval = true;
    w.suffix = suffix;
    const double total = groupReport(run, w, true, true);
    run.line(QString());
    run.amountLine(QStringLiteral("ИТОГО: "), total);
    run.title(intervalTitle(run) + run.money(total));
}

} // namespace

void RunRep1(ReportRun& run) {
    monthReport(run, run.book.tbCat, run.book.tbRash, u"CatPont", false);
}

void RunRep2(ReportRun& run) {
    monthReport(run, run.book.tbInData, run.book.tbInList, u"DohodPont", true);
}

void RunRep3(ReportRun& run) {
    intervalReport(run, run.book.tbCat, run.book.tbRash, u"CatPont", false);
}

void RunRep4(ReportRun& run) {
    DetachGuard sub(run.book.tbUnCat);
    // Items are walked in the order of their users; the driver puts the
    // journal's order back.
    run.book.tbInList.setIndexFieldNames(QStringLiteral("UserPoint"));
    intervalReport(run, run.book.tbInData, run.book.tbInList, u"DohodPont", true);
}

// Subcategories in the order of their category, each category under its
// own heading with its own subtotal.
void RunRep5(ReportRun& run) {
    Book& b = run.book;
    DetachGuard j(b.tbRash), a(b.tbCounts), c(b.tbCat), s(b.tbUnCat);
    run.header("HTIUC");
    ViewGuard keep(b.tbUnCat);
    b.tbUnCat.setFiltered(false);
    // Ordering by Cat keeps each category's subcategories together, which the heading logic below
    // depends on.
    b.tbUnCat.setIndexFieldNames(QStringLiteral("Cat"));
    GroupWalk w{b.tbUnCat, b.tbRash, u"UnCatPoint"};
    w.interval = true;
    w.startCode = run.reportStartCode;
    const GroupSums g = sumJournal(run, w);

    const Column& code = columnOf(b.tbUnCat, u"Code");
    const Column& cat = columnOf(b.tbUnCat, u"Cat");
    const Column& name = columnOf(b.tbUnCat, u"Name");
    const Column& color = columnOf(b.tbUnCat, u"Color");
    const Column& catCode = columnOf(b.tbCat, u"Code");
    const Column& catName = columnOf(b.tbCat, u"Name");
    auto categoryName = [&](int code) {
        // Linear search through the live category rows; an unknown code gives an empty heading.
        for (size_t row : b.tbCat.liveRows())
            if (!catCode.isNull(row) && catCode.i32(row) == code)
                return catName.text(row);
        return QString();
    };
    double running = 0, groupStart = 0;
    int current = 0;
    const int n = b.tbUnCat.recordCount();
    for (int i = 0; i < n; ++i) {
        const size_t row = b.tbUnCat.rowAtPos(i);
        const int slot = code.isNull(row) ? -1 : g.codes.slot(code.i32(row));
        const double sum = slot < 0 ? 0.0 : g.sums[size_t(slot)];
        if (sum > 0) {
            const int category = cat.isNull(row) ? 0 : cat.i32(row);
            // current starts at 0, so listed subcategories with category 0 or none open no heading
            // until another category has been seen.
            if (category != current) {
                // A subtotal is written only when nonzero. Example: A and B in category 1 with 10
                // and 5, then C in category 2 with 7, give heading 1, A, B, subtotal 15, heading
                // 2, C, then subtotal 7 after the loop and total 22.
                if (running - groupStart != 0)
                    run.amountLine(QStringLiteral("ИТОГО: "), running - groupStart);
                groupStart = running;
                run.line(QStringLiteral("=== ") + categoryName(category) + QStringLiteral(" ==="));
                current = category;
            }
            run.addPoint(reporttext::twoDecimalsValue(sum), name.text(row), colorAt(color, row));
            run.amountLine(name.text(row) + QStringLiteral(": "), sum);
            running += sum;
        }
        run.reportProgress(i + 1, n);
    }
    if (running - groupStart != 0)
        run.amountLine(QStringLiteral("ИТОГО: "), running - groupStart);
    run.line(QStringLiteral("============"));
    run.line(QString());
    run.amountLine(QStringLiteral("ИТОГО: "), running);
    run.title(intervalTitle(run) + run.money(running));
}

// Every user, whatever the user box says.
void RunRep6(ReportRun& run) {
    Book& b = run.book;
    DetachGuard j(b.tbRash), a(b.tbCounts);
    run.header("HTIC");
    GroupWalk w{b.tbUsers, b.tbRash, u"UserPoint"};
    w.interval = true;
    w.colored = false;
    const double total = groupReport(run, w, false, true);
    run.line(QString());
    run.amountLine(QStringLiteral("ИТОГО: "), total);
    run.title(intervalTitle(run) + run.money(total));
}

} // namespace velmora
