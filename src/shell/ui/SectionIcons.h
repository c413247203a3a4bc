#pragma once

#include <QPixmap>

namespace velmora {

// The pictures of the nine section buttons, drawn here rather than shipped
// as art: 1 expenses, 2 income, 3 debts, 4 users, 5 reference books,
// 6 settings, 7 reports, 8 help, 9 plans.
QPixmap sectionIcon(int number, int size = 32);

} // namespace velmora
