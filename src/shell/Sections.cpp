/*
 * Keeps the nine sections in one static array, built on first use in page order, and maps section
 * numbers, page indexes and page names onto it; every lookup reads that array.
 */
#include "shell/Sections.h"

#include <stdexcept>

namespace velmora {

const std::array<Section, SectionCount>& sections() {
    static const std::array<Section, SectionCount> list{{
        {1, "pl1", "Расходы", "tsList", "Расход"},
        {2, "pl2", "Доходы", "tsInList", "Приход"},
        {3, "pl3", "Долги", "tsCredit", "Кредит/Долги"},
        {4, "pl4", "Пользователи", "tsCounts", "Пользователи/Счета"},
        {5, "pl5", "Справочники", "tsSprv", "Справочники"},
        {6, "pl6", "Настройки", "tsOptions", "Опции"},
        {7, "pl7", "Отчеты", "tsMainRep", "Отчет"},
        {8, "pl8", "Помощь", "tsHelp", "Справка"},
        {9, "pl9", "Планы", "tsPlan", "Планирование"},
    }};
    return list;
}

const Section& sectionAtPage(int pageIndex) {
    // Indexes outside 0..8 throw std::out_of_range; through sectionNumbered this also covers
    // numbers 0 and 10.
    if (pageIndex < 0 || pageIndex >= SectionCount)
        throw std::out_of_range("page index");
    return sections()[size_t(pageIndex)];
}

const Section& sectionNumbered(int number) {
    return sectionAtPage(number - 1);
}

int pageIndexOf(const QString& pageName) {
    // A linear match on the page name: "tsCredit" belongs to section 3, so the result is index 2.
    for (const Section& s : sections())
        if (pageName == QLatin1String(s.page))
            return s.number - 1;
    return -1;
}

} // namespace velmora
