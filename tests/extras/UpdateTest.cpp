/*
 * Tests ProgramUpdate against a LocalHttpServer. It covers marker parsing in the description text,
 * day numbering, which descriptions lead to an offer, download and launch of the installer, failed
 * downloads, unreachable servers and the 30-day automatic check. The fixture points serverAddress
 * at the local server and swaps launch and closeProgram for recorders, so nothing is started or
 * closed. It also serves a fixed installer at /setup. describe() sets the description text, and
 * FakeUi records every message while answering yes/no questions from its queue.
 */
#include "LocalHttpServer.h"
#include "book/Book.h"
#include "extras/Update.h"
#include "extras/WebClient.h"
#include "support/FakeUi.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QTcpServer>
#include <gtest/gtest.h>

namespace velmora {
namespace {

using test::FakeUi;
using test::LocalHttpServer;
using test::ProgramFolder;
using test::readAll;

const QDate Today(2024, 3, 5);
const QString Question = "Вышла новая версия программы.\r\nХотите обновиться до последней версии?";
const QString Loaded = "Обновление загружено.\r\nСейчас программа будет закрыта и произведено обновление.";

class UpdateTest : public ::testing::Test {
protected:
    UpdateTest() : book(folder.path()), update(book, ui, web) {
        // A limit for the real Qt client, so a request that never completes cannot stall the test
        // without end.
        web.timeoutMs = 5000;
        book.setNow(QDateTime(Today, QTime(12, 0)));
        update.serverAddress = server.base() + "/";
        // Records the program and its working folder and reports success, so the accepted path can
        // be checked in full.
        update.launch = [this](const QString& program, const QString& dir) {
            launched << program << dir;
            return true;
        };
        update.closeProgram = [this] { ++closed; };
        server.answer("/setup", {200, "installer bytes", {}});
    }

    void describe(const QByteArray& text) { server.answer("/file/velmora-update.txt", {200, text, {}}); }
    QByteArray installerUrl() const { return (server.base() + "/setup").toUtf8(); }

