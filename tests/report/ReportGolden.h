#pragma once

#include <QString>

namespace velmora::test {

// tests/report/data: the small report book (book/) and one folder per
// golden case.
QString reportData();

} // namespace velmora::test
