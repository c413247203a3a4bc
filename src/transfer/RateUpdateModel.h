#pragma once

#include "transfer/RateDocument.h"
#include "transfer/RateService.h"

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <array>
#include <functional>
#include <optional>

namespace velmora {

class Ui;

// The rate update dialog (TfmUpdateVal): the rates of the dollar, the euro
// and the pound from the bank's daily document, the last ones shown kept in
// lastval.txt beside the program, and each account's last choice in a file
// named by its code ("12.txt": the currency's digit and the rate chosen).
class RateUpdateModel {
public:
    static constexpr int Currencies = ratedocument::CurrencyCount;

    // `key` is the account's code as text (empty: no account, no choice file).
    RateUpdateModel(QString programFolder, QString key, QString serviceAddress, Ui& ui,
                    std::function<QDateTime()> now, const QLocale& locale = QLocale());

    const QString& status() const { return status_; }
    const QString& box(int currency) const { return boxes_[size_t(currency)]; }
    // 0 dollar (the default), 1 euro, 2 pound.
    int selected() const { return selected_; }
    void select(int currency);

    // Before the fetch: the account's last choice and the rates shown last time.
    void loadSaved();
    // GET and parse; a failure is told and leaves the boxes as they are.
    void update();
    // "Выбор": the selected box's number becomes the result and the
    // account's choice is kept. False (after a message) keeps the dialog open.
    bool choose();
    // Every way of closing: the boxes go to lastval.txt (once, and only
    // after loadSaved, so a window closed at once keeps the saved rates).
    void close();

    // The rate chosen; nothing unless "Выбор" succeeded.
    const std::optional<double>& result() const { return result_; }
    QString host() const;
    int timeoutMs = rateservice::DefaultTimeoutMs;

    static const QString LastValuesFile; // "lastval.txt"

private:
    QString choicePath() const;
    std::optional<double> boxNumber(const QString& text) const;

    QString folder_;
    QString key_;
    QString address_;
    Ui& ui_;
    std::function<QDateTime()> now_;
    QLocale locale_;
    QString status_ = QStringLiteral("Обновляю курсы...");
    std::array<QString, Currencies> boxes_;
    int selected_ = 0;
    std::optional<double> result_;
    bool loaded_ = false;
    bool closed_ = false;
};

} // namespace velmora
