#pragma once

#include "mail/Pop3Session.h"

#include <QString>

namespace velmora {

class Book;
class Ui;
class MailProgress;
class MailEntries;

// The mailbox of the options page: its four fields and "Пуск", which
// fetches every message into tbMail, removes them from the server and hands
// the texts to the mail entries.
class MailBox {
public:
    MailBox(Book& book, Ui& ui, MailProgress& progress, MailEntries* entries = nullptr);

    // The fields as typed; the port is read as a decimal number when used.
    QString eHost;
    QString eUser;
    QString ePWD;
    QString ePort;

    Pop3Timeouts timeouts;

    enum class Outcome {
        Fetched,    // messages were fetched and removed from the server
        NoMessages, // "Нет новых сообщений на сервере."
        ConnectionFailed, // "Почта настроена не верно или ошибка соединения!"
        TransferFailed, // silent: nothing added, nothing removed
        Busy,           // a poll is already under way
    };

    // "Пуск": fetches, then opens the entry dialogs when texts came.
    Outcome RunMailProcess();
    bool running() const { return running_; }

private:
    Outcome poll();

    Book& book_;
    Ui& ui_;
    MailProgress& progress_;
    MailEntries* entries_;
    bool running_ = false;
};

} // namespace velmora
