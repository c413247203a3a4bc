#pragma once

#include "transfer/TransferBooking.h"

#include <QLocale>
#include <QString>
#include <memory>

namespace velmora {

class Table;
class Ui;
struct Tables;

// The transfer dialog (TfmCountOff): each side has its own copy of the
// users and accounts read from the files, a chosen user and a current
// account; the amount and the rate as typed; "Выбор" checks them and makes
// the order to book.
class TransferModel {
public:
    enum class Side { Source, Target };

    explicit TransferModel(QString dataFolder, const QLocale& locale = QLocale());
    ~TransferModel();
    TransferModel(const TransferModel&) = delete;
    TransferModel& operator=(const TransferModel&) = delete;

    // Reads users.adb and counts.adb for each side; both sides start on the
    // first user by code, the rate on "1". A file that cannot be read
    // leaves its lists empty.
    void open();

    Table& users(Side side);
    Table& accounts(Side side);
    int userCode(Side side) const;
    // That user's accounts on this side, inactive ones among them.
    void setUser(Side side, int code);
    int accountCode(Side side);
    // Orders a side's list by a column title: 0 name, 1 unit, 2 balance (largest first).
    void orderAccounts(Side side, int column);

    // "Сколько " + the source's unit + " стоит один " + the target's unit.
    QString infoText();

    QString amountText;
    QString rateText = QStringLiteral("1");

    // Typed characters the amount and rate fields take.
    bool acceptsChar(QChar c) const;
    // The calculator starts from a field's number (0 when empty or not a
    // number); its outcome goes back in the shortest decimal form.
    double calculatorStart(const QString& fieldText) const;
    QString calculatorText(double value) const;

    // "Выбор": false (after a message) keeps the dialog open.
    bool choose(Ui& ui);
    // "Отказ", Esc or the window closed.
    void cancel() { confirmed_ = false; }
    bool confirmed() const { return confirmed_; }
    const TransferOrder& order() const { return order_; }

private:
    struct SideData;
    SideData& side(Side s);
    const SideData& side(Side s) const;
    QString unitOf(Side s);

    QString dataFolder_;
    QLocale locale_;
    std::unique_ptr<SideData> source_;
    std::unique_ptr<SideData> target_;
    bool confirmed_ = false;
    TransferOrder order_;
};

} // namespace velmora
