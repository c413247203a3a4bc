#pragma once

#include <QDateTime>
#include <QString>

namespace velmora {

class Book;
struct Shell;

// The close query: every setting is written into tbSets and velmora.ini.
// Skipped after a failed load, so that nothing at all is written then.
void FormCloseQuery(Shell& shell);

// The close: the book is merged and, unless the load failed, every changed
// table file and nac.adb are written as one save: all of them or, when a
// file cannot be written, none (the book on disk stays as it was). Returns
// whether the book is safe on disk: saved, or nothing to save after a
// failed load.
bool FormClose(Shell& shell);

// Both, once: later calls do nothing (a window may be asked to close
// twice). Returns FormClose's answer; true for a repeated call.
bool closeSequence(Shell& shell);

// After a failed save the user is told and may free space and close again:
// the next close runs the whole sequence once more.
void allowCloseAgain(Shell& shell);

// What the user is told when the book could not be saved (caption
// "Ошибка"): which file, why, and that the book on disk is unchanged.
QString saveFailureMessage(const Book& book);

// When the system ends the program and the save fails there is nobody to
// ask: the reason goes to the standard error stream and is appended to the
// log file in the program folder. Returns whether the log file was written.
inline constexpr const char* LogFileName = "velmora.log";
bool logSaveFailure(const Book& book, const QDateTime& when);

} // namespace velmora
