#pragma once

#include <functional>

namespace velmora {

class Book;
class Ui;

// The check made once at start (ShowInfoRun): the reminders whose day has
// come this month, then one warning for an overdue credit or debt payment
// and one for a loan not given back. `showCreditPage` makes "Кредит/Долги"
// the active page. Does nothing when reminders are not allowed.
void ShowInfoRun(Book& book, Ui& ui, bool allowed, const std::function<void()>& showCreditPage);

} // namespace velmora
