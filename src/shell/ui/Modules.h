#pragma once

namespace velmora {

class TMainForm;

// Puts the shell's own settings part into the window, then installs every
// module in order: each puts its page in through the window's module
// context and sets its hooks. Runs before the window's creation steps.
void installModules(TMainForm& form);

} // namespace velmora
