/*
 * Builds one plan panel for a given kind and wires its controls to the shared Plans object. The
 * constructor takes the kind's object names and hints from a static text table. It then builds the
 * grid over the plan table with two custom delegates, the side buttons, the context menu, a
 * navigator and the totals row, and shows the current state. Every button, menu item, title click
 * and category edit goes through run, so a store error becomes a message box and an abort ends the
 * command quietly. showState reads the title and totals back from Plans and has to be called again
 * after they change.
 */
#include "plan/ui/PlanPanel.h"

#include "book/Ui.h"
#include "book/ui/Hints.h"
#include "plan/ui/PlanDelegates.h"
#include "store/Table.h"
#include "store/ui/DbNavigator.h"
#include "store/ui/TableGrid.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace velmora {

namespace {

// Per-kind object names, the name prefix and the hints; the fields are filled by position, so the
// two initialisers below must keep this order.
struct Texts {
    const char* panel;
    const char* title;
    const char* grid;
    const char* gridName;
    const char* prefix;
    const char* update;
    const char* add;
    const char* fill;
    const char* deleteAll;
    const char* plan;
    const char* planHint;
    const char* fact;
    const char* factHint;
    const char* diff;
    const char* diffHint;
};

// Both tables are function-local statics built on first call and returned by reference, so a
// caller may hold the reference for the program's life.
const Texts& texts(PlanKind kind) {
    static const Texts expense{"pPlanRash",
                               "pPlanInfoRash",
                               "grdPlanRash",
                               "План расходов",
                               "Rash",
                               "Пересчитать фактические расходы",
                               "Добавить статью расхода",
                               "Добавить в таблицу все категории расходов",
                               "Удалить все данные для указанного месяца",
                               "pPPlan",
                               "Сумма всех запланированных расходов",
                               "pPFact",
                               "Сумма всех фактических расходов",
                               "pPRazn",
                               "План минус факт (экономия по плану)"};
    static const Texts income{"pPlanDohod",
                              "pPlanInfoDohod",
                              "grdDohodPlan",
                              "План доходов",
                              "Dohod",
                              "Пересчитать фактические доходы",
                              "Добавить статью дохода",
                              "Добавить в таблицу все категории доходов",
                              "",
                              "pPPlan2",
                              "Общая сумма запланированного дохода ",
                              "pPFact2",
                              "Сколько удалось заработать по факту",
                              "pPRazn2",
                              "Факт минус план (насколько реальные доходы больше ожидаемых)"};
    return kind == PlanKind::Expense ? expense : income;
}

QString u8(const char* s) {
    return QString::fromUtf8(s);
}

} // namespace

