/*
 * Shows one journal, expense or income, as a page made of a command row, a month total line, a
 * filter bar and the journal's grid. Buttons, filter controls and grid signals call straight into
 * the JournalPage. The page's state flows back only through syncFromPage, which sets the controls
 * with their signals blocked so that refreshing them never loops back into the page. The kind
 * chosen at construction decides object names, hints, column widths and whether the income-only
 * refresh button exists. When a UserChoice is given, the page follows its user code through a
 * listener that the destructor removes.
 */
#include "journal/ui/JournalPageWidget.h"

#include "book/Ui.h"
#include "book/Book.h"
#include "book/UserChoice.h"
#include "book/ui/Hints.h"
#include "book/ui/StoredColor.h"
#include "book/ui/UserComboBox.h"
#include "journal/IncomeJournal.h"
#include "store/ui/DbNavigator.h"
#include "store/ui/TableGrid.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPalette>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace velmora {

namespace {

void hint(QWidget* w, const QString& text) {
    setHint(w, text);
}

} // namespace

// An empty tip leaves the button without a hint; the income Добавить button is built that way.
QPushButton* JournalPageWidget::commandButton(const QString& text, const QString& tip,
                                              const QString& name) {
    auto* b = new QPushButton(text, this);
    b->setObjectName(name);
    b->setAccessibleName(text);
    if (!tip.isEmpty())
        hint(b, tip);
    return b;
}

