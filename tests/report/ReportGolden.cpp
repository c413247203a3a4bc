/*
 * Finds the data folder that sits beside this source file.
 */
#include "ReportGolden.h"

#include "support/Golden.h"

namespace velmora::test {

QString reportData() {
    return golden::folderBeside(__FILE__, QStringLiteral("data"));
}

} // namespace velmora::test
