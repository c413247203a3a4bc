// The rate update against a web server of the test's own on 127.0.0.1: the
// daily documents in data/ read into the three boxes (compared with the
// .expected file beside each), the request sent, a failed connection, HTTPS,
// the saved rates and choices, and the account's rate set from the result.
#include "TransferFixture.h"

#include "LocalRateServer.h"
#include "book/TextFile.h"
#include "transfer/RateDocument.h"
#include "transfer/Transfers.h"

#include <QStringEncoder>

namespace velmora::test {
namespace {

QByteArray fileBytes(const QString& name) {
    return readAll(transferData(name));
}

class RateUpdateTest : public TransferTest {
protected:
    // The server and the fetch both need an application object, so one is made before any test
    // body runs.
    RateUpdateTest() { ensureCoreApplication(); }

    std::unique_ptr<RateUpdateModel> model(const QString& address, const QString& key = QString(),
                                           const QLocale& locale = QLocale()) {
        // The model's clock is the book's, so dates in the fetch follow the fixture's time.
        auto m = std::make_unique<RateUpdateModel>(
            folder.path(), key, address, ui, [this] { return book.now(); }, locale);
        // Ten seconds bounds each fetch, so a server that never answers fails the test instead of
        // hanging it.
        m->timeoutMs = 10000;
        return m;
    }

    void writeLastValues(const QStringList& lines) {
        ASSERT_TRUE(textfile::writeLines(folder.file(QStringLiteral("lastval.txt")), lines));
    }

    // What the window shows after the fetch, and what it said, one line each.
    QString outcome(const RateUpdateModel& m) const {
        // Status first, then box values e1..eN, then every question asked (not only messages) as
        // "caption | text". This is the exact shape of the .expected files.
        QString out = QStringLiteral("status: ") + m.status() + QLatin1Char('\n');
        for (int i = 0; i < RateUpdateModel::Currencies; ++i)
            out += QStringLiteral("e%1: %2\n").arg(i + 1).arg(m.box(i));
        for (const FakeUi::Question& q : ui.asked)
            out += QStringLiteral("message: ") + q.caption + QStringLiteral(" | ") + q.text +
                   QLatin1Char('\n');
        return out;
    }