JournalPageWidget::JournalPageWidget(Kind kind, JournalPage& page, Book& book, Ui& ui,
                                     UserChoice* choice, QWidget* parent)
    : QWidget(parent), kind_(kind), page_(page), book_(book), ui_(ui), choice_(choice) {
    const bool expense = kind == Kind::Expense;
    setObjectName(expense ? QStringLiteral("tsList") : QStringLiteral("tsInList"));
    auto* v = new QVBoxLayout(this);

    // Commands.
    auto* bar = new QHBoxLayout;
    auto* add = commandButton(QStringLiteral("Добавить"),
                              expense ? QStringLiteral("Добавить расход") : QString(),
                              QStringLiteral("bAdd"));
    auto* del = commandButton(QStringLiteral("Удалить"), QStringLiteral("Удалить текущую запись"),
                              QStringLiteral("bDelete"));
    auto* edit =
        commandButton(QStringLiteral("Изменить"), QStringLiteral("Редактировать текущую запись"),
                      QStringLiteral("bEdit"));
    auto* nav = new DbNavigator(page.journal(), &ui, this);
    // The navigator works on the journal's table and shows only the four move buttons and Post.
    nav->setVisibleButtons({DbNavigator::First, DbNavigator::Prior, DbNavigator::Next,
                            DbNavigator::Last, DbNavigator::Post});
    auto* search = commandButton(QStringLiteral("Поиск"), QString(), QStringLiteral("bSearch"));
    auto* tip = commandButton(QStringLiteral("Показать совет"), QString(), QStringLiteral("bTip"));
    auto* help = commandButton(QStringLiteral("?"), QStringLiteral("Справка по данному разделу"),
                               QStringLiteral("bHelp"));
    help->setAccessibleName(QStringLiteral("Справка по данному разделу"));
    help->setMaximumWidth(32);
    for (QWidget* w :
         {static_cast<QWidget*>(add), static_cast<QWidget*>(del), static_cast<QWidget*>(edit),
          static_cast<QWidget*>(nav), static_cast<QWidget*>(search)})
        bar->addWidget(w);
    if (!expense) {
        auto* refresh = commandButton(QStringLiteral("<->"), QStringLiteral("Обновить"),
                                      QStringLiteral("bRefresh"));
        refresh->setAccessibleName(QStringLiteral("Обновить"));
        connect(refresh, &QPushButton::clicked, this, [this] {
            // The cast fails, and the click does nothing, when the page is not an IncomeJournal.
            if (auto* income = dynamic_cast<IncomeJournal*>(&page_))
                income->refresh();
        });
        bar->addWidget(refresh);
    }
    bar->addWidget(tip);
    bar->addWidget(help);
    bar->addStretch(1);
    v->addLayout(bar);

    // The month total.
    auto* totalBar = new QHBoxLayout;
    auto* refreshTotal = new QToolButton(this);
    refreshTotal->setText(QStringLiteral("<->"));
    const QString totalHint = expense
                                  ? QStringLiteral("Обновить расход за месяц (установите время)")
                                  : QStringLiteral("Обновить доход за месяц (установите фильтры)");
    hint(refreshTotal, totalHint);
    refreshTotal->setAccessibleName(totalHint);
    totalCaption_ = new QLabel(this);
    totalCaption_->setObjectName(expense ? QStringLiteral("lMiniRash")
                                         : QStringLiteral("lMiniGet"));
    totalValue_ = new QLabel(this);
    totalValue_->setObjectName(expense ? QStringLiteral("lRepR") : QStringLiteral("lRepG"));
    QFont bold = totalValue_->font();
    bold.setBold(true);
    totalValue_->setFont(bold);
    totalBar->addWidget(refreshTotal);
    totalBar->addWidget(totalCaption_);
    totalBar->addWidget(totalValue_);
    totalBar->addStretch(1);
    v->addLayout(totalBar);

    // The filter bar.
    auto* filters = new QHBoxLayout;
    auto* userLabel = new QLabel(QStringLiteral("Пользователь:"), this);
    filters->addWidget(userLabel);
    // Without a UserChoice there is only the label, with no user box and no listener.
    if (choice) {
        auto* users = new UserComboBox(book, *choice, this);
        users->setAccessibleName(QStringLiteral("Пользователь:"));
        userLabel->setBuddy(users);
        filters->addWidget(users);
        // A code of 0 or less leaves the page's own chosenUser untouched. A positive code is
        // written to the field directly rather than through setChosenUser.
        if (choice->code() > 0)
            page.chosenUser = choice->code();
        // The handle is kept so that the destructor can detach the listener, which captures this
        // widget.
        choiceListener_ = choice->addListener([this](int code) { page_.setChosenUser(code); });
    }
    allUsers_ =
        new QCheckBox(expense ? QStringLiteral("По всем") : QStringLiteral("По всем "), this);
    // The income checkbox text ends in a space, and trimming gives both kinds the same accessible
    // name.
    allUsers_->setAccessibleName(allUsers_->text().trimmed());
    allUsers_->setObjectName(expense ? QStringLiteral("cbOutListAll")
                                     : QStringLiteral("cbInListAll"));
    hint(allUsers_, QStringLiteral("Если флажок снят, таблица фильтруется по полю пользователя"));
    filters->addWidget(allUsers_);
    auto* monthLabel = new QLabel(QStringLiteral("Месяц:"), this);
    month_ = new QSpinBox(this);
    month_->setObjectName(expense ? QStringLiteral("seMonthOut") : QStringLiteral("seMonthIn"));
    month_->setRange(1, 12);
    month_->setAccessibleName(QStringLiteral("Месяц:"));
    monthLabel->setBuddy(month_);
    auto* yearLabel = new QLabel(QStringLiteral("Год:"), this);
    year_ = new QSpinBox(this);
    year_->setObjectName(expense ? QStringLiteral("seYearOut") : QStringLiteral("seYearIn"));
    // syncFromPage sets these spinners, so a page month outside 1..12 or a year outside 1800..2099
    // is shown clamped to the range.
    year_->setRange(1800, 2099);
    year_->setAccessibleName(QStringLiteral("Год:"));
    yearLabel->setBuddy(year_);
    byMonth_ = new QCheckBox(QStringLiteral("Фильтровать"), this);
    byMonth_->setAccessibleName(byMonth_->text());
    byMonth_->setObjectName(expense ? QStringLiteral("cbOutListFilter")
                                    : QStringLiteral("cbInListFilter"));
    setHint(byMonth_, QStringLiteral("|Фильтровать таблицу по полям: месяц, год"));
    filters->addWidget(monthLabel);
    filters->addWidget(month_);
    filters->addWidget(yearLabel);
    filters->addWidget(year_);
    filters->addWidget(byMonth_);
    filters->addStretch(1);
    v->addLayout(filters);

    // The grid.
    std::vector<TableModel::ColumnSpec> cols;
    // Columns come from the page in order, so grid column indices match page_.columns() indices,
    // which the title handler below relies on.
    for (const JournalPage::Column& c : page.columns())
        cols.push_back({c.field, c.title, true,
                        c.rightAligned ? Qt::AlignRight | Qt::AlignVCenter
                                       : Qt::AlignLeft | Qt::AlignVCenter});
    auto* model = new TableModel(page.journal(), cols, this);
    model->setStyler([this](size_t, int viewPos, int) -> std::optional<TableModel::RowStyle> {
        // The row's position in the view, not its table row, picks the background. No value keeps
        // the default colours.
        const auto background = page_.rowBackground(viewPos);
        if (!background)
            return std::nullopt;
        TableModel::RowStyle style;
        style.background = colorFromStored(*background);
        // With noTableColors set, only the background changes and the text keeps its default
        // colour.
        if (!page_.noTableColors)
            style.foreground = QColor(Qt::black);
        return style;
    });
    grid_ = new TableGrid(model, this);
    grid_->setObjectName(expense ? QStringLiteral("grdOutData") : QStringLiteral("grdInList"));
    grid_->setAccessibleName(expense ? QStringLiteral("Расход") : QStringLiteral("Приход"));
    // Every column is in sight at the window's first size: the note takes
    // what the others leave and is the one that gives way on a narrow
    // window, so "Сумма" never slides out of view. Widths the user set and
    // the settings keep are applied over these.
    grid_->setColumnWidths(expense ? std::vector<int>{130, 105, 100, 120, 85, 150, 45, 90}
                                   : std::vector<int>{130, 100, 120, 85, 200, 45, 90});
    QHeaderView* titles = grid_->horizontalHeader();
    titles->setStretchLastSection(false);
    // Index 5 of the eight expense columns and index 4 of the seven income columns is the note,
    // the entries 150 and 200 above. Only the note stretches, because stretching of the last
    // section is turned off.
    const int note = expense ? 5 : 4;
    titles->setSectionResizeMode(note, QHeaderView::Stretch);
    if (!expense) {
        // The income titles are drawn in blue.
        QPalette blue = titles->palette();
        blue.setColor(QPalette::ButtonText, QColor(0, 0, 255));
        titles->setPalette(blue);
    }
    grid_->setContextMenuPolicy(Qt::CustomContextMenu);
    v->addWidget(grid_, 1);

    const QString exportText = expense ? QStringLiteral("Экспорт расходов в файл")
                                       : QStringLiteral("Экспорт доходов в файл");
    connect(grid_, &QWidget::customContextMenuRequested, this,
            [this, exportText](const QPoint& at) {
                // The menu is built for each request and runs modally. The position is in viewport
                // coordinates, so it is mapped from the viewport.
                QMenu menu(this);
                menu.addAction(exportText, this, [this] { page_.exportToFile(); });
                menu.exec(grid_->viewport()->mapToGlobal(at));
            });
    connect(grid_, &TableGrid::titleClicked, this, [this](int column) {
        // Clicks outside the page's columns are ignored; otherwise the page orders by that
        // column's title.
        if (column >= 0 && column < int(page_.columns().size()))
            page_.orderByTitle(page_.columns()[size_t(column)].title);
    });
    connect(grid_, &QAbstractItemView::doubleClicked, this, [this] { page_.editEntry(); });

    connect(add, &QPushButton::clicked, this, [this] { page_.addEntry(); });
    connect(edit, &QPushButton::clicked, this, [this] { page_.editEntry(); });
    connect(del, &QPushButton::clicked, this, [this] { page_.deleteEntry(); });
    connect(search, &QPushButton::clicked, this, [this] { page_.search(); });
    connect(tip, &QPushButton::clicked, this, [this] {
        if (showTip)
            showTip();
    });
    connect(help, &QPushButton::clicked, this, [this] {
        if (showHelp)
            showHelp();
    });
    connect(refreshTotal, &QToolButton::clicked, this, [this] {
        // The total is recomputed and shown without touching the filter controls.
        page_.updateMonthTotal();
        showTotal();
    });
    connect(allUsers_, &QCheckBox::toggled, this, [this](bool on) { page_.setAllUsers(on); });
    connect(byMonth_, &QCheckBox::toggled, this, [this](bool on) { page_.setByMonth(on); });
    connect(month_, &QSpinBox::valueChanged, this, [this](int m) {
        page_.setMonth(m);
        // A changed month or year can change other page state, such as the month filter, so every
        // control is resynced.
        syncFromPage();
    });
    connect(year_, &QSpinBox::valueChanged, this, [this](int y) {
        page_.setYear(y);
        syncFromPage();
    });
    // The controls start out showing the page's current state.
    syncFromPage();
}

JournalPageWidget::~JournalPageWidget() {
    // Without a choice, or if no listener was added, there is nothing to remove.
    if (choice_ && choiceListener_)
        choice_->removeListener(choiceListener_);
}

void JournalPageWidget::showTotal() {
    totalCaption_->setText(page_.totalCaption());
    totalValue_->setText(page_.totalValue());
}

void JournalPageWidget::syncFromPage() {
    // Signals stay blocked for the scope, so setting the controls does not call setAllUsers,
    // setByMonth, setMonth or setYear back on the page.
    const QSignalBlocker b1(allUsers_), b2(byMonth_), b3(month_), b4(year_);
    allUsers_->setChecked(page_.allUsers);
    byMonth_->setChecked(page_.byMonth);
    month_->setValue(page_.month);
    year_->setValue(page_.year);
    showTotal();
    // The viewport is repainted so the styler runs again against the page's current state.
    grid_->viewport()->update();
}

} // namespace velmora
