#pragma once

#include "journal/EntryExchange.h"
#include "store/Schema.h"

#include <QLocale>
#include <QStringList>
#include <memory>

namespace velmora {

class Ui;

// What the three entry dialogs share: their own copies of the reference
// tables read from the files, the hidden inactive accounts, the user
// drop-down and its reaction, the amount field's rules.
class EntryModelBase {
public:
    EntryModelBase(QString dataFolder, QStringList accountFlagLines, EntryExchange& exchange,
                   QDate today, const QLocale& locale = QLocale());
    virtual ~EntryModelBase() = default;
    EntryModelBase(const EntryModelBase&) = delete;
    EntryModelBase& operator=(const EntryModelBase&) = delete;

    Tables& tables() { return *tables_; }
    Table& accounts() { return tables_->tbCounts; }
    Table& users() { return tables_->tbUsers; }
    EntryExchange& exchange() { return x_; }
    const QLocale& locale() const { return locale_; }

    // " and Code<>n" for every account marked inactive.
    const QString& nac() const { return nac_; }

    // The user drop-down.
    int userCode() const { return user_; }
    void setUser(int code); // the user reaction: that user's accounts, default selected
    bool userChoiceVisible() const { return userChoiceVisible_; }
    bool userChoiceEnabled() const { return userChoiceEnabled_; }
    const QString& topPanelText() const { return topPanel_; }
    bool accountsEnabled() const { return accountsEnabled_; }

    // The fields.
    QString amountText;
    QString note;
    QDate date;

    // Amount fields take only digits and the decimal separator as typed
    // characters (Backspace is a key, not a character, and always passes).
    static bool acceptsAmountChar(QChar c, const QLocale& locale = QLocale());
    // The amount field's number written in the shortest decimal form.
    static QString amountFieldText(double value, const QLocale& locale = QLocale());
    // The calculator starts from the field's number (0 when empty or unreadable)
    // and its result is written back into the field.
    double calculatorStart() const;
    void setCalculatorResult(double value);

    int currentCode(Table& table) const;
    void orderAccounts(const QString& field); // "Name", "Long", "Sum_DESC"

protected:
    void readTable(Table& table, const char* file);
    void buildNac();
    void filterAccounts(const QString& prefix, int user);
    void selectDefaultAccount();
    int defaultAccountCode();
    // Checks the amount field as "Выбор" does; nothing after a message.
    std::optional<Money> checkAmount(Ui& ui);
    bool checkAccounts(Ui& ui);

    QString dataFolder_;
    QStringList flagLines_;
    EntryExchange& x_;
    QDate today_;
    QLocale locale_;
    std::unique_ptr<Tables> tables_;
    QString nac_;
    int user_ = 0;
    bool userChoiceVisible_ = true;
    bool userChoiceEnabled_ = true;
    bool accountsEnabled_ = true;
    QString topPanel_;
};

} // namespace velmora