PlanPanel::PlanPanel(Plans& plans, PlanKind kind, Ui& ui, QWidget* parent)
    : QFrame(parent), plans_(plans), kind_(kind), ui_(ui) {
    const Texts& t = texts(kind);
    // The prefix replaces the %1 in the navigator's object name here, and later in each side
    // button and menu item name.
    const QString prefix = u8(t.prefix);
    setObjectName(u8(t.panel));
    setFrameShape(QFrame::StyledPanel);

    title_ = new QLabel(this);
    title_->setObjectName(u8(t.title));
    QFont bold = title_->font();
    bold.setBold(true);
    title_->setFont(bold);
    title_->setFrameShape(QFrame::StyledPanel);
    title_->setAutoFillBackground(true);
    // Keeps the title at least one text line plus six pixels high.
    title_->setMinimumHeight(title_->fontMetrics().height() + 6);

    // The grid.
    std::vector<TableModel::ColumnSpec> cols;
    // Each plan column becomes a model column: those marked rightAligned are right-aligned and the
    // rest left-aligned, all centred vertically.
    for (const Plans::Column& c : Plans::columns(kind))
        cols.push_back({c.field, c.title, c.readOnly,
                        c.rightAligned ? Qt::AlignRight | Qt::AlignVCenter
                                       : Qt::AlignLeft | Qt::AlignVCenter});
    auto* model = new TableModel(plans.table(kind), cols, this);
    grid_ = new TableGrid(model, this);
    grid_->setObjectName(u8(t.grid));
    grid_->setAccessibleName(u8(t.gridName));
    // Column 0 gets the category editor; it receives run as a callback, so commands started from
    // the editor report errors the same way the buttons do.
    grid_->setItemDelegateForColumn(
        0, new PlanCategoryDelegate(
               plans, kind, [this](std::function<void()> c) { run(c); }, grid_));
    grid_->setItemDelegateForColumn(Plans::DifferenceColumn,
                                    new PlanDifferenceDelegate(plans, kind, grid_));
    // Any key typed on a cell starts editing, as well as a double click, the platform edit key or
    // a click on the selected cell.
    grid_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                           QAbstractItemView::SelectedClicked | QAbstractItemView::AnyKeyPressed);
    grid_->setColumnWidths({260, 119, 119, 90, 200});
    // A click on a column title asks Plans to reorder this plan by that column, through run so
    // that a failure is reported.
    connect(grid_, &TableGrid::titleClicked, this,
            [this](int column) { run([this, column] { plans_.orderByColumn(kind_, column); }); });

    // The command buttons beside the grid.
    auto* side = new QVBoxLayout;
    side->setSpacing(3);
    // Each sideButton call appends to buttons_, so the column below lists the buttons in the order
    // they are made here.
    auto* update =
        sideButton(QStringLiteral("Обновить"), u8(t.update), QStringLiteral("sb%1Update"));
    auto* add = sideButton(QStringLiteral("Добавить"), u8(t.add), QStringLiteral("sb%1Add"));
    auto* post =
        sideButton(QStringLiteral("Принять"), QStringLiteral("Принять изменения (сохранить)"),
                   QStringLiteral("sb%1Post"));
    auto* del = sideButton(QStringLiteral("Удалить"), QStringLiteral("Удалить текущую запись"),
                           QStringLiteral("sb%1Delete"));
    auto* fill =
        sideButton(QStringLiteral("Заполнить все"), u8(t.fill), QStringLiteral("sb%1Fill"));
    auto* prev =
        sideButton(QStringLiteral("Прошлый мес."),
                   QStringLiteral("Добавить план из прошлого месяца"), QStringLiteral("sb%1Prev"));
    for (QPushButton* b : buttons_)
        side->addWidget(b);
    side->addStretch(1);
    // Update refreshes Plans as a whole, not just this kind; every other button acts on this
    // panel's kind only.
    connect(update, &QPushButton::clicked, this, [this] { run([this] { plans_.refresh(); }); });
    connect(add, &QPushButton::clicked, this, [this] { run([this] { plans_.addLine(kind_); }); });
    connect(post, &QPushButton::clicked, this, [this] { run([this] { plans_.postLine(kind_); }); });
    connect(del, &QPushButton::clicked, this,
            [this] { run([this] { plans_.deleteLine(kind_); }); });
    connect(fill, &QPushButton::clicked, this, [this] { run([this] { plans_.fillAll(kind_); }); });
    connect(prev, &QPushButton::clicked, this,
            [this] { run([this] { plans_.copyPreviousMonth(kind_); }); });
    // buildMenu needs grid_ to exist already, since the menu is parented to it and bound to its
    // context-menu signal.
    buildMenu();

    // The navigator moves over the same table the grid shows and offers only the four move buttons
    // and Post.
    auto* nav = new DbNavigator(plans.table(kind), &ui, this);
    nav->setObjectName(QStringLiteral("dbn%1Plan").arg(prefix));
    nav->setVisibleButtons({DbNavigator::First, DbNavigator::Prior, DbNavigator::Next,
                            DbNavigator::Last, DbNavigator::Post});
    nav->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);

    // The totals.
    totals_ = new QWidget(this);
    // total() finds this layout through totals_->layout(), so it has to be set before the three
    // calls below.
    auto* totalsRow = new QHBoxLayout(totals_);
    totalsRow->setContentsMargins(0, 0, 0, 0);
    plan_ = total(QStringLiteral("План:"), u8(t.planHint), u8(t.plan));
    fact_ = total(QStringLiteral("    Факт:"), u8(t.factHint), u8(t.fact));
    diff_ = total(QStringLiteral("    Разница:"), u8(t.diffHint), u8(t.diff));
    totalsRow->addStretch(1);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(nav);
    bottom->addSpacing(12);
    bottom->addWidget(totals_, 1);

    auto* gridRow = new QHBoxLayout;
    gridRow->addWidget(grid_, 1);
    gridRow->addLayout(side);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(4);
    layout->addWidget(title_);
    layout->addLayout(gridRow, 1);
    layout->addLayout(bottom);
    showState();
}

