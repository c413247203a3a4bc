#pragma once

#include <functional>

namespace velmora {

// Ends the program from outside (a signal, the end of the desktop session)
// the way a user would: the open popup menu closes and every modal dialog
// still open is cancelled, innermost first, as "Отказ" or Esc would cancel
// it, so that what it was about is undone (an add's placeholder record goes,
// no balance moves). Only once their nested loops have returned, back at
// `topLevel` (the loop level of the program's own loop), does `end` run and
// the normal close save the book. A dialog that will not go is given about
// three seconds before `end` runs anyway.
void endAfterDialogs(std::function<void()> end, int topLevel = 1);

} // namespace velmora