    // The port was free a moment ago and nothing listens on it now, so a connection attempt is
    // refused quickly.
    static QString closedServer() {
        return QStringLiteral("http://127.0.0.1:") + QString::number(LocalRateServer::closedPort());
    }
};

TEST_F(RateUpdateTest, DailyDocumentsReadAsTheExpectedFilesSay) {
    struct Case {
        const char* document;
        QStringList lastValues; // empty: no lastval.txt
        QLocale locale;
        const char* expected;
    };
    const QLocale ru(QLocale::Russian, QLocale::Russia);
    // The same daily.xml read under Russian and C locales shows how box formatting depends on the
    // locale. The lastval.txt case has saved rates for the boxes the document lacks.
    const Case cases[] = {
        {"daily.xml", {}, ru, "daily.ru.expected"},
        {"daily.xml", {}, QLocale::c(), "daily.c.expected"},
        {"missing-euro.xml",
         {QStringLiteral("90,1000"), QStringLiteral("99,2000"), QStringLiteral("110,3000")},
         ru,
         "missing-euro.ru.expected"},
        {"broken-value.xml", {}, ru, "broken-value.ru.expected"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        ui.asked.clear();
        // Removing lastval.txt first keeps one case's saved rates from leaking into the next.
        QFile::remove(folder.file(QStringLiteral("lastval.txt")));
        if (!c.lastValues.isEmpty())
            writeLastValues(c.lastValues);
        // A fresh server per case, so each case's request log and reply stay separate.
        LocalRateServer server({200, "text/xml", fileBytes(QString::fromUtf8(c.document)), {}});
        ASSERT_TRUE(server.listening());
        auto m = model(server.address(), QString(), c.locale);
        m->loadSaved();
        m->update();
        // Compared as a whole string against the expected file decoded as UTF-8, not through the
        // golden helpers, so there is no diff or update mode here.
        EXPECT_EQ(outcome(*m), QString::fromUtf8(fileBytes(QString::fromUtf8(c.expected))));
    }
}

TEST_F(RateUpdateTest, AsksForTheDocumentWithTheServiceHeaders) {
    LocalRateServer server({200, "text/xml", fileBytes(QStringLiteral("daily.xml")), {}});
    // The path and query in the address are not used: the request line checked below carries the
    // fixed document path.
    auto m = model(server.address() + QStringLiteral("/some/path/?q=1"));
    m->loadSaved();
    m->update();
    ASSERT_EQ(server.requests().size(), 1);
    const QList<QByteArray> head = server.requests().front().split('\n');
    EXPECT_EQ(head.front().trimmed(), QByteArray("GET /scripts/XML_daily.asp HTTP/1.1"));
    QStringList headers;
    for (const QByteArray& line : head.mid(1))
        headers << QString::fromLatin1(line.trimmed()).toLower();
    // Header lines are lowercased before matching, so header-name and value case do not matter.
    EXPECT_TRUE(headers.contains(QStringLiteral("accept: text/html, */*")));
    EXPECT_TRUE(
        headers.contains(QStringLiteral("user-agent: mozilla/3.0 (compatible; indy library)")));
    EXPECT_TRUE(headers.contains(QStringLiteral("host: 127.0.0.1:%1").arg(server.port())));
}

TEST_F(RateUpdateTest, DocumentEncodingComesFromItsPrologOrTheResponse) {
    const QString name = QStringLiteral("Доллар США");
    EXPECT_TRUE(ratedocument::decode(fileBytes(QStringLiteral("daily.xml"))).contains(name));
    const QByteArray utf8Doc =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?><Name>" + name.toUtf8() + "</Name>";
    // The document prolog says UTF-8 and the response says windows-1251; the name still decodes,
    // so the prolog takes precedence.
    EXPECT_TRUE(ratedocument::decode(utf8Doc, "text/xml; charset=windows-1251").contains(name));
    QStringEncoder cp1251("windows-1251");
    const QByteArray bare = "<Name>" + QByteArray(cp1251.encode(name)) + "</Name>";
    EXPECT_TRUE(ratedocument::decode(bare, "text/xml; charset=windows-1251").contains(name));
    // The same windows-1251 bytes without any charset are decoded as UTF-8, so the name no longer
    // matches.
    EXPECT_FALSE(ratedocument::decode(bare).contains(name)); // nothing says so: UTF-8
}

TEST_F(RateUpdateTest, NoConnectionKeepsTheSavedRatesAndChooseStillWorks) {
    writeLastValues(
        {QStringLiteral("90,1000"), QStringLiteral("99,2000"), QStringLiteral("110,3000")});
    struct Case {
        const char* what;
        QString address;
        std::unique_ptr<LocalRateServer> server;
    };
    // The failing server is built and its address read before the case table moves the pointer
    // into its slot.
    auto failing =
        std::make_unique<LocalRateServer>(LocalRateServer::Reply{500, "text/plain", "down", {}});
    const QString failingAddress = failing->address();
    Case cases[] = {{"nobody listens", closedServer(), nullptr},
                    {"server error", failingAddress, std::move(failing)},
                    {"no host", QStringLiteral("http://"), nullptr}};
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        ui.asked.clear();
        auto m = model(c.address);
        m->loadSaved();
        m->update();
        // The expected host comes from documentUrl, the same parsing of the address, so the
        // message text matches even for the hostless case.
        const QString host = rateservice::documentUrl(c.address).host();
        EXPECT_EQ(ui.messages(),
                  QStringList{QStringLiteral("Не могу подключиться к серверу %1!").arg(host)});
        EXPECT_EQ(ui.asked.front().caption, QStringLiteral("Ошибка"));
        EXPECT_EQ(m->status(), QStringLiteral("Ошибка подключения"));
        // The second saved line from lastval.txt stays in its box after a failed fetch.
        EXPECT_EQ(m->box(1), QStringLiteral("99,2000"));
        m->select(1);
        ASSERT_TRUE(m->choose());
        // Box text "99,2000" becomes 99.2, so choosing works from saved rates alone.
        EXPECT_EQ(m->result(), 99.2);
    }
}

TEST_F(RateUpdateTest, HttpsWithATrustedCertificateAndARedirectToIt) {
    const std::optional<TlsIdentity> tls = TlsIdentity::make();
    ASSERT_TRUE(tls) << "openssl could not make a certificate";
    LocalRateServer secure({200, "text/xml", fileBytes(QStringLiteral("daily.xml")), {}}, &*tls);
    ASSERT_TRUE(secure.listening());
    {
        // Not trusted: refused, as a failed connection.
        auto m = model(secure.address());
        m->loadSaved();
        m->update();
        EXPECT_EQ(m->status(), QStringLiteral("Ошибка подключения"));
        // With no lastval.txt and a refused handshake, the box stays empty.
        EXPECT_EQ(m->box(0), QString());
    }
    ui.asked.clear();
    // Trust lasts until the end of the test, when the previous default TLS configuration is
    // restored.
    const TrustedCertificate trust(tls->certificate);
    // The plain server answers 301 with a Location pointing to the secure document, so the second
    // address reaches the same data through a redirect.
    LocalRateServer plain(
        {301, {}, {}, (secure.address() + QStringLiteral("/scripts/XML_daily.asp")).toLatin1()});
    for (const QString& address : {secure.address(), plain.address()}) {
        SCOPED_TRACE(address.toStdString());
        auto m = model(address);
        m->loadSaved();
        m->update();
        EXPECT_TRUE(ui.asked.empty());
        EXPECT_EQ(m->box(0), QStringLiteral("92,5058"));
        EXPECT_EQ(m->box(2), QStringLiteral("117,0210"));
    }
    // The plain server is hit only by the second address, once, so the redirect was followed to
    // the secure server rather than retried.
    EXPECT_EQ(plain.requests().size(), 1);
}

TEST_F(RateUpdateTest, TheAccountsChoiceSelectsItsCurrencyAndIsKept) {
    // The choice file is named after the key "7" passed to the model.
    const QString choice = folder.file(QStringLiteral("7.txt"));
    // The first line is a 1-based currency number: "2" selects 1 and "3" selects 2. "5" is out of
    // range and, like a missing file, selects 0.
    const std::pair<QStringList, int> files[] = {
        {{QStringLiteral("2"), QStringLiteral("99,2000")}, 1},
        {{QStringLiteral("3")}, 2},
        {{QStringLiteral("5"), QStringLiteral("1")}, 0}, // not a currency: the dollar
        {{}, 0},                                         // no file
    };
    for (const auto& [lines, selected] : files) {
        QFile::remove(choice);
        if (!lines.isEmpty()) {
            ASSERT_TRUE(textfile::writeLines(choice, lines));
        }
        // Only loadSaved runs here; the closed address is never contacted.
        auto m = model(closedServer(), QStringLiteral("7"));
        m->loadSaved();
        EXPECT_EQ(m->selected(), selected) << lines.join(QLatin1Char('|')).toStdString();
    }

    LocalRateServer server({200, "text/xml", fileBytes(QStringLiteral("daily.xml")), {}});
    auto m = model(server.address(), QStringLiteral("7"));
    m->loadSaved();
    m->update();
    m->select(1);
    ASSERT_TRUE(m->choose());
    // choose stores the chosen number and four-decimal rate under the account's file and writes
    // all three boxes to lastval.txt.
    EXPECT_EQ(m->result(), 100.45);
    EXPECT_EQ(textfile::readLines(choice),
              (QStringList{QStringLiteral("2"), QStringLiteral("100,4500")}));
    EXPECT_EQ(textfile::readLines(folder.file(QStringLiteral("lastval.txt"))),
              (QStringList{QStringLiteral("92,5058"), QStringLiteral("100,4500"),
                           QStringLiteral("117,0210")}));
}

TEST_F(RateUpdateTest, AnEmptyBoxIsRefusedAndAnEarlyCloseKeepsTheSavedRates) {
    auto m = model(closedServer());
    // Closing before loadSaved must not write lastval.txt, or empty boxes would replace saved
    // rates.
    m->close(); // before the saved rates were read
    EXPECT_FALSE(QFileInfo::exists(folder.file(QStringLiteral("lastval.txt"))));

    m = model(closedServer());
    m->loadSaved();
    m->update();
    // Clears the connection error so only choose's own message is counted.
    ui.asked.clear();
    EXPECT_FALSE(m->choose());
    EXPECT_EQ(ui.messages(), QStringList{QStringLiteral("'' не является правильным числом")});
    EXPECT_FALSE(m->result());
}

// The account's rate from the window's result.
class UpdateRateCommandTest : public RateUpdateTest {
protected:
    ScriptedTransferDialogs dialogs;
    // Declared after `dialogs`, so the dialogs it is given are constructed first.
    Transfers transfers{book, ui, dialogs};
};

TEST_F(UpdateRateCommandTest, ARateAboveZeroIsSetOnTheCurrentAccount) {
    struct Case {
        QString lastValue;
        bool choose;
        const char* kurs;
    };
    const Case cases[] = {
        {QStringLiteral("92,50585"), true, "92.5059"}, // four decimals kept
        {QStringLiteral("0,0000"), true, "1"},         // 0 is refused
        {QStringLiteral("0,00004"), true, "1"},        // rounds to 0: refused too
        {QStringLiteral("92,5058"), false, "1"},       // "Отказ"
    };
    // A closed server makes each fetch fail, so the boxes come only from lastval.txt.
    transfers.serviceAddress = closedServer();
    // A second account whose rate must stay 1, proving only the current account changes.
    const int other = addAccount(1, QStringLiteral("Кошелек"), QStringLiteral("руб"), "0");
    const int euro = addAccount(1, QStringLiteral("Евро"), QStringLiteral("EUR"), "0");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lastValue.toStdString());
        writeLastValues({c.lastValue, c.lastValue, c.lastValue});
        // Resets the euro account's rate to 1 and leaves it current before each run.
        ASSERT_TRUE(book.tbCounts.locateInt(u"Code", euro));
        book.tbCounts.edit();
        book.tbCounts.field(u"Kurs").setMoney(money("1"));
        book.tbCounts.post();
        // Captures the case by reference; the callback decides whether the window's choice is
        // made.
        dialogs.onRate = [&c](RateUpdateModel& m) {
            if (c.choose)
                m.choose();
        };
        transfers.updateRate();
        ASSERT_TRUE(book.tbCounts.locateInt(u"Code", euro));
        EXPECT_EQ(book.tbCounts.field(u"Kurs").asMoney(), money(c.kurs));
        ASSERT_TRUE(book.tbCounts.locateInt(u"Code", other));
        EXPECT_EQ(book.tbCounts.field(u"Kurs").asMoney(), money("1"));
        ASSERT_TRUE(book.tbCounts.locateInt(u"Code", euro));
    }
    // The choice was kept under the account's code.
    EXPECT_TRUE(QFileInfo::exists(folder.file(QStringLiteral("%1.txt").arg(euro))));
}

} // namespace
} // namespace velmora::test
