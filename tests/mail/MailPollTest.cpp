// Polling a real mailbox (dovecot on 127.0.0.1) and a scripted one that
// misbehaves: what is fetched, what is removed, what the user is told.
#include "MailFixture.h"
#include "MailServers.h"

#include "journal/ExpenseJournal.h"
#include "journal/IncomeJournal.h"

namespace velmora::test {
namespace {

// The first body line is what gets fetched; the second line must be dropped.
const char* const PlainMessage = "From: phone@example.org\n"
                                 "Subject: sms\n"
                                 "Date: Tue, 10 Mar 2026 10:00:00 +0300\n"
                                 "\n"
                                 "расх:продукты,хлеб,45.50\n"
                                 "вторая строка\n";
// Two alternatives give two fetched texts, the plain one first and then the HTML one.
const char* const TwoPartMessage = "From: phone@example.org\n"
                                   "Subject: sms\n"
                                   "Date: Wed, 11 Mar 2026 12:00:00 +0300\n"
                                   "MIME-Version: 1.0\n"
                                   "Content-Type: multipart/alternative; boundary=\"zz\"\n"
                                   "\n"
                                   "--zz\n"
                                   "Content-Type: text/plain; charset=utf-8\n"
                                   "\n"
                                   "прих:зарплата,30000\n"
                                   "--zz\n"
                                   "Content-Type: text/html; charset=utf-8\n"
                                   "\n"
                                   "<b>прих:зарплата,30000</b>\n"
                                   "--zz--\n";
// Spaces inside the entry are kept as they are when the text is fetched.
const char* const SecondPlainMessage = "From: phone@example.org\n"
                                       "Subject: sms\n"
                                       "Date: Thu, 12 Mar 2026 09:00:00 +0300\n"
                                       "\n"
                                       "расх: транспорт,, 120\n";
// Headers and an empty body, which decode to no text.
const char* const EmptyMessage = "From: phone@example.org\n"
                                 "Subject: nothing\n"
                                 "Date: Fri, 13 Mar 2026 09:00:00 +0300\n"
                                 "\n";

const QString ConnectionError = QStringLiteral("Почта настроена не верно или ошибка соединения!");

// Runs against a real POP3 server started for each test. When the server cannot start, the test is
// skipped with the reason as its message.
class MailPoll : public MailFixture {
protected:
    void SetUp() override {
        MailFixture::SetUp();
        if (!server.failure().isEmpty())
            GTEST_SKIP() << "dovecot cannot run here: " << server.failure().toStdString();
        box.eHost = QStringLiteral("127.0.0.1");
        box.ePort = QString::number(server.port());
        box.eUser = QStringLiteral("tester");
        box.ePWD = QStringLiteral("secret");
        box.timeouts.connect = 15;
    }

