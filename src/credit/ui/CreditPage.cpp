/*
 * Builds the "Кредит/Долги" page. At the top is a filter row with an optional user list and two
 * check boxes. Below are three groups over the book's tbCredit, tbCrList and tbIC tables, each
 * with a grid, a navigator and tool buttons. Header clicks, check boxes and command buttons go
 * through run, which drops Abort, reports a TableError as a message and repaints the credit and
 * debtor grids. Credits pushes its info and total lines through the linesChanged callback, which
 * the constructor sets and the destructor clears. syncFromCredits copies the credits' flags into
 * the boxes without sending them back.
 */
#include "credit/ui/CreditPage.h"

#include "book/Book.h"
#include "book/Ui.h"
#include "book/ui/Hints.h"
#include "books/ui/BookGrid.h"
#include "credit/Credits.h"
#include "credit/Loans.h"
#include "credit/ui/CreditGrids.h"
#include "store/ui/DbNavigator.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

namespace velmora {

namespace {

// The accessible name is trimmed because titles end in ": ". For example, "Список кредитов/долгов:
// " becomes "Список кредитов/долгов:".
QGroupBox* group(const QString& title, QWidget* parent) {
    auto* box = new QGroupBox(title, parent);
    box->setAccessibleName(title.trimmed());
    return box;
}

QPushButton* commandButton(const QString& text, const QString& name, QWidget* parent) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setAccessibleName(text);
    return b;
}

// The panel frame and the 22-pixel minimum height keep the line visible even while its text is
// empty.
QLabel* lineLabel(const QString& name, QWidget* parent) {
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    l->setFrameShape(QFrame::StyledPanel);
    l->setMinimumHeight(22);
    return l;
}

} // namespace

CreditPage::CreditPage(Book& book, Ui& ui, Credits& credits, Loans& loans, QComboBox* userList,
                       QWidget* parent)
    : QWidget(parent), book_(book), ui_(ui), credits_(credits), loans_(loans) {
    setObjectName(QStringLiteral("tsCredit"));
    setAccessibleName(QStringLiteral("Кредит/Долги"));
    auto* v = new QVBoxLayout(this);

    auto* filters = new QHBoxLayout;
    // The list is reparented into the page, so the page deletes it along with its own children.
    if (userList) {
        auto* label = new QLabel(QStringLiteral("Пользователь:"), this);
        userList->setParent(this);
        userList->setObjectName(QStringLiteral("cbUserCredit"));
        userList->setAccessibleName(QStringLiteral("Пользователь:"));
        userList->setMinimumWidth(160);
        // The buddy makes the label's shortcut move focus to the list.
        label->setBuddy(userList);
        filters->addWidget(label);
        filters->addWidget(userList);
    }
    cbAllCredit_ = new QCheckBox(QStringLiteral("По всем пользователям"), this);
    cbAllCredit_->setObjectName(QStringLiteral("cbAllCredit"));
    cbAllCredit_->setAccessibleName(cbAllCredit_->text());
    cbNoCredit_ = new QCheckBox(QStringLiteral("Скрыть погашенные"), this);
    cbNoCredit_->setObjectName(QStringLiteral("cbNoCredit"));
    cbNoCredit_->setAccessibleName(cbNoCredit_->text());
    setHint(cbNoCredit_, QStringLiteral("Скрывать кредиты и долги, которые уже погашены"));
    filters->addWidget(cbAllCredit_);
    filters->addWidget(cbNoCredit_);
    filters->addStretch(1);
    v->addLayout(filters);

    auto* top = new QHBoxLayout;
    // Stretch factors 5 and 3 give the credit list five eighths of the top row. Below, the top row
    // and the debtor list share the height 3 to 2.
    top->addWidget(buildCredits(), 5);
    top->addWidget(buildPayments(), 3);
    v->addLayout(top, 3);
    v->addWidget(buildLoans(), 2);

    // Each user toggle becomes a call on Credits. Changes made by syncFromCredits are blocked and
    // never arrive here.
    connect(cbAllCredit_, &QCheckBox::toggled, this,
            [this](bool on) { run([&] { credits_.setAllCredit(on); }); });
    connect(cbNoCredit_, &QCheckBox::toggled, this,
            [this](bool on) { run([&] { credits_.setNoCredit(on); }); });
    // The callback captures `this`, which is why the destructor resets it. It is set before the
    // first showLines, so later changes in Credits reach the labels.
    credits_.linesChanged = [this] { showLines(); };
    syncFromCredits();
    showLines();
}

CreditPage::~CreditPage() {
    credits_.linesChanged = nullptr;
}

// Abort is dropped without a message, and a TableError is shown to the user. Either way both
// styled grids are repainted afterwards, because their row looks come from the state the command
// may have changed.
void CreditPage::run(const std::function<void()>& command) {
    try {
        command();
    } catch (const Abort&) {
    } catch (const TableError& e) {
        RunMsg(ui_, e.message(), QStringLiteral("Ошибка"));
    }
    grdCredit_->viewport()->update();
    grdDolg_->viewport()->update();
}

