// A fetched message, from its bytes to the entries read from its texts:
// never a blank text, and every amount made of digits and the decimal
// separator only.

#include "support/FuzzSupport.h"

#include "mail/MailMessage.h"
#include "mail/MailSyntax.h"

using namespace velmora;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::optional<MailMessage> message = decodeMailMessage(fuzz::bytes(data, size));
    if (!message)
        return 0;
    for (const QString& text : message->texts) {
        if (text.trimmed().isEmpty())
            fuzz::fail("a blank text was kept");
        for (const QChar separator : {QLatin1Char(','), QLatin1Char('.')}) {
            for (const MailEntry& e : parseMailText(text, separator)) {
                for (const QChar c : e.amountText)
                    if (!c.isDigit() && c != separator)
                        fuzz::fail("an amount holds more than digits and the separator");
                if (e.kind != MailEntry::Kind::Expense && e.kind != MailEntry::Kind::Income)
                    fuzz::fail("an entry of no kind");
            }
        }
    }
    return 0;
}
