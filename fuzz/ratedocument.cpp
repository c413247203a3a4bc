// The central bank's rates document. The first byte picks the response's
// Content-Type, the rest is the body. Every currency reads as absent,
// unreadable or a finite rate, and the rate's box text reads back to it
// within the box's four decimals, in the Russian locale and in C.

#include "support/FuzzSupport.h"

#include "transfer/RateDocument.h"

#include <cmath>

using namespace velmora;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1)
        return 0;
    static const QByteArray contentTypes[] = {
        QByteArray(), "text/xml", "application/xml; charset=windows-1251",
        "text/xml; charset=utf-8", "text/html; charset=koi8-r"};
    const QByteArray& contentType = contentTypes[data[0] % std::size(contentTypes)];
    const QString document = ratedocument::decode(fuzz::bytes(data + 1, size - 1), contentType);

    static const QLocale locales[] = {QLocale(QLocale::Russian, QLocale::Russia), QLocale::c()};
    for (const QLocale& locale : locales) {
        for (const char* id : ratedocument::Ids) {
            const ratedocument::Reading r = ratedocument::read(document, id, locale);
            if (r.kind != ratedocument::Reading::Kind::Value)
                continue;
            if (!std::isfinite(r.value))
                fuzz::fail("a rate that is no number");
            bool ok = false;
            const double back = locale.toDouble(ratedocument::boxText(r.value, locale), &ok);
            if (!ok || std::fabs(back - r.value) > 0.0000501 + std::fabs(r.value) * 1e-15)
                fuzz::fail("a rate's box text does not read back");
        }
    }
    return 0;
}
