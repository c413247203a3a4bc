/*
 * Builds the accounts group box. It holds a grid over tbCounts styled by Accounts::rowLook, a
 * navigator and tool buttons, a context menu of sort orders, and checkboxes, a rate field and a
 * total field for the current account. Every user command goes through run(), which swallows
 * Abort, shows a TableError as a message and then refreshes the controls. A table listener also
 * calls followAccount on every change notification. Other code adds buttons, menu items and a rate
 * button through the add* methods, which place them in this panel's layouts.
 */
#include "books/ui/AccountsPanel.h"

#include "book/Book.h"
#include "book/Ui.h"
#include "books/Accounts.h"
#include "books/ui/BookGrid.h"
#include "store/ui/DbNavigator.h"

#include <QAction>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace velmora {

namespace {

const QString inactiveHint = QStringLiteral("Не показывать при добавлении доходов/расходов");
const QString rateHint =
    QStringLiteral("Сколько единиц базовой валюты стоит данная валюта|Например, если базовая "
                   "валюта \"рубль\" для USD курс "
                   "равен 28 руб., для EURO = 34 руб. и т.п.). Для собственной валюты курс = 1");

} // namespace

AccountsPanel::AccountsPanel(Book& book, Ui& ui, Accounts& accounts, QWidget* parent)
    : QGroupBox(QStringLiteral("Счета пользователя: "), parent), book_(book), ui_(ui),
      accounts_(accounts) {
    setObjectName(QStringLiteral("gbCounts"));
    setAccessibleName(QStringLiteral("Счета пользователя"));

    // Each column maps a table field to a title; Sum is right-aligned.
    model_ = new TableModel(book_.tbCounts,
                            {{QStringLiteral("Name"), QStringLiteral("Название")},
                             {QStringLiteral("Long"), QStringLiteral("Ед.изм.")},
                             {QStringLiteral("Sum"), QStringLiteral("Остаток"), false,
                              Qt::AlignRight | Qt::AlignVCenter}},
                            this);
    // An ordinary row, neither bold nor silver, returns nothing, so the default look applies; a
    // silver row gets light grey text, bold as well when the look says so.
    model_->setStyler([this](size_t row, int, int) -> std::optional<TableModel::RowStyle> {
        const Accounts::RowLook look = accounts_.rowLook(row);
        if (!look.bold && !look.silver)
            return std::nullopt;
        TableModel::RowStyle style;
        style.bold = look.bold;
        if (look.silver)
            style.foreground = QColor(192, 192, 192);
        return style;
    });
    grdCounts_ = new BookGrid(model_, BookGrid::Highlight::None, this);
    grdCounts_->setObjectName(QStringLiteral("grdCounts"));
    grdCounts_->setAccessibleName(QStringLiteral("Счета пользователя"));
    grdCounts_->setColumnWidths({160, 60});
    // Title clicks go through run, so errors are shown and the checkboxes refresh afterwards.
    connect(grdCounts_, &TableGrid::titleClicked, this,
            [this](int column) { run([&] { accounts_.titleClicked(column); }); });

    // The grid's context menu: the orders. Transfers join it with their own commands.
    menu_ = new QMenu(grdCounts_);
    // The menu is a child of the grid, so Qt destroys it with the grid.
    menu_->setObjectName(QStringLiteral("pumCounts"));
    QMenu* sort = menu_->addMenu(QStringLiteral("Сортировка"));
    // The submenu's action is kept as the anchor before which addMenuCommand inserts added
    // commands.
    sortItem_ = sort->menuAction();
    sort->setObjectName(QStringLiteral("mnSort"));
    using O = Accounts::Order;
    const std::pair<const char*, O> orders[] = {{"Название", O::Name},
                                                {"Ед.изм.", O::Unit},
                                                {"Остаток (возр.)", O::SumAscending},
                                                {"Остаток (по убыв.)", O::SumDescending},
                                                {"По порядку", O::Code}};
    for (const auto& [title, order] : orders) {
        QAction* a = sort->addAction(QString::fromUtf8(title));
        // The order is captured by value, so each action keeps its own.
        connect(a, &QAction::triggered, this,
                [this, o = order] { run([&] { accounts_.order(o); }); });
    }
    grdCounts_->setContextMenuPolicy(Qt::CustomContextMenu);
    // The position arrives in viewport coordinates and is mapped to global coordinates for the
    // popup.
    connect(grdCounts_, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { menu_->popup(grdCounts_->viewport()->mapToGlobal(pos)); });

    auto* nav = new DbNavigator(book_.tbCounts, &ui_, this);
    nav->setObjectName(QStringLiteral("dbnCounts"));
    nav->setConfirmDelete(false); // the delete asks its own question
    nav->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    auto* refresh = makeRefreshButton(this);
    auto* search = makeSearchButton(this);
    auto* help = makeHelpButton(this);
    connect(refresh, &QToolButton::clicked, this, [this] { run([this] { accounts_.refresh(); }); });
    connect(search, &QToolButton::clicked, this, [this] { run([this] { accounts_.search(); }); });
    connect(help, &QToolButton::clicked, this, [this] { emit helpRequested(4); });
    QHBoxLayout* tools = toolRow({nav, refresh, search, help});

    cbMain_ = new QCheckBox(QStringLiteral("Счет по умолчанию"), this);
    cbMain_->setObjectName(QStringLiteral("cbMain"));
    cbNA_ = new QCheckBox(QStringLiteral("Не активен"), this);
    cbNA_->setObjectName(QStringLiteral("cbNA"));
    cbNA_->setAccessibleName(QStringLiteral("Не активен"));
    applyHint(cbNA_, inactiveHint);
    // Toggled, not clicked, so a screen reader's "Toggle" acts too;
    // followAccount() blocks the signals while it shows the account.
    connect(cbMain_, &QCheckBox::toggled, this,
            [this](bool on) { run([&] { accounts_.setDefault(on); }); });
    connect(cbNA_, &QCheckBox::toggled, this,
            [this](bool on) { run([&] { accounts_.setInactive(on); }); });

    auto* rateLabel = new QLabel(QStringLiteral("Курс по отношению к базовой валюте: "), this);
    eKurs_ = new QLineEdit(this);
    eKurs_->setObjectName(QStringLiteral("eKurs"));
    eKurs_->setAccessibleName(QStringLiteral("Курс по отношению к базовой валюте"));
    applyHint(eKurs_, rateHint);
    // Allows digits with at most four decimals after a dot or comma, e.g. "28,5" or "1.2345";
    // "1.23456" cannot be typed, and an empty text is accepted.
    eKurs_->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9]*([.,][0-9]{0,4})?")), eKurs_));
    eKurs_->setMaximumWidth(120);
    rateLabel->setBuddy(eKurs_);
    // The rate is committed on editingFinished, that is, on Enter or when the field loses focus.
    connect(eKurs_, &QLineEdit::editingFinished, this, &AccountsPanel::commitRate);

    auto* totalButton = new QToolButton(this);
    totalButton->setObjectName(QStringLiteral("bSumCounts"));
    totalButton->setText(QStringLiteral("Сумма по счетам:"));
    applyHint(totalButton,
              QStringLiteral("Сумма по счетам пользователя|Сумма остатков всех счетов пользователя "
                             "в базовой валюте"));
    eSumCounts_ = new QLineEdit(this);
    eSumCounts_->setObjectName(QStringLiteral("eSumCounts"));
    eSumCounts_->setAccessibleName(QStringLiteral("Сумма по счетам пользователя"));
    eSumCounts_->setReadOnly(true);
    eSumCounts_->setMaximumWidth(160);
    connect(totalButton, &QToolButton::clicked, this, &AccountsPanel::showUserTotal);

    auto* below = new QGridLayout;
    below->addWidget(cbMain_, 0, 0, 1, 2);
    below->addWidget(cbNA_, 1, 0, 1, 2);
    below->addWidget(rateLabel, 2, 0);
    below->addWidget(eKurs_, 2, 1);
    below->addWidget(totalButton, 3, 0);
    below->addWidget(eSumCounts_, 3, 1);
    below->setColumnStretch(2, 1);
    below_ = below;

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(tools);
    layout->addWidget(grdCounts_, 1);
    layout->addLayout(below);

    // Every change notification from tbCounts refreshes the controls.
    listener_ = book_.tbCounts.addListener([this](Table::Change) { followAccount(); });
    // Called once so that the controls match the current account before any change arrives.
    followAccount();
}

