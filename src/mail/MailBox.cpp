#include "mail/MailBox.h"

#include "book/Book.h"
#include "book/Ui.h"
#include "mail/MailEntries.h"
#include "mail/MailMessage.h"
#include "mail/MailProgress.h"
#include "mail/Pop3Session.h"

#include <QtGlobal>
#include <vector>

namespace velmora {

namespace {

struct RunningFlag {
    bool& flag;
    explicit RunningFlag(bool& f) : flag(f) { flag = true; }
    ~RunningFlag() { flag = false; }
};

} // namespace

MailBox::MailBox(Book& book, Ui& ui, MailProgress& progress, MailEntries* entries)
    : book_(book), ui_(ui), progress_(progress), entries_(entries) {}

MailBox::Outcome MailBox::RunMailProcess() {
    if (running_)
        return Outcome::Busy;
    const RunningFlag running(running_);
    const Outcome outcome = poll();
    if (outcome == Outcome::Fetched && entries_ && !book_.tbMail.isEmpty())
        entries_->RunAddMailProcess();
    return outcome;
}

MailBox::Outcome MailBox::poll() {
    Table& mail = book_.tbMail;
    mail.emptyTable();
    progress_.showStatus(QStringLiteral(" Попытка соединения с сервером..."));

    Pop3Session session;
    bool portIsNumber = false;
    const int port = ePort.trimmed().toInt(&portIsNumber, 10);
    std::optional<int> count;
    if (portIsNumber && session.connect({eHost, port, eUser, ePWD, QString()}, timeouts))
        count = session.count();
    if (!count) {
        session.abort();
        progress_.showPanel(false);
        progress_.showStatus(QString());
        RunMsg(ui_, QStringLiteral("Почта настроена не верно или ошибка соединения!"),
               QStringLiteral("Ошибка"));
        return Outcome::ConnectionFailed;
    }
    const int n = *count;
    if (n == 0) {
        session.quit();
        progress_.showStatus(QString());
        RunMsg(ui_, QStringLiteral("Нет новых сообщений на сервере."),
               QStringLiteral("Информация"));
        return Outcome::NoMessages;
    }

    progress_.showPanel(true);
    progress_.showStatus(QStringLiteral(" Проверка новых сообщений... "));
    progress_.setProgress(0);
    const auto failed = [&] {
        // Without QUIT the server removes nothing; what was read is dropped.
        mail.emptyTable();
        progress_.showPanel(false);
        session.abort();
        progress_.showStatus(QString());
        return Outcome::TransferFailed;
    };

    // A message that cannot be read as mail stays on the server; an empty
    // one holds nothing to lose and goes with the rest.
    std::vector<int> toDelete;
    for (int i = 1; i <= n; ++i) {
        const std::optional<QByteArray> raw = session.retrieve(i);
        if (!raw)
            return failed();
        if (const std::optional<MailMessage> message = decodeMailMessage(*raw)) {
            const QDate date = message->date.isValid() ? message->date : book_.today();
            for (const QString& text : message->texts) {
                mail.insert();
                mail.field(u"Date").setDate(date);
                mail.field(u"Body").setText(text);
                mail.post();
            }
            toDelete.push_back(i);
        }
        progress_.setProgress(qRound(i * 100.0 / n));
    }
    for (int i : toDelete)
        if (!session.markDeleted(i))
            return failed();

    progress_.showStatus(QStringLiteral(" Разрыв соединения... "));
    progress_.showPanel(false);
    // Should QUIT go unconfirmed the messages may still be on the server;
    // they are offered all the same, as a second offer can be declined but
    // a lost entry cannot be brought back.
    session.quit();
    progress_.showStatus(QString());
    mail.first();
    return Outcome::Fetched;
}

} // namespace velmora
