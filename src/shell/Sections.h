#pragma once

#include <QString>
#include <array>

namespace velmora {

// The nine sections of the main window: a button in the left column and a
// page of `pc_main` each. Section n shows page index n - 1.
struct Section {
    int number;                // 1..9
    const char* button;        // pl1 .. pl9
    const char* buttonCaption; // the caption under the button's icon
    const char* page;          // tsList .. tsPlan
    const char* pageCaption;
};

inline constexpr int SectionCount = 9;
inline constexpr int HelpPageIndex = 7; // tsHelp

const std::array<Section, SectionCount>& sections();
// The section of a page index 0..8, or of a section number 1..9.
const Section& sectionAtPage(int pageIndex);
const Section& sectionNumbered(int number);
// The page index of a page name, -1 when there is no such page.
int pageIndexOf(const QString& pageName);

} // namespace velmora
