/*
 * Backs the transfer dialog with two separate copies of the users and accounts tables, one per
 * side, loaded from the data folder. open loads them and picks each side's first user, and setUser
 * filters that side's accounts to the chosen user. choose checks the amount and rate texts and the
 * chosen accounts. On success it stores a TransferOrder and marks the model confirmed for the
 * caller to book.
 */
#include "transfer/TransferModel.h"

#include "book/Ui.h"
#include "books/Balance.h"
#include "store/Schema.h"
#include "store/TableFile.h"

namespace velmora {

// Each side owns its own Tables, so the source and target cursors and filters move independently
// over the same files.
struct TransferModel::SideData {
    Tables tables;
    int user = 0;
};

TransferModel::TransferModel(QString dataFolder, const QLocale& locale)
    : dataFolder_(std::move(dataFolder)), locale_(locale), source_(std::make_unique<SideData>()),
      target_(std::make_unique<SideData>()) {
    if (!dataFolder_.endsWith(QLatin1Char('/')))
        dataFolder_ += QLatin1Char('/');
}

TransferModel::~TransferModel() = default;

TransferModel::SideData& TransferModel::side(Side s) {
    return s == Side::Source ? *source_ : *target_;
}

const TransferModel::SideData& TransferModel::side(Side s) const {
    return s == Side::Source ? *source_ : *target_;
}

Table& TransferModel::users(Side s) {
    return side(s).tables.tbUsers;
}

Table& TransferModel::accounts(Side s) {
    return side(s).tables.tbCounts;
}

int TransferModel::userCode(Side s) const {
    return side(s).user;
}

void TransferModel::open() {
    confirmed_ = false;
    for (Side s : {Side::Source, Side::Target}) {
        for (Table* t : {&users(s), &accounts(s)}) {
            // Both sides load the same two files; a file that fails to load leaves that table
            // empty instead of stopping the dialog.
            const QString file =
                t == &users(s) ? QStringLiteral("users.adb") : QStringLiteral("counts.adb");
            try {
                tablefile::load(*t, dataFolder_ + file);
            } catch (const TableError&) {
                t->emptyTable();
            }
        }
        Table& u = users(s);
        u.setFiltered(false);
        u.setIndexFieldNames(QStringLiteral("Code"));
        // With the users ordered by code, the first user has the lowest code; with no users the
        // side's user becomes 0, and its accounts are filtered by that code.
        u.first();
        setUser(s, u.isEmpty() ? 0 : u.field(u"Code").asInt());
    }
    // Each open resets the rate to "1", meaning the same value, whatever the last transfer used.
    rateText = QStringLiteral("1");
}

void TransferModel::setUser(Side s, int code) {
    side(s).user = code;
    users(s).locateInt(u"Code", code);
    Table& a = accounts(s);
    a.setFilter((s == Side::Source ? QStringLiteral("user=") : QStringLiteral("User=")) +
                QString::number(code));
    // The filter is switched on after it is set, and the cursor then goes to the first account
    // that passes it, if any.
    a.setFiltered(true);
    a.first();
}

int TransferModel::accountCode(Side s) {
    Table& a = accounts(s);
    // 0 stands for no account; choose refuses it.
    if (a.isEmpty() || !a.currentRow())
        return 0;
    return a.field(u"Code").asInt();
}

void TransferModel::orderAccounts(Side s, int column) {
    Table& a = accounts(s);
    switch (column) {
    // Column numbers follow the grid: 0 orders by Name, 1 by the Long field, 2 by sum through a
    // descending index; other columns keep the current order.
    case 0:
        a.setIndexFieldNames(QStringLiteral("Name"));
        break;
    case 1:
        a.setIndexFieldNames(QStringLiteral("Long"));
        break;
    case 2:
        a.setIndexName(QStringLiteral("Sum_DESC"));
        break;
    default:
        break;
    }
}

QString TransferModel::unitOf(Side s) {
    Table& a = accounts(s);
    if (a.isEmpty() || !a.currentRow())
        return QString();
    return a.field(u"Long").asText();
}

QString TransferModel::infoText() {
    return QStringLiteral("Сколько ") + unitOf(Side::Source) + QStringLiteral(" стоит один ") +
           unitOf(Side::Target);
}

bool TransferModel::acceptsChar(QChar c) const {
    // Only digits and the locale's decimal separator pass, so no sign or group separator can be
    // typed.
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || QString(c) == locale_.decimalPoint();
}

double TransferModel::calculatorStart(const QString& fieldText) const {
    // Text that cannot be read starts the calculator at 0.
    const std::optional<TransferRate> n = transfernumbers::readRate(fieldText, locale_);
    return n ? n->toDouble() : 0;
}

QString TransferModel::calculatorText(double value) const {
    return transfernumbers::shortestText(value, locale_);
}

bool TransferModel::choose(Ui& ui) {
    const QString amount = amountText.trimmed();
    const std::optional<Money> sum = transfernumbers::readAmount(amount, locale_);
    // An amount that rounds to nothing moves nothing: it is as good as none.
    if (amount.isEmpty() || amount == QStringLiteral("0") || (sum && sum->isZero())) {
        ui.message(QStringLiteral("Сумма не задана!"), QStringLiteral("Ошибка"));
        return false;
    }
    if (sum && *sum > Money::maxEntryAmount()) {
        ui.message(amountLimitMessage(locale_), QStringLiteral("Ошибка"));
        return false;
    }
    // A rate of 0 would divide by zero: it means "same value", as an empty one does.
    std::optional<TransferRate> rate = transfernumbers::readRate(rateText, locale_);
    if (rateText.trimmed().isEmpty() || rateText.trimmed() == QStringLiteral("0") ||
        (rate && rate->isZero())) {
        rateText = QStringLiteral("1");
        rate = TransferRate{};
    }
    const int sourceCode = accountCode(Side::Source);
    const int targetCode = accountCode(Side::Target);
    // An unreadable amount or rate, a side without a current account, or an amount convert cannot
    // convert all end in the same general message.
    if (!sum || !rate || sourceCode == 0 || targetCode == 0 ||
        !transfernumbers::convert(*sum, *rate)) {
        ui.message(QStringLiteral("Ошибка!"), QStringLiteral("Информация"));
        return false;
    }
    // The rate text is stored as it stands after the zero check, so an empty or zero entry is
    // recorded as "1".
    order_ = TransferOrder{sourceCode, targetCode, *sum, rateText, *rate};
    confirmed_ = true;
    return true;
}

} // namespace velmora
