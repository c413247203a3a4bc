// Fetched messages decoded into their date and texts.
#include "mail/MailMessage.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QTimeZone>

namespace velmora {
namespace {

// Test messages are written with \n and turned into CRLF lines, the line ends that mail uses.
QByteArray crlf(const char* text) {
    QByteArray out = QByteArray(text);
    out.replace("\n", "\r\n");
    return out;
}

// Expects the plain part and its HTML alternative, each decoded from its own charset and transfer
// encoding. The part marked as an attachment and the image part are left out.
TEST(MailMessageDecode, MultipartGivesEveryTextPartButAttachments) {
    const auto m =
        decodeMailMessage(crlf("From: phone@example.org\n"
                               "Date: Wed, 11 Mar 2026 10:30:00 +0000\n"
                               "MIME-Version: 1.0\n"
                               "Content-Type: multipart/mixed; boundary=\"b1\"\n"
                               "\n"
                               "--b1\n"
                               "Content-Type: multipart/alternative; boundary=\"b2\"\n"
                               "\n"
                               "--b2\n"
                               "Content-Type: text/plain; charset=koi8-r\n"
                               "Content-Transfer-Encoding: base64\n"
                               "\n"
                               "0NLJyDrawdLQzMHUwSw1MA==\n" // "прих:зарплата,50" in KOI8-R
                               "--b2\n"
                               "Content-Type: text/html; charset=utf-8\n"
                               "Content-Transfer-Encoding: quoted-printable\n"
                               "\n"
                               "<p>=D0=BF=D1=80=D0=B8=D1=85:</p>\n"
                               "--b2--\n"
                               "--b1\n"
                               "Content-Type: text/plain\n"
                               "Content-Disposition: attachment; filename=\"a.txt\"\n"
                               "\n"
                               "расх:не,,надо\n"
                               "--b1\n"
                               "Content-Type: image/png\n"
                               "\n"
                               "PNG\n"
                               "--b1--\n"));
    ASSERT_TRUE(m);
    // The UTC Date header is turned into local time before the date is taken, so the expected date
    // follows the time zone of the machine.
    EXPECT_EQ(m->date, QDateTime(QDate(2026, 3, 11), QTime(10, 30), Qt::UTC).toLocalTime().date());
    ASSERT_EQ(m->texts.size(), 2);
    EXPECT_EQ(m->texts[0].trimmed(), QStringLiteral("прих:зарплата,50"));
    // HTML stays as text with its tags; only the quoted-printable bytes are decoded.
    EXPECT_EQ(m->texts[1].trimmed(), QStringLiteral("<p>прих:</p>"));
}

// Only the first non-blank line of the body is taken, so the second entry line is dropped.
TEST(MailMessageDecode, PlainMessageGivesItsFirstLineThatIsNotBlank) {
    const auto m = decodeMailMessage(crlf("Subject: x\n"
                                          "Date: Tue, 10 Mar 2026 01:00:00 +0300\n"
                                          "\n"
                                          "\n"
                                          "расх:еда,,100\n"
                                          "прих:зарплата,30000\n"));
    ASSERT_TRUE(m);
    EXPECT_EQ(m->texts, QStringList{QStringLiteral("расх:еда,,100")});
    // 01:00 at +0300 is 22:00 UTC on 9 March, and the date is then taken in local time.
    EXPECT_EQ(m->date, QDateTime(QDate(2026, 3, 9), QTime(22, 0), Qt::UTC).toLocalTime().date());
}

// An empty body, a body of blanks only, and a message with no blank line after its headers. None
// of them has a Date header, so the date stays invalid.
TEST(MailMessageDecode, EmptyOrBlankBodyGivesNoText) {
    for (const char* raw :
         {"Subject: empty\n\n", "Subject: blank\n\n  \n\n", "Subject: only headers\n"}) {
        const auto m = decodeMailMessage(crlf(raw));
        ASSERT_TRUE(m) << raw;
        EXPECT_TRUE(m->texts.isEmpty()) << raw;
        EXPECT_FALSE(m->date.isValid()) << raw;
    }
}

// Neither body names a charset. One holds UTF-8 bytes and the other Windows-1251 bytes, and both
// must come out as the same text.
TEST(MailMessageDecode, BodyWithoutCharsetIsUtf8OrWindows1251) {
    const auto utf8 = decodeMailMessage(crlf("Subject: a\n\nрасх:чай,,5\n"));
    ASSERT_TRUE(utf8);
    EXPECT_EQ(utf8->texts, QStringList{QStringLiteral("расх:чай,,5")});

    // Only the header goes through crlf(); the raw body bytes that follow carry their own \r\n.
    QByteArray cp1251 = crlf("Subject: b\n\n");
    cp1251 += QByteArray("\xF0\xE0\xF1\xF5:\xF7\xE0\xE9,,5\r\n"); // "расх:чай,,5"
    const auto win = decodeMailMessage(cp1251);
    ASSERT_TRUE(win);
    EXPECT_EQ(win->texts, QStringList{QStringLiteral("расх:чай,,5")});
}

} // namespace
} // namespace velmora
