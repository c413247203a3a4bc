// velmora.ini: any file reads to some layout without failing; a layout
// written into that file is the one read from it afterwards, whatever else
// the file held; and a layout read from it survives being written anew.

#include "support/FuzzSupport.h"

#include "book/SettingsIni.h"

#include <QFile>

using namespace velmora;

namespace {

bool same(const IniLayout& a, const IniLayout& b) {
    return a.pPlanRashHeight == b.pPlanRashHeight && a.grdPlanRash == b.grdPlanRash &&
           a.grdDohodPlan == b.grdDohodPlan && a.tbRashPlanIndex == b.tbRashPlanIndex &&
           a.tbDohodPlanIndex == b.tbDohodPlanIndex && a.rateServer == b.rateServer &&
           a.updateServer == b.updateServer;
}

IniLayout changedLayout() {
    IniLayout l;
    l.pPlanRashHeight = 123;
    l.grdPlanRash = {1, 2, 3, 4, 5};
    l.grdDohodPlan = {-6, 7, 8, 9, 10};
    l.tbRashPlanIndex = QStringLiteral("Name");
    l.tbDohodPlanIndex = QStringLiteral("Summa");
    l.rateServer = QStringLiteral("http://rates.example");
    l.updateServer = QStringLiteral("http://updates.example/вельмора");
    return l;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString path = fuzz::writeScratch(QStringLiteral("velmora.ini"), data, size);
    const IniLayout read = readIniFile(path);

    const QString fresh = fuzz::scratchPath(QStringLiteral("fresh.ini"));
    QFile::remove(fresh);
    if (!writeIniFile(fresh, read))
        fuzz::fail("a new file was not written");
    if (!same(readIniFile(fresh), read))
        fuzz::fail("a layout read from a file does not survive being written");

    static const IniLayout changed = changedLayout();
    if (!writeIniFile(path, changed))
        fuzz::fail("the file was not written");
    if (!same(readIniFile(path), changed))
        fuzz::fail("a written layout does not read back");
    return 0;
}
