/*
 * Moves the rates server address between the stored settings and Transfers: restore takes it, or
 * the service default when it is blank or only whitespace, and collect stores it back.
 */
#include "transfer/TransferSettings.h"

#include "book/Settings.h"
#include "transfer/Transfers.h"

namespace velmora {

void TransferSettings::restore(const Settings& settings) {
    const QString address = settings.ini.rateServer.trimmed();
    transfers_.serviceAddress =
        address.isEmpty() ? QString::fromUtf16(rateservice::DefaultAddress) : address;
}

void TransferSettings::collect(Settings& settings) {
    settings.ini.rateServer = transfers_.serviceAddress;
}

} // namespace velmora
