#pragma once

#include <QString>
#include <array>

namespace velmora {

// The layout of the plans page kept in velmora.ini, section "MainForm".
struct IniLayout {
    static constexpr int PlanColumns = 5;

    int pPlanRashHeight = 330;
    std::array<int, PlanColumns> grdPlanRash{260, 119, 119, 90, 200};
    std::array<int, PlanColumns> grdDohodPlan{260, 119, 119, 90, 200};
    QString tbRashPlanIndex = QStringLiteral("Code");
    QString tbDohodPlanIndex = QStringLiteral("Code");
    // The server of the central bank's daily rates (key RateServer).
    QString rateServer = QStringLiteral("http://www.cbr.ru");
    // The maker's server asked for a newer version of the program (key
    // UpdateServer, e.g. "http://example.org"); empty: no server is known.
    QString updateServer;
};

// Reads the file; a missing file, section or key, or a number that is not
// one, gives the default. Keys and the section name match in any case.
IniLayout readIniFile(const QString& path);

// Writes the layout's keys into the file atomically, keeping any other
// sections and keys it holds. Returns whether the file was written.
bool writeIniFile(const QString& path, const IniLayout& layout);

} // namespace velmora