void CreditPage::syncFromCredits() {
    // Without the blockers, setChecked would emit toggled and call setAllCredit or setNoCredit
    // again with the value just read from Credits.
    const QSignalBlocker b1(cbAllCredit_), b2(cbNoCredit_);
    cbAllCredit_->setChecked(credits_.allCredit);
    cbNoCredit_->setChecked(credits_.noCredit);
}

// The two labels show the text that Credits composes: the selected obligation's info and the
// payment total.
void CreditPage::showLines() {
    pcr_->setText(credits_.infoLine());
    pCrListSum_->setText(credits_.totalLine());
}

QGroupBox* CreditPage::buildCredits() {
    QGroupBox* box = group(QStringLiteral("Список кредитов/долгов: "), this);
    auto* model = new TableModel(book_.tbCredit,
                                 {{QStringLiteral("Name"), QStringLiteral("Наименование"), true},
                                  {QStringLiteral("_User"), QStringLiteral("Пользователь"), true},
                                  {QStringLiteral("Date"), QStringLiteral("Дата получ."), true},
                                  {QStringLiteral("DateStart"), QStringLiteral("След. платеж"), true},
                                  {QStringLiteral("MonthCount"), QStringLiteral("Осталось мес."),
                                   false, Qt::AlignRight | Qt::AlignVCenter}},
                                 this);
    // Each row's look is asked of Credits by physical row and selection state. The third argument
    // reports false while book_.reportRunning is set.
    model->setStyler(rowLookStyler(
        book_.tbCredit, [this](size_t row, bool selected) { return credits_.rowLook(row, selected); },
        [this] { return !book_.reportRunning; }));
    // A plain grid: typing into "Осталось мес." edits the record once, when
    // the cell is written, which is where the obligation dialog opens.
    grdCredit_ = new TableGrid(model, box);
    // These rows draw their own selection, so the view's own highlight is switched off.
    useOwnRowLook(grdCredit_);
    grdCredit_->setObjectName(QStringLiteral("grdCredit"));
    grdCredit_->setAccessibleName(QStringLiteral("Список кредитов/долгов"));
    // One width for each of the five columns, in the order the model lists them.
    grdCredit_->setColumnWidths({115, 102, 84, 94, 90});
    grdCredit_->horizontalHeader()->setStretchLastSection(true);
    // A click on a header asks Credits to reorder the obligations by that column.
    connect(grdCredit_, &TableGrid::titleClicked, this,
            [this](int column) { run([&] { credits_.orderCredits(column); }); });

    dbnCredit_ = new DbNavigator(book_.tbCredit, &ui_, box);
    dbnCredit_->setObjectName(QStringLiteral("dbnCredit"));
    dbnCredit_->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    // Insert, Edit and Delete run the Credits commands instead of the navigator's defaults. After
    // each action the grid is repainted.
    dbnCredit_->setAction(DbNavigator::Insert, [this] { credits_.addCredit(); });
    dbnCredit_->setAction(DbNavigator::Edit, [this] { credits_.editCredit(); });
    dbnCredit_->setAction(DbNavigator::Delete, [this] { credits_.deleteCredit(); });
    dbnCredit_->afterAction = [this] { grdCredit_->viewport()->update(); };
    auto* refresh = makeRefreshButton(box);
    auto* search = makeSearchButton(box);
    auto* help = makeHelpButton(box);
    // Refresh and search go through run, so a TableError is shown instead of leaving the slot.
    connect(refresh, &QToolButton::clicked, this, [this] { run([this] { credits_.refresh(); }); });
    connect(search, &QToolButton::clicked, this, [this] { run([this] { credits_.search(); }); });
    connect(help, &QToolButton::clicked, this, [this] {
        if (showHelp)
            showHelp(3);
    });

    auto* layout = new QVBoxLayout(box);
    // The navigator and the three tool buttons sit in one row above the grid. The info line sits
    // below it.
    layout->addLayout(toolRow({dbnCredit_, refresh, search, help}));
    layout->addWidget(grdCredit_, 1);
    pcr_ = lineLabel(QStringLiteral("pcr"), box);
    pcr_->setAccessibleName(QStringLiteral("Информация о кредите/долге"));
    layout->addWidget(pcr_);
    return box;
}

