// The rates server kept in velmora.ini: taken at start, the default when
// the file says nothing, written back at close.
#include "TransferFixture.h"

#include "book/Settings.h"
#include "book/SettingsIni.h"
#include "transfer/TransferSettings.h"
#include "transfer/Transfers.h"

namespace velmora::test {
namespace {

class TransferSettingsTest : public TransferTest {
protected:
    QString ini() const { return folder.file(QStringLiteral("velmora.ini")); }

    ScriptedTransferDialogs dialogs;
    Transfers transfers{book, ui, dialogs};
    TransferSettings binder{transfers};
    Settings settings{book};
};

// Three ini texts: a RateServer value is taken as written, while a missing key and an empty value
// both fall back to the default address.
TEST_F(TransferSettingsTest, TheServerComesFromTheIniFileAndGoesBack) {
    const std::pair<QByteArray, QString> files[] = {
        {"[MainForm]\nRateServer=http://127.0.0.1:8080\n", QStringLiteral("http://127.0.0.1:8080")},
        {"[MainForm]\npPlanRash.Height=300\n", QStringLiteral("http://www.cbr.ru")},
        {"[MainForm]\nRateServer=\n", QStringLiteral("http://www.cbr.ru")},
    };
    for (const auto& [text, address] : files) {
        QFile f(ini());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
        f.close();
        settings.ini = readIniFile(ini());
        // Clearing the address first means a match can only come from restore.
        transfers.serviceAddress.clear();
        binder.restore(settings);
        EXPECT_EQ(transfers.serviceAddress, address) << text.toStdString();
    }

    transfers.serviceAddress = QStringLiteral("https://mirror.example:8443");
    // collect puts the address into settings.ini; the written file is then checked both parsed and
    // as raw text.
    binder.collect(settings);
    ASSERT_TRUE(writeIniFile(ini(), settings.ini));
    EXPECT_EQ(readIniFile(ini()).rateServer, QStringLiteral("https://mirror.example:8443"));
    EXPECT_TRUE(readAll(ini()).contains("RateServer=https://mirror.example:8443"));
}

} // namespace
} // namespace velmora::test
