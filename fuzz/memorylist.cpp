// The remembered accounts (memout.lst, mem.lst): whatever the file holds,
// an account remembered for a name is the one found for it afterwards, also
// after the list is written and read again.

#include "support/FuzzSupport.h"

#include "journal/MemoryList.h"

using namespace velmora;

namespace {

struct Pair {
    QString name;
    int code;
};

void expectRemembered(const MemoryList& list, const Pair (&pairs)[2], const char* what) {
    for (const Pair& p : pairs)
        if (list.accountFor(p.name) != p.code)
            fuzz::fail(what);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString path = fuzz::writeScratch(QStringLiteral("memout.lst"), data, size);
    MemoryList list;
    list.load(path);
    const Pair pairs[2] = {{QStringLiteral("Продукты"), 17}, {QStringLiteral("7"), 3}};
    for (const Pair& p : pairs)
        list.remember(p.name, QString::number(p.code));
    expectRemembered(list, pairs, "a remembered account is not found");
    if (!list.save())
        fuzz::fail("the list was not written");
    MemoryList again;
    again.load(path);
    expectRemembered(again, pairs, "a remembered account is lost by writing the list");
    return 0;
}
