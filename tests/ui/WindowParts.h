#pragma once

#include "shell/ui/MainForm.h"
#include "shell/ui/OptionsPage.h"
#include "shell/ui/ShellSettings.h"
#include "users/ui/AvatarPicture.h"
#include "users/ui/PasswordDialog.h"
#include "users/ui/UsersPage.h"
#include "users/ui/UsersModule.h"

namespace velmora::test {

// The shell's settings part and the users module of a test window, under
// the names the tests use.
struct UsersAndSettings {
    Settings& settings;
    UserChoice& userChoice;
    Users& users;
    UsersPage* usersPage;
    OptionsPage* optionsPage;
    PasswordDialog* fmPWD;
    AvatarPicture* imAvatar;
};

// Installs both into `form` the way the program does; the parts go with the window.
inline UsersAndSettings* installUsersAndSettings(TMainForm& form) {
    ShellSettings* shell = installShellSettings(form);
    UsersModule* users =
        installUsers(form.context(), [&form](QWidget* avatar) { form.addToLeftPanel(avatar); });
    auto* parts = new UsersAndSettings{form.settings(), form.userChoice(), users->users,
                                       users->usersPage, shell->optionsPage, shell->fmPWD,
                                       users->imAvatar};
    QObject::connect(&form, &QObject::destroyed, [parts] { delete parts; });
    return parts;
}

} // namespace velmora::test
