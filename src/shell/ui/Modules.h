#pragma once

namespace velmora {

class TMainForm;

// Creates the subsystems' page contents and dialogs and wires them into the
// main window: each subsystem puts its page in with setPageContent and sets
// its hooks. Runs before the window's creation steps.
void installPages(TMainForm& form);

} // namespace velmora