QPushButton* PlanPanel::sideButton(const QString& text, const QString& hint, const QString& name) {
    auto* b = new QPushButton(text, this);
    // The name is a pattern such as sb%1Add; the kind's prefix replaces %1.
    b->setObjectName(name.arg(QString::fromUtf8(texts(kind_).prefix)));
    b->setAccessibleName(text);
    setHint(b, hint);
    buttons_.push_back(b);
    return b;
}

// Linear search over the side buttons by object name; returns nullptr when none matches.
QPushButton* PlanPanel::button(const QString& objectName) const {
    for (QPushButton* b : buttons_)
        if (b->objectName() == objectName)
            return b;
    return nullptr;
}

QLabel* PlanPanel::total(const QString& caption, const QString& hint, const QString& name) {
    auto* label = new QLabel(caption, totals_);
    auto* value = new QLabel(totals_);
    value->setObjectName(name);
    value->setAccessibleName(caption.trimmed());
    // Reserves the width of a signed nine-digit figure, so the row does not shift as the totals
    // change length.
    value->setMinimumWidth(value->fontMetrics().horizontalAdvance(QStringLiteral("-000000000")));
    QFont bold = value->font();
    bold.setBold(true);
    value->setFont(bold);
    setHint(label, hint);
    setHint(value, hint);
    // The static_cast holds only because the constructor gave totals_ a QHBoxLayout before calling
    // here.
    auto* row = static_cast<QHBoxLayout*>(totals_->layout());
    row->addWidget(label);
    row->addWidget(value);
    return value;
}

void PlanPanel::buildMenu() {
    const Texts& t = texts(kind_);
    const QString prefix = QString::fromUtf8(t.prefix);
    menu_ = new QMenu(grid_);
    menu_->setObjectName(QStringLiteral("pum%1Plan").arg(prefix));
    // prefix is captured by reference, which holds because item is called only inside this
    // function; an empty hint leaves the action's status and tool tips unset.
    auto item = [this, &prefix](const QString& text, const QString& name, const QString& hint,
                                std::function<void()> command) {
        QAction* a = menu_->addAction(text);
        a->setObjectName(QStringLiteral("mn%1%2").arg(prefix, name));
        if (!hint.isEmpty()) {
            a->setStatusTip(hint);
            a->setToolTip(hint);
        }
        // The command is moved into the connection, so each action keeps its own copy and runs it
        // through run.
        connect(a, &QAction::triggered, this,
                [this, command = std::move(command)] { run(command); });
        return a;
    };
    item(QStringLiteral("Обновить"), QStringLiteral("Update"), QString::fromUtf8(t.update),
         [this] { plans_.refresh(); });
    item(QStringLiteral("Добавить"), QStringLiteral("Add"), QString::fromUtf8(t.add),
         [this] { plans_.addLine(kind_); });
    item(QStringLiteral("Удалить"), QStringLiteral("Delete"),
         QStringLiteral("Удалить текущую запись"), [this] { plans_.deleteLine(kind_); });
    menu_->addSeparator();
    item(QStringLiteral("Удалить все"), QStringLiteral("DeleteAll"), QString::fromUtf8(t.deleteAll),
         [this] { plans_.deleteAll(kind_); });
    grid_->setContextMenuPolicy(Qt::CustomContextMenu);
    // The requested point arrives in viewport coordinates, so it is mapped from the viewport to
    // global coordinates for popup.
    connect(grid_, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { menu_->popup(grid_->viewport()->mapToGlobal(at)); });
}

// Only Abort and TableError are caught; any other exception leaves this method for the caller.
void PlanPanel::run(const std::function<void()>& command) {
    try {
        command();
    } catch (const Abort&) {
    } catch (const TableError& e) {
        RunMsg(ui_, e.message(), QStringLiteral("Ошибка"));
    }
}

void PlanPanel::showState() {
    title_->setText(plans_.title(kind_));
    const PlanTotals& t = plans_.totals(kind_);
    plan_->setText(t.plan);
    fact_->setText(t.fact);
    diff_->setText(t.diff);
    // An empty style sheet clears a colour left from an earlier call when the totals now carry no
    // colour.
    QString style;
    // Green or red follows the colour Plans chose; only fact and difference are tinted, the plan
    // figure never is.
    if (t.color != TotalColor::None)
        style = QStringLiteral("color: %1;")
                    .arg((t.color == TotalColor::Green ? greenText() : redText()).name());
    fact_->setStyleSheet(style);
    diff_->setStyleSheet(style);
}

} // namespace velmora
