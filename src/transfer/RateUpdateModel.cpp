/*
 * Holds the rate update dialog's state: three rate boxes, the selected currency, a status line and
 * the chosen result. Calls are expected in the order loadSaved, update, then choose or close.
 * loadSaved fills the boxes from lastval.txt and the selection from the account's file, and update
 * overwrites boxes from the fetched document. choose parses the selected box and saves the choice,
 * and close writes the boxes back once. Messages go through the Ui object, and now_ supplies the
 * time shown in the status.
 */
#include "transfer/RateUpdateModel.h"

#include "book/TextFile.h"
#include "book/Ui.h"
#include "transfer/TransferNumbers.h"

#include <QFileInfo>
#include <cmath>

namespace velmora {

const QString RateUpdateModel::LastValuesFile = QStringLiteral("lastval.txt");

RateUpdateModel::RateUpdateModel(QString programFolder, QString key, QString serviceAddress, Ui& ui,
                                 std::function<QDateTime()> now, const QLocale& locale)
    : folder_(std::move(programFolder)), key_(std::move(key)), address_(std::move(serviceAddress)),
      ui_(ui), now_(std::move(now)), locale_(locale) {
    // The trailing slash lets file names be appended directly, as choicePath and the lastval.txt
    // path do.
    if (!folder_.endsWith(QLatin1Char('/')))
        folder_ += QLatin1Char('/');
}

void RateUpdateModel::select(int currency) {
    // An index outside 0..2 is ignored and the previous selection stays.
    if (currency >= 0 && currency < Currencies)
        selected_ = currency;
}

QString RateUpdateModel::choicePath() const {
    return key_.isEmpty() ? QString() : folder_ + key_ + QStringLiteral(".txt");
}

QString RateUpdateModel::host() const {
    return rateservice::documentUrl(address_).host();
}

void RateUpdateModel::loadSaved() {
    loaded_ = true;
    const QString choice = choicePath();
    if (!choice.isEmpty() && QFileInfo::exists(choice)) {
        if (const auto lines = textfile::readLines(choice); lines && !lines->isEmpty()) {
            const QString digit = lines->first().trimmed();
            // Only the digits 1 to 3 are accepted and shifted to 0..2; anything else keeps the
            // selection the model already had.
            if (digit == QLatin1String("1") || digit == QLatin1String("2") ||
                digit == QLatin1String("3"))
                selected_ = digit.toInt() - 1;
        }
    }
    // The file needs at least three lines; a shorter one leaves every box as it was, and lines
    // after the third are ignored.
    if (const auto lines = textfile::readLines(folder_ + LastValuesFile);
        lines && lines->size() > 2)
        for (int i = 0; i < Currencies; ++i)
            boxes_[size_t(i)] = lines->at(i);
}

void RateUpdateModel::update() {
    const rateservice::Response response =
        rateservice::fetch(rateservice::documentUrl(address_), timeoutMs);
    if (!response.ok) {
        ui_.message(QStringLiteral("Не могу подключиться к серверу ") + host() + QLatin1Char('!'),
                    QStringLiteral("Ошибка"));
        status_ = QStringLiteral("Ошибка подключения");
        return;
    }
    // The status is set before parsing, so it reports success even when some identifiers turn out
    // Absent or Unreadable.
    status_ = QStringLiteral("Курсы обновлены ") + transfernumbers::dateTimeText(now_(), locale_);
    const QString document = ratedocument::decode(response.body, response.contentType);
    for (int i = 0; i < Currencies; ++i) {
        const char* id = ratedocument::Ids[size_t(i)];
        const ratedocument::Reading r = ratedocument::read(document, id, locale_);
        switch (r.kind) {
        case ratedocument::Reading::Kind::Absent:
            // An absent identifier leaves its box unchanged without a message, unlike an
            // unreadable one, which is reported.
            break;
        case ratedocument::Reading::Kind::Value:
            boxes_[size_t(i)] = ratedocument::boxText(r.value, locale_);
            break;
        case ratedocument::Reading::Kind::Unreadable:
            // The box keeps what it showed: a rate from another currency would mislead.
            ui_.message(QStringLiteral("Ошибка выделения тега ") + QLatin1String(id),
                        QStringLiteral("Ошибка"));
            break;
        }
    }
}

std::optional<double> RateUpdateModel::boxNumber(const QString& text) const {
    bool ok = false;
    double v = locale_.toDouble(text.trimmed(), &ok);
    // Text written with a point fails the read under a locale with a decimal comma and succeeds
    // under the C locale.
    if (!ok) // saved under another locale
        v = QLocale::c().toDouble(text.trimmed(), &ok);
    return ok && std::isfinite(v) ? std::optional<double>(v) : std::nullopt;
}

bool RateUpdateModel::choose() {
    // The box text is kept as typed, so the error message and the saved choice show exactly what
    // the user saw.
    const QString text = boxes_[size_t(selected_)];
    const std::optional<double> v = boxNumber(text);
    if (!v) {
        ui_.message(QStringLiteral("'%1' не является правильным числом").arg(text),
                    QStringLiteral("Ошибка"));
        return false;
    }
    result_ = v;
    if (const QString choice = choicePath(); !choice.isEmpty())
        textfile::writeLines(choice, {QString::number(selected_ + 1), text});
    // Choosing also closes, so lastval.txt is written here and a later close call does nothing.
    close();
    return true;
}

void RateUpdateModel::close() {
    // Closed before the saved rates were even read: writing the empty boxes would lose them.
    if (closed_ || !loaded_)
        return;
    // closed_ is set before the write, so repeated calls do nothing even when the write fails.
    closed_ = true;
    textfile::writeLines(folder_ + LastValuesFile, {boxes_[0], boxes_[1], boxes_[2]});
}

} // namespace velmora