QGroupBox* CreditPage::buildPayments() {
    QGroupBox* box = group(QStringLiteral("История погашения кредита/долга: "), this);
    auto* model = new TableModel(book_.tbCrList,
                                 {{QStringLiteral("Data"), QStringLiteral("Дата выплаты"), true},
                                  {QStringLiteral("Sum"), QStringLiteral("Сумма"), true,
                                   Qt::AlignRight | Qt::AlignVCenter}},
                                 this);
    // The payment grid has no styler, so it keeps the view's normal highlight.
    grdCrList_ = new TableGrid(model, box);
    grdCrList_->setObjectName(QStringLiteral("grdCrList"));
    grdCrList_->setAccessibleName(QStringLiteral("История погашения кредита/долга"));
    grdCrList_->setColumnWidths({100, 100});
    grdCrList_->horizontalHeader()->setStretchLastSection(true);
    connect(grdCrList_, &TableGrid::titleClicked, this,
            [this](int column) { run([&] { credits_.orderPayments(column); }); });

    dbnCrList_ = new DbNavigator(book_.tbCrList, &ui_, box);
    dbnCrList_->setObjectName(QStringLiteral("dbnCrList"));
    dbnCrList_->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    // Seven buttons are shown. Edit is not among them, so payments are only added, deleted or
    // posted.
    dbnCrList_->setVisibleButtons({DbNavigator::First, DbNavigator::Prior, DbNavigator::Next,
                                   DbNavigator::Last, DbNavigator::Insert, DbNavigator::Delete,
                                   DbNavigator::Post});
    dbnCrList_->setAction(DbNavigator::Insert, [this] { credits_.addPayment(); });
    dbnCrList_->setAction(DbNavigator::Delete, [this] { credits_.deletePayment(); });
    dbnCrList_->afterAction = [this] { grdCredit_->viewport()->update(); };
    auto* help = makeHelpButton(box);
    connect(help, &QToolButton::clicked, this, [this] {
        if (showHelp)
            showHelp(3);
    });

    auto* layout = new QVBoxLayout(box);
    layout->addLayout(toolRow({dbnCrList_, help}));
    layout->addWidget(grdCrList_, 1);
    auto* totalRow = new QHBoxLayout;
    pCrListSum_ = lineLabel(QStringLiteral("pCrListSum"), box);
    pCrListSum_->setAccessibleName(QStringLiteral("Итого"));
    // "<Расчет>" asks Credits to calculate the total for the current obligation.
    auto* calc = commandButton(QStringLiteral("<Расчет>"), QStringLiteral("bCalc"), box);
    setHint(calc, QStringLiteral("Сумма по данному кредиту/долгу"));
    connect(calc, &QPushButton::clicked, this, [this] { run([this] { credits_.calculateTotal(); }); });
    totalRow->addWidget(pCrListSum_, 1);
    totalRow->addWidget(calc);
    layout->addLayout(totalRow);
    return box;
}

// The debtor list is over tbIC, and its row looks come from Loans.
QGroupBox* CreditPage::buildLoans() {
    QGroupBox* box = group(QStringLiteral("Список должников (мне должны): "), this);
    auto* model = new TableModel(book_.tbIC,
                                 {{QStringLiteral("_user"), QStringLiteral("Кому должны")},
                                  {QStringLiteral("Name"), QStringLiteral("Кто должен")},
                                  {QStringLiteral("Date"), QStringLiteral("Когда дал(а) в долг")},
                                  {QStringLiteral("Date2"), QStringLiteral("Когда вернут")},
                                  {QStringLiteral("Info"), QStringLiteral("Примечание")},
                                  {QStringLiteral("Sum"), QStringLiteral("Сумма"), false,
                                   Qt::AlignRight | Qt::AlignVCenter}},
                                 this);
    model->setStyler(rowLookStyler(
        book_.tbIC, [this](size_t row, bool selected) { return loans_.rowLook(row, selected); },
        [this] { return !book_.reportRunning; }));
    grdDolg_ = new TableGrid(model, box);
    useOwnRowLook(grdDolg_);
    grdDolg_->setObjectName(QStringLiteral("grdDolg"));
    grdDolg_->setAccessibleName(QStringLiteral("Список должников (мне должны)"));
    grdDolg_->setColumnWidths({110, 160, 130, 100, 220, 90});
    grdDolg_->horizontalHeader()->setStretchLastSection(true);
    connect(grdDolg_, &TableGrid::titleClicked, this,
            [this](int column) { run([&] { loans_.order(column); }); });

    auto* nav = new DbNavigator(book_.tbIC, &ui_, box);
    nav->setObjectName(QStringLiteral("dbnDolg"));
    nav->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    // The navigator offers only moving and posting. New debts and repayments come from the "<дать
    // в долг>" and "<вернули долг>" buttons.
    nav->setVisibleButtons({DbNavigator::First, DbNavigator::Prior, DbNavigator::Next,
                            DbNavigator::Last, DbNavigator::Post});
    nav->afterAction = [this] { grdDolg_->viewport()->update(); };
    auto* refresh = makeRefreshButton(box);
    auto* help = makeHelpButton(box);
    auto* lend = commandButton(QStringLiteral("<дать в долг>"), QStringLiteral("bDolgAdd"), box);
    auto* back = commandButton(QStringLiteral("<вернули долг>"), QStringLiteral("bDolgBack"), box);
    connect(refresh, &QToolButton::clicked, this, [this] { run([this] { loans_.refresh(); }); });
    connect(help, &QToolButton::clicked, this, [this] {
        if (showLoanHelp)
            showLoanHelp();
    });
    connect(lend, &QPushButton::clicked, this, [this] { run([this] { loans_.lend(); }); });
    connect(back, &QPushButton::clicked, this, [this] { run([this] { loans_.returned(); }); });

    // The helper puts the four buttons and the navigator in a tool row above grdDolg_.
    layOutList(box, {refresh, help, lend, back, nav}, nullptr, grdDolg_);
    return box;
}

} // namespace velmora