AccountsPanel::~AccountsPanel() {
    book_.tbCounts.removeListener(listener_);
}

// Exceptions other than Abort and TableError propagate and skip followAccount.
void AccountsPanel::run(const std::function<void()>& command) {
    try {
        command();
    } catch (const Abort&) {
    } catch (const TableError& e) {
        RunMsg(ui_, e.message(), QStringLiteral("Ошибка"));
    }
    // Runs after success or after a handled error, so a refused setDefault or setInactive flips
    // its checkbox back to the stored state.
    followAccount();
}

void AccountsPanel::followAccount() {
    Table& t = book_.tbCounts;
    const bool any = !t.isEmpty();
    // The blockers keep setChecked from emitting toggled and running setDefault or setInactive
    // again; they release at the end of the scope.
    const QSignalBlocker b1(cbMain_), b2(cbNA_);
    cbMain_->setEnabled(any);
    cbNA_->setEnabled(any);
    eKurs_->setEnabled(any);
    cbMain_->setChecked(accounts_.isDefault());
    cbNA_->setChecked(accounts_.isInactive());
    // While the user is typing in the rate field, its text is left alone.
    if (!eKurs_->hasFocus())
        eKurs_->setText(any ? t.field(u"Kurs").displayText() : QString());
}

void AccountsPanel::commitRate() {
    // Unchanged text does nothing, so leaving the field without editing writes no record.
    if (book_.tbCounts.isEmpty() || eKurs_->text() == book_.tbCounts.field(u"Kurs").displayText())
        return;
    bool ok = false;
    // ok is set only when setRateText returns; after an exception caught by run it stays false.
    run([&] { ok = accounts_.setRateText(eKurs_->text()); });
    if (!ok)
        RunMsg(ui_, QStringLiteral("'%1' не является числом").arg(eKurs_->text()),
               QStringLiteral("Ошибка"));
    // The field is always reset from the stored Kurs, so a rejected text is replaced by the old
    // rate.
    eKurs_->setText(book_.tbCounts.field(u"Kurs").displayText());
}