    Dovecot server;
    // Declared after `server`, so it is destroyed first. Its settings are filled in by SetUp from
    // the server's port.
    MailBox box{book, ui, progress};
};

// Three messages give four texts: one from each plain message and two from the two-part one.
TEST_F(MailPoll, FetchesEveryTextPartAndRemovesEveryMessage) {
    server.deliver(PlainMessage);
    server.deliver(TwoPartMessage);
    server.deliver(SecondPlainMessage);
    // What an earlier poll left is gone when a poll starts.
    book.tbMail.insert();
    book.tbMail.field(u"Body").setText(QStringLiteral("старое"));
    book.tbMail.post();

    // server.log() is printed on failure to show what the server saw.
    EXPECT_EQ(box.RunMailProcess(), MailBox::Outcome::Fetched) << server.log().toStdString();

    const auto got = fetched();
    // 1 + 2 + 1 = 4. The "старое" record would make five had it survived the start of the poll.
    ASSERT_EQ(got.size(), 4u);
    EXPECT_EQ(got[0],
              std::make_pair(QDate(2026, 3, 10), QStringLiteral("расх:продукты,хлеб,45.50")));
    EXPECT_EQ(got[1].first, QDate(2026, 3, 11));
    EXPECT_EQ(got[1].second.trimmed(), QStringLiteral("прих:зарплата,30000"));
    EXPECT_EQ(got[2].second.trimmed(), QStringLiteral("<b>прих:зарплата,30000</b>"));
    EXPECT_EQ(got[3], std::make_pair(QDate(2026, 3, 12), QStringLiteral("расх: транспорт,, 120")));
    EXPECT_EQ(server.messagesLeft(), 0);
    EXPECT_TRUE(ui.asked.empty()); // no mail entries were attached to this box
    // Connect, show the panel, check, then one step per message as a percent of three, rounded: 0,
    // 33, 67, 100. After that come the disconnect, the hidden panel and a cleared status.
    EXPECT_EQ(progress.steps,
              (QStringList{QStringLiteral("status: Попытка соединения с сервером..."),
                           QStringLiteral("panel"),
                           QStringLiteral("status: Проверка новых сообщений... "),
                           QStringLiteral("0%"), QStringLiteral("33%"), QStringLiteral("67%"),
                           QStringLiteral("100%"), QStringLiteral("status: Разрыв соединения... "),
                           QStringLiteral("no panel"), QStringLiteral("status:")}));
}

// The empty message is removed from the server like the others, although it adds no tbMail row.
TEST_F(MailPoll, EmptyMessageGivesNothingAndDoesNotHoldUpTheOthers) {
    server.deliver(EmptyMessage);
    server.deliver(SecondPlainMessage);
    EXPECT_EQ(box.RunMailProcess(), MailBox::Outcome::Fetched);
    ASSERT_EQ(fetched().size(), 1u);
    EXPECT_EQ(fetched()[0].second, QStringLiteral("расх: транспорт,, 120"));
    EXPECT_EQ(server.messagesLeft(), 0);
}

// With nothing to fetch, one information prompt appears and the progress panel is never shown.
TEST_F(MailPoll, EmptyMailboxIsTold) {
    EXPECT_EQ(box.RunMailProcess(), MailBox::Outcome::NoMessages);
    EXPECT_EQ(ui.messages(), QStringList{QStringLiteral("Нет новых сообщений на сервере.")});
    ASSERT_EQ(ui.asked.size(), 1u);
    EXPECT_EQ(ui.asked[0].caption, QStringLiteral("Информация"));
    EXPECT_FALSE(progress.steps.contains(QStringLiteral("panel")));
}

// Each case spoils one setting of a copy of `box`. Every one must end in the single error prompt,
// with nothing fetched and the delivered message still on the server.
TEST_F(MailPoll, WrongSettingsFetchAndRemoveNothing) {
    server.deliver(PlainMessage);
    struct Case {
        const char* what;
        std::function<void(MailBox&)> spoil;
    };
    // A port that was free a moment ago and has nothing listening, so connecting to it is refused.
    const int closed = closedPort();
    const Case cases[] = {
        {"refused password", [](MailBox& b) { b.ePWD = QStringLiteral("wrong"); }},
        {"unknown user", [](MailBox& b) { b.eUser = QStringLiteral("nobody"); }},
        {"port no number", [](MailBox& b) { b.ePort = QStringLiteral("abc"); }},
        {"port out of range", [](MailBox& b) { b.ePort = QStringLiteral("70000"); }},
        {"nothing listens", [closed](MailBox& b) { b.ePort = QString::number(closed); }},
        {"no host", [](MailBox& b) { b.eHost.clear(); }},
        {"host with a path", [](MailBox& b) { b.eHost = QStringLiteral("127.0.0.1/x"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh MailBox for each case, so a spoilt setting never carries into the next case or
        // into `box`.
        MailBox spoilt{book, ui, progress};
        spoilt.eHost = box.eHost;
        spoilt.ePort = box.ePort;
        spoilt.eUser = box.eUser;
        spoilt.ePWD = box.ePWD;
        spoilt.timeouts.connect = 15;
        c.spoil(spoilt);
        ui.asked.clear();
        EXPECT_EQ(spoilt.RunMailProcess(), MailBox::Outcome::ConnectionFailed);
        ASSERT_EQ(ui.asked.size(), 1u);
        EXPECT_EQ(ui.asked[0].text, ConnectionError);
        EXPECT_EQ(ui.asked[0].caption, QStringLiteral("Ошибка"));
        EXPECT_TRUE(book.tbMail.isEmpty());
        EXPECT_EQ(server.messagesLeft(), 1);
    }
    // The right settings still fetch it afterwards.
    ui.asked.clear();
    // The message that stayed through all the failed cases is fetched and removed by the right
    // settings.
    EXPECT_EQ(box.RunMailProcess(), MailBox::Outcome::Fetched) << server.log().toStdString();
    EXPECT_EQ(fetched().size(), 1u);
    EXPECT_EQ(server.messagesLeft(), 0);
}

// The whole way: fetched texts open the entry dialogs, preset from the message.
TEST_F(MailPoll, EntriesOfTheMessagesOpenTheDialogs) {
    // One message with a Date header and a single text holding an income and an expense separated
    // by ";".
    server.deliver("Date: Wed, 11 Mar 2026 12:00:00 +0300\n"
                   "\n"
                   "Прих: Зарплата, 30000; расх: транспорт,,120\n");
    ExpenseJournal expenses{book, ui, dialogs};
    IncomeJournal incomes{book, ui, dialogs};
    MailEntries entries{book, ui};
    entries.expenses = &expenses;
    entries.incomes = &incomes;
    // Passing &entries makes the poll hand its fetched texts to MailEntries. `box` gets none,
    // which is why the first poll test sees no prompts.
    MailBox full{book, ui, progress, &entries};
    full.eHost = box.eHost;
    full.ePort = box.ePort;
    full.eUser = box.eUser;
    full.ePWD = box.ePWD;

    QStringList seen;
    dialogs.income = [&](IncomeEntryModel& m) {
        seen << QStringLiteral("income ") + m.items().field(u"Name").asText() + QLatin1Char(' ') +
                    m.amountText + QLatin1Char(' ') + m.date.toString(Qt::ISODate) +
                    QLatin1Char(' ') + m.note;
        // The income is confirmed through choose, while the expense callback refuses, so only
        // tbInList gains a record.
        return m.choose(ui);
    };
    dialogs.expense = [&](ExpenseEntryModel& m) {
        seen << QStringLiteral("expense ") + m.categories().field(u"Name").asText() +
                    QLatin1Char(' ') + m.amountText;
        return false; // "Отказ"
    };
    EXPECT_EQ(full.RunMailProcess(), MailBox::Outcome::Fetched);
    // The income item and amount come preset from "Прих: Зарплата, 30000", and the date comes from
    // the message header, 11 March.
    EXPECT_EQ(seen,
              (QStringList{QStringLiteral("income Зарплата 30000 2026-03-11 Добавлено через почту"),
                           QStringLiteral("expense Транспорт 120")}));
    EXPECT_EQ(ui.messages(),
              QStringList{QStringLiteral("Обнаружено новых сообщений: 1\nСейчас будет произведено "
                                         "добавление записей...")});
    ASSERT_EQ(book.tbInList.totalRecordCount(), 1);
    book.tbInList.last();
    EXPECT_EQ(book.tbInList.field(u"Info").asText(), QStringLiteral("Добавлено через почту"));
    EXPECT_EQ(book.tbInList.field(u"Summ").asMoney(), Money::fromUnits(30000));
    EXPECT_EQ(book.tbInList.field(u"Date").asDate(), QDate(2026, 3, 11));
    EXPECT_EQ(book.tbRash.totalRecordCount(), 0);
    // Once the run is over, neither journal keeps a mail preset in its entryExchange.
    EXPECT_FALSE(expenses.entryExchange().mail.has_value());
    EXPECT_FALSE(incomes.entryExchange().mail.has_value());
    EXPECT_EQ(server.messagesLeft(), 0);
}

// --- A server that misbehaves ---

class MailFaults : public MailFixture {
protected:
    // Points a box at the scripted server with short timeouts, so a server that stays silent fails
    // the test quickly rather than hanging it.
    MailBox boxFor(const ScriptedPop3& server) {
        MailBox b{book, ui, progress};
        b.eHost = QStringLiteral("127.0.0.1");
        b.ePort = QString::number(server.port());
        b.eUser = QStringLiteral("u");
        b.ePWD = QStringLiteral("p");
        b.timeouts = {5, 2};
        return b;
    }
};

TEST_F(MailFaults, LineBrokenDuringRetrieveAddsAndRemovesNothing) {
    // The script cuts the line halfway through the second message.
    ScriptedPop3 server({{PlainMessage, SecondPlainMessage, TwoPartMessage}, 2, 0});
    MailBox box = boxFor(server);
    // Message 1 was already read, yet tbMail gets nothing and no prompt appears.
    EXPECT_EQ(box.RunMailProcess(), MailBox::Outcome::TransferFailed);
    server.finish();
    EXPECT_TRUE(book.tbMail.isEmpty());
    EXPECT_TRUE(ui.asked.empty()); // silent
    EXPECT_EQ(progress.steps.last(), QStringLiteral("status:"));
    EXPECT_TRUE(progress.steps.contains(QStringLiteral("no panel")));
    const QStringList commands = server.commands();
    EXPECT_TRUE(commands.contains(QStringLiteral("RETR 2"))) << commands.join('|').toStdString();
    // No DELE or QUIT may follow the broken transfer.
    for (const QString& c : commands)
        EXPECT_FALSE(c.startsWith(QStringLiteral("DELE")) || c == QStringLiteral("QUIT"))
            << c.toStdString();
    // A single connection, so the box did not try again.
    EXPECT_EQ(server.connections(), 1);
}

// After the first mark the session must end without QUIT, or the marks
// made so far would be committed while their texts are dropped.
TEST_F(MailFaults, FailureAfterTheFirstMarkEndsWithoutQuit) {
    struct Case {
        const char* what;
        ScriptedPop3::Script script;
    };
    // In both cases DELE 1 is answered +OK, then DELE 2 is either refused or left unanswered.
    const Case cases[] = {
        {"DELE refused", {{PlainMessage, SecondPlainMessage, EmptyMessage}, 0, 2, 0}},
        {"no answer to DELE", {{PlainMessage, SecondPlainMessage, EmptyMessage}, 0, 0, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedPop3 server(c.script);
        MailBox box = boxFor(server);
        EXPECT_EQ(box.RunMailProcess(), MailBox::Outcome::TransferFailed);
        server.finish();
        EXPECT_TRUE(book.tbMail.isEmpty());
        EXPECT_TRUE(ui.asked.empty());
        const QStringList commands = server.commands();
        // From DELE 1 on, only DELE 1 and DELE 2 were sent: no third mark and no QUIT after the
        // failing one.
        EXPECT_EQ(commands.mid(commands.indexOf(QStringLiteral("DELE 1"))),
                  (QStringList{QStringLiteral("DELE 1"), QStringLiteral("DELE 2")}))
            << commands.join('|').toStdString();
        EXPECT_EQ(server.connections(), 1);
    }
}

TEST_F(MailFaults, ScriptedServerThatBehavesIsQuitAfterTheDeletes) {
    // The script itself: a well-behaved run marks both and says QUIT once.
    ScriptedPop3 server({{PlainMessage, "Subject: x\n\n.точка в начале\n"}, 0, 0});
    MailBox box = boxFor(server);
    EXPECT_EQ(box.RunMailProcess(), MailBox::Outcome::Fetched);
    server.finish();
    const QStringList commands = server.commands();
    EXPECT_EQ(commands.filter(QStringLiteral("DELE")),
              (QStringList{QStringLiteral("DELE 1"), QStringLiteral("DELE 2")}));
    EXPECT_EQ(commands.last(), QStringLiteral("QUIT"));
    const auto got = fetched();
    ASSERT_EQ(got.size(), 2u);
    // No Date header, so the text gets book.today(), 15 March 2026.
    EXPECT_EQ(got[1].first, book.today()); // no date in the message
    EXPECT_EQ(got[1].second, QStringLiteral(".точка в начале"));
}

} // namespace
} // namespace velmora::test

namespace velmora::test {
namespace {

// POP3 over TLS: the line is encrypted and the server's certificate checked.
TEST(MailTls, SessionOverTlsTrustsOnlyAKnownCertificate) {
    // With true, the server also gets a TLS listener and a newly made certificate.
    Dovecot server(true);
    if (!server.failure().isEmpty())
        GTEST_SKIP() << "dovecot cannot run here: " << server.failure().toStdString();
    server.deliver(PlainMessage);
    Pop3Session::Account account{QStringLiteral("pop3s://127.0.0.1"), server.tlsPort(),
                                 QStringLiteral("tester"), QStringLiteral("secret"), QString()};
    {
        // An unknown certificate is refused before anything is said.
        Pop3Session session;
        EXPECT_FALSE(session.connect(account, {15, 10}));
        // Plain POP3 on the TLS port does not get through either.
        account.host = QStringLiteral("127.0.0.1");
        account.caFile = server.certificate();
        EXPECT_FALSE(session.connect(account, {3, 3})); // no greeting comes
    }
    // Neither failed attempt removed the message.
    EXPECT_EQ(server.messagesLeft(), 1);

    account.host = QStringLiteral("pop3s://127.0.0.1");
    Pop3Session session;
    ASSERT_TRUE(session.connect(account, {15, 10})) << session.error().toStdString();
    // count() returns an optional, so this checks that it has a value and that the value is 1.
    EXPECT_EQ(session.count(), std::optional<int>(1));
    const std::optional<QByteArray> raw = session.retrieve(1);
    ASSERT_TRUE(raw);
    EXPECT_TRUE(raw->contains(QStringLiteral("расх:продукты,хлеб,45.50").toUtf8()));
    EXPECT_TRUE(session.markDeleted(1));
    // The mark is committed at QUIT, so afterwards the maildir is empty.
    EXPECT_TRUE(session.quit());
    EXPECT_EQ(server.messagesLeft(), 0);
}

} // namespace
} // namespace velmora::test
