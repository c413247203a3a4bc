#pragma once

#include "users/Password.h"

#include <QObject>

namespace velmora {

class OptionsPage;
class PasswordDialog;
class TMainForm;

// The shell's own part of the settings: the options page "Опции", the
// start-up password option and its dialog, the window's remembered size,
// and the start and close hooks that read and write the settings rows and
// velmora.ini. Lives as long as the window.
class ShellSettings : public QObject {
    Q_OBJECT
public:
    explicit ShellSettings(TMainForm& form);

    StartPasswordOption password;
    PasswordDialog* fmPWD = nullptr;
    OptionsPage* optionsPage = nullptr;

private:
    TMainForm& form_;
    bool sizeRestored_ = false;
};

// Creates it, puts the options page into the window and fills the start and
// close hooks. Call once, before the modules are installed.
ShellSettings* installShellSettings(TMainForm& form);

} // namespace velmora
