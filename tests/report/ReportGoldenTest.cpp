#include "ReportGolden.h"

#include "book/Book.h"
#include "book/BookSource.h"
#include "report/ReportCommand.h"
#include "support/Golden.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace velmora::test {
namespace {

// Every case folder of tests/report/data holds a command (one argument a
// line, as velmora-cli takes them) and the expected text with the chart.
// All run on the small book of data/book at 15.03.2021 10:30 unless the
// command fixes another moment.
class ReportGolden : public ::testing::TestWithParam<QString> {
protected:
    static void SetUpTestSuite() {
        useRussianLocale();
        folder_ = new ProgramFolder;
        booksource::buildBook(reportData() + QStringLiteral("book"), folder_->base());
    }
    static void TearDownTestSuite() {
        delete folder_;
        folder_ = nullptr;
    }
    static ProgramFolder* folder_;
};
ProgramFolder* ReportGolden::folder_ = nullptr;

// The case folders; book/ is the input they share.
QStringList caseNames() {
    QStringList names;
    const QString data = reportData();
    for (const QString& d : golden::cases(data))
        if (QFile::exists(data + d + QStringLiteral("/command")))
            names << d;
    return names;
}

TEST_P(ReportGolden, TextAndChartAsExpected) {
    const QString dir = reportData() + GetParam() + QLatin1Char('/');
    QFile f(dir + QStringLiteral("command"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QStringList args = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    if (!args.contains(QStringLiteral("--now")))
        args << QStringLiteral("--now") << QStringLiteral("2021-03-15T10:30:00");
    args << QStringLiteral("--chart");

    const auto parsed = parseReportCommand(args);
    ASSERT_TRUE(std::holds_alternative<ReportCommand>(parsed))
        << std::get<QString>(parsed).toStdString();
    Book book(folder_->path());
    ASSERT_TRUE(book.load()) << book.loadError.toStdString();
    const auto result = runReportCommand(book, std::get<ReportCommand>(parsed));
    ASSERT_TRUE(std::holds_alternative<ReportOutput>(result))
        << std::get<QString>(result).toStdString();
    golden::expectText(dir + QStringLiteral("expected.txt"),
                       reportDump(std::get<ReportOutput>(result), true).join(QLatin1Char('\n')) +
                           QLatin1Char('\n'));
}

INSTANTIATE_TEST_SUITE_P(Catalogue, ReportGolden, ::testing::ValuesIn(caseNames()),
                         [](const ::testing::TestParamInfo<QString>& info) {
                             QString name = info.param;
                             name.replace(QLatin1Char('-'), QLatin1Char('_'));
                             return name.toStdString();
                         });

} // namespace
} // namespace velmora::test