    ProgramFolder folder;
    Book book;
    FakeUi ui;
    QtWebClient web;
    LocalHttpServer server;
    ProgramUpdate update;
    QStringList launched;
    int closed = 0;
};

// The value runs from the end of the marker to the first ']', or to the end of the text. An absent
// marker gives nullopt, while empty brackets give an empty string.
TEST(UpdateMarkers, ValueRunsToTheFirstClosingBracketOrTheEnd) {
    const struct {
        const char* text;
        const char* marker;
        std::optional<QString> value;
    } cases[] = {
        {"version=[1.6]", "version=[", "1.6"},
        {"Новости\r\nversion=[1.6]\r\nfile=[http://h/v.exe]\r\n", "file=[", "http://h/v.exe"},
        {"version=[1.6] version=[2.0]", "version=[", "1.6"}, // only the first counts
        {"version=[1.7", "version=[", "1.7"},                 // no "]": to the end
        {"version=[]", "version=[", ""},
        {"versions 1.6", "version=[", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ProgramUpdate::markerValue(QString::fromUtf8(c.text), QLatin1String(c.marker)), c.value)
            << c.text;
}

// Day 0 is 1899-12-30, so 1899-12-31 is 1 and 1900-01-01 is 2. Today, 2024-03-05, is 45356, the
// value the other tests expect as stored.
TEST(UpdateDays, DayNumbersCountFromTheEndOf1899) {
    EXPECT_EQ(ProgramUpdate::dayNumber(QDate(1899, 12, 30)), 0);
    EXPECT_EQ(ProgramUpdate::dayNumber(QDate(1900, 1, 1)), 2);
    EXPECT_EQ(ProgramUpdate::dayNumber(QDate(2024, 3, 5)), 45356);
}

// Each case resets LastUpdateDate to -1 and expects today's number back, so a check that offers
// nothing still counts as done. checkNow runs on the last description, with no version marker, and
// is the only path that tells the user.
TEST_F(UpdateTest, DescriptionsThatOfferNothing) {
    const struct {
        const char* what;
        QByteArray text;
    } cases[] = {
        {"own version", "version=[1.5]\nfile=[http://127.0.0.1:1/setup]"},
        {"new version, no file marker", "version=[1.6]\n"},
        {"new version, empty file", "version=[1.6] file=[]"},
        {"no version marker", "file=[http://127.0.0.1:1/setup]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        describe(c.text);
        ui.asked.clear();
        update.LastUpdateDate = -1;
        EXPECT_FALSE(update.StartUpdate());
        EXPECT_TRUE(ui.asked.empty());
        EXPECT_EQ(update.LastUpdateDate, ProgramUpdate::dayNumber(Today));
    }
    // From the button the user hears there is nothing new.
    update.checkNow();
    ASSERT_EQ(ui.asked.size(), 1u);
    EXPECT_EQ(ui.asked[0].text, "Нет новой версии!");
    EXPECT_EQ(ui.asked[0].caption, "Обновление");
    EXPECT_TRUE(launched.isEmpty());
    EXPECT_EQ(closed, 0);
}

// Version 1.4 is offered even though it is older. After a refusal, only the description has been
// fetched and no installer is on disk. A second check from the button adds just one more yes/no
// question.
TEST_F(UpdateTest, OlderVersionWithAFileIsOfferedAndRefusingChangesNothing) {
    describe("version=[1.4]\r\nfile=[" + installerUrl() + "]");
    ui.yesNo = {false};
    EXPECT_TRUE(update.StartUpdate());
    ASSERT_EQ(ui.asked.size(), 1u);
    EXPECT_EQ(ui.asked[0].kind, "yesno");
    EXPECT_EQ(ui.asked[0].text, Question);
    EXPECT_EQ(ui.asked[0].caption, "Обновление");
    EXPECT_FALSE(QFile::exists(update.installerPath()));
    EXPECT_EQ(server.requests().size(), 1u);

    // The button after a refusal says nothing more.
    ui.yesNo = {false};
    update.checkNow();
    EXPECT_EQ(ui.asked.size(), 2u);
}

// A leftover installer is overwritten by the new download. Two requests are made: the description,
// then the installer. The headers of the first are checked. The launch gets the installer path and
// the program folder, and the program closes once.
TEST_F(UpdateTest, AcceptedUpdateIsDownloadedLaunchedAndTheProgramCloses) {
    QFile old(update.installerPath());
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("an installer of an earlier update");
    old.close();
    describe("version=[1.6]\nfile=[" + installerUrl() + "]\n");
    ui.yesNo = {true};

    EXPECT_TRUE(update.StartUpdate());

    EXPECT_EQ(update.installerPath(), folder.path() + "vlq.exe");
    EXPECT_EQ(readAll(update.installerPath()), "installer bytes");
    ASSERT_EQ(ui.asked.size(), 2u);
    EXPECT_EQ(ui.asked[1].text, Loaded);
    EXPECT_EQ(ui.asked[1].caption, "Информация");
    EXPECT_EQ(launched, (QStringList{folder.path() + "vlq.exe", folder.path()}));
    EXPECT_EQ(closed, 1);
    ASSERT_EQ(server.requests().size(), 2u);
    const QByteArray headers = server.requests()[0].headers;
    EXPECT_TRUE(headers.contains("Accept: text/html, */*")) << headers.constData();
    EXPECT_TRUE(headers.contains("User-Agent: Mozilla/3.0 (compatible; Indy Library)")) << headers.constData();
}

// A 404 and a non-web address both end in the error message. No installer or partial download is
// left behind, and nothing is launched.
TEST_F(UpdateTest, DownloadThatFailsIsToldAndTheProgramKeepsRunning) {
    const struct {
        const char* what;
        QByteArray file;
    } cases[] = {
        {"missing on the server", (server.base() + "/gone").toUtf8()},
        {"not a web address", "file:///etc/hostname"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        describe("version=[1.6] file=[" + c.file + "]");
        ui.asked.clear();
        ui.yesNo = {true};
        EXPECT_TRUE(update.StartUpdate());
        ASSERT_EQ(ui.asked.size(), 2u);
        EXPECT_EQ(ui.asked[1].text, "Не удалось загрузить обновление!");
        EXPECT_EQ(ui.asked[1].caption, "Ошибка");
        EXPECT_FALSE(QFile::exists(update.installerPath()));
        EXPECT_FALSE(QFile::exists(update.installerPath() + ".part"));
        EXPECT_TRUE(launched.isEmpty());
        EXPECT_EQ(closed, 0);
    }
}

TEST_F(UpdateTest, ServerThatCannotAnswerFindsNothingAndTheButtonSaysSo) {
    // Listening and then closing yields a port where nothing listens, so the connection is
    // refused.
    QTcpServer closedPort;
    ASSERT_TRUE(closedPort.listen(QHostAddress::LocalHost, 0));
    const quint16 port = closedPort.serverPort();
    closedPort.close();
    const struct {
        QString base;
        const char* told;
    } cases[] = {
        {QStringLiteral("http://127.0.0.1:%1").arg(port), "Не удалось проверить обновление: сервер не ответил"},
        {server.base() + "/nothing-here", "Не удалось проверить обновление: сервер не ответил"},
        {"", "Не удалось проверить обновление: адрес сервера обновлений не задан."},
    };
    // The cases are a refused connection, a base whose description path returns 404, and an empty
    // address. Each is reported from the button, counts as a finished check, and stays silent in
    // the automatic check.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.base.toStdString());
        update.serverAddress = c.base;
        ui.asked.clear();
        update.LastUpdateDate = -1;
        update.checkNow();
        ASSERT_EQ(ui.asked.size(), 1u);
        EXPECT_TRUE(ui.asked[0].text.startsWith(QString::fromUtf8(c.told))) << ui.asked[0].text.toStdString();
        EXPECT_EQ(ui.asked[0].caption, "Обновление");
        EXPECT_EQ(update.LastUpdateDate, ProgramUpdate::dayNumber(Today)); // counted as done

        // The monthly check stays quiet about it.
        ui.asked.clear();
        update.LastUpdateDate = -1;
        update.CheckUpdate();
        EXPECT_TRUE(ui.asked.empty());
    }
}

// The check runs when at least 30 days have passed or no date is stored (-1), and LastUpdateDate
// changes only when it runs. For example, today minus 29 makes no request, while today minus 30
// makes one. Version 1.5 offers nothing, so no message appears.
TEST_F(UpdateTest, AutomaticCheckRunsOnceThirtyDaysHavePassed) {
    describe("version=[1.5]");
    const int today = ProgramUpdate::dayNumber(Today);
    const struct {
        int last;
        bool checks;
    } cases[] = {{today - 29, false}, {today - 30, true}, {today - 400, true}, {-1, true}, {today, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.last);
        const size_t before = server.requests().size();
        update.LastUpdateDate = c.last;
        update.CheckUpdate();
        EXPECT_EQ(server.requests().size() - before, c.checks ? 1u : 0u);
        EXPECT_EQ(update.LastUpdateDate, c.checks ? today : c.last);
        EXPECT_TRUE(ui.asked.empty()); // nothing said when there is nothing new
    }
}

} // namespace
} // namespace velmora
