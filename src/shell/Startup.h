#pragma once

#include <QString>

namespace velmora {

class Book;
struct Shell;

// The file in the program folder whose presence says the program has
// started here before.
inline constexpr const char* FirstStartMarker = "velmora.started";

// True on the very first start in `programFolder`; creates the marker, so
// every later call gives false.
bool checkFirstStart(const QString& programFolder);

// The delivered sample journals are moved to the present: the record with
// the lowest Code gets today, the next one yesterday, and so on; both
// journals are then ordered by Date and every plan line gets the current
// month.
void redateSample(Book& book);

// The main window's creation (FormCreate): state, first section, the load,
// the sample re-dating on the first start, the settings, the month totals,
// the repair of subcategories, the accounts' inactive flags. Enables the
// deferred start.
void FormCreate(Shell& shell);

// "Ошибка загрузки базы данных!" with, below it, the file that failed and why.
QString loadFailureMessage(const Book& book);

// The deferred start (TimerTimer), run once shortly after the window shows:
// the start-up password, the load failure, reminders, the due backup, the
// tip of the day. Returns false when it closed the window.
bool TimerTimer(Shell& shell);

} // namespace velmora
