#pragma once

namespace velmora {

struct Shell;

// The close query: every setting is written into tbSets and velmora.ini.
// Skipped after a failed load, so that nothing at all is written then.
void FormCloseQuery(Shell& shell);

// The close: the book is merged and, unless the load failed, every table
// file and nac.adb are written in the load order. Failures are ignored:
// the files not yet written keep their old contents. Returns whether
// everything was written.
bool FormClose(Shell& shell);

// Both, once: later calls do nothing (a window may be asked to close twice).
void closeSequence(Shell& shell);

} // namespace velmora
