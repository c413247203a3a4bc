#pragma once

#include "book/InstalledHandlers.h"

#include <QDate>
#include <QString>
#include <array>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace velmora {

class Book;
class Table;
class Ui;

enum class PlanKind { Expense, Income };

// The colour of the fact and difference totals: none until first computed,
// then green for the good case and red otherwise.
enum class TotalColor { None, Green, Red };

// The three totals under a plan grid, as shown: whole numbers without separators.
struct PlanTotals {
    QString plan = QStringLiteral("0");
    QString fact = QStringLiteral("0");
    QString diff = QStringLiteral("0");
    TotalColor color = TotalColor::None;
};

// The monthly plans tbRashPlan and tbDohodPlan against the journals: the
// shown month, the fact computation, the totals and the commands of the
// plans page. Both plan tables are always filtered to the shown month. The
// widgets bind to this state and call its commands.
class Plans {
public:
    Plans(Book& book, Ui& ui);
    ~Plans();
    Plans(const Plans&) = delete;
    Plans& operator=(const Plans&) = delete;

    // --- A grid's columns, in order ---
    struct Column {
        QString title;
        QString field;   // shown field
        QString orderBy; // stored field a title click orders by
        bool readOnly;
        bool rightAligned;
    };
    static const std::vector<Column>& columns(PlanKind kind);
    static constexpr int DifferenceColumn = 3;

    Table& table(PlanKind kind);
    // The categories (tbCat) or income items (tbInData) a line can name.
    Table& items(PlanKind kind);

    // --- The shown month (seMonthPlan 1..12, seYearPlan 1800..2099) ---
    int month() const { return month_; }
    int year() const { return year_; }
    // A changed month: titles, filters, and the totals of the stored facts
    // when the page is in sight. Facts are not recomputed.
    void setMonth(int month);
    void setYear(int year);
    // The start: the month and year of `date`.
    void setShownMonth(const QDate& date);
    // "Year=2024 and Month=3" for the shown month.
    QString monthFilter() const;
    static QString monthFilter(int month, int year);

    // Whether the plans page is the active page; unset means it is not.
    std::function<bool()> pageActive;
    // The titles or totals changed: the page shows them again.
    std::function<void()> changed;
    // PlanGridRefresh: the page repaints both grids.
    std::function<void()> repaintGrids;

    // --- What the page shows ---
    const QString& title(PlanKind kind) const {
        return side(kind).title;
    } // pPlanInfoRash / pPlanInfoDohod
    const PlanTotals& totals(PlanKind kind) const { return side(kind).totals; }

    // --- The operations ---
    void SetPlanMonth();
    // False when either plan of the shown month names a category twice
    // (two lines without one count too); each plan with a repeat says so.
    bool CheckPlanError();
    // Recomputes SummFact and Itog of every line of the shown month from
    // the journals, then the totals. Nothing when CheckPlanError fails.
    void CalcPlanFact();
    void PreparePlanSumm();
    void PlanGridRefresh();

    // Entering the page: SetPlanMonth, CalcPlanFact.
    void pageShown();
    // "Обновить" (top button, side buttons, first menu item): both plans.
    void refresh();

    // --- The commands of each grid ---
    void addLine(PlanKind kind);           // "Добавить"
    void postLine(PlanKind kind);          // "Принять"
    void deleteLine(PlanKind kind);        // "Удалить"
    void fillAll(PlanKind kind);           // "Заполнить все"
    void copyPreviousMonth(PlanKind kind); // "Прошлый мес."
    void deleteAll(PlanKind kind);         // "Удалить все"
    // A click on a column title: ascending by the column's stored field.
    void orderByColumn(PlanKind kind, int column);
    // The category drop-down of the line at `viewPos`: CatPont := code.
    void setCategory(PlanKind kind, int viewPos, int code);
    // The names of the drop-down, with their codes, in the list's order.
    std::vector<std::pair<int, QString>> categoryChoices(PlanKind kind);

    // The background of a "Разница" cell (a physical row of the plan):
    // good (Itog of 0 or more, an empty one counts as 0) or not.
    bool differenceGood(PlanKind kind, size_t row);

    static const QString deleteLineQuestion;
    static QString deleteAllQuestion(PlanKind kind);
    static QString duplicateMessage(PlanKind kind);
    static QString noPreviousPlanMessage(int previousMonth);

private:
    struct Side {
        PlanKind kind;
        Table& plan;
        Table& journal;
        Table& items;
        const char16_t* journalItemField; // CatPont / DohodPont
        int defaultPlan;                  // the plan sum of a new line
        QString title;
        PlanTotals totals;
    };
    Side& side(PlanKind kind) { return kind == PlanKind::Expense ? sides_[0] : sides_[1]; }
    const Side& side(PlanKind kind) const {
        return kind == PlanKind::Expense ? sides_[0] : sides_[1];
    }

    void applyFilters();
    void afterMonthChange();
    void newLine(Side& s);
    bool hasRepeat(Side& s);
    void computeFacts(Side& s);
    void computeTotals(Side& s);
    // Physical rows of the plan's visible lines, in the table's order.
    static std::vector<size_t> shownRows(Table& plan);
    // Whether a line of month/year names `code` (none: a line without category).
    static bool monthHasCategory(Table& plan, int month, int year, std::optional<int> code);
    // Inserts a line with the defaults, then gives it `code` and `planRaw`
    // (a plan sum in ten-thousandths) when they are set.
    void insertLine(Side& s, std::optional<int> code, const std::optional<int64_t>& planRaw);
    void notifyChanged();

    Book& book_;
    Ui& ui_;
    int month_ = 1;
    int year_ = 2000;
    std::array<Side, 2> sides_;
    InstalledHandlers handlers_;
};

} // namespace velmora