QToolButton* AccountsPanel::addCommandButton(const QString& text, const QString& hint) {
    auto* b = new QToolButton(this);
    b->setText(text);
    b->setAccessibleName(text);
    applyHint(b, hint);
    // The row is made on the first call and inserted just below the grid; because the stretch
    // comes first, the buttons sit at the right in the order they are added.
    if (!commands_) {
        // A row of its own between the grid and the controls under it.
        commands_ = new QHBoxLayout;
        commands_->addStretch(1);
        // The cast relies on the constructor having set a QVBoxLayout on this box.
        auto* column = static_cast<QVBoxLayout*>(layout());
        column->insertLayout(column->indexOf(grdCounts_) + 1, commands_);
    }
    commands_->addWidget(b);
    return b;
}

QAction* AccountsPanel::addMenuCommand(const QString& text) {
    auto* a = new QAction(text, menu_);
    // Each new action goes just before the sort submenu, so added commands appear above it in the
    // order they are added.
    menu_->insertAction(sortItem_, a);
    return a;
}

QToolButton* AccountsPanel::addRateButton(const QString& hint) {
    auto* b = new QToolButton(this);
    b->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
    applyHint(b, hint);
    // Placed in row 2, column 2, beside the rate field; that column is the stretching one, hence
    // the left alignment.
    below_->addWidget(b, 2, 2, Qt::AlignLeft);
    return b;
}

void AccountsPanel::clearUserTotal() {
    eSumCounts_->clear();
}

void AccountsPanel::showUserTotal() {
    const std::optional<Money> total = accounts_.userTotal();
    // When userTotal gives nothing, the field is emptied; otherwise it shows two decimals in the
    // default locale.
    eSumCounts_->setText(total ? total->toString(QLocale(), 2) : QString());
}

} // namespace velmora
