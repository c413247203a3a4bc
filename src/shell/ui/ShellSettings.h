#pragma once

#include "app/Password.h"
#include "app/Settings.h"
#include "app/UserChoice.h"
#include "app/Users.h"

#include <QObject>

namespace velmora {

class AvatarPicture;
class OptionsPage;
class PasswordDialog;
class TMainForm;
class UserComboBox;
class UsersPage;

// The settings, the users, the chosen user and the start-up password of the
// main window, alive for the whole run, with their pages put in.
class UsersAndSettings : public QObject {
    Q_OBJECT
public:
    explicit UsersAndSettings(TMainForm& form);

    Settings settings;
    UserChoice userChoice;
    Users users;
    StartPasswordOption password;

    PasswordDialog* fmPWD = nullptr;
    UsersPage* usersPage = nullptr;
    OptionsPage* optionsPage = nullptr;
    AvatarPicture* imAvatar = nullptr;

    // A new drop-down list of the users bound to the shared choice, for a page's filter bar.
    UserComboBox* newUserList(QWidget* parent);

private:
    TMainForm& form_;
    bool sizeRestored_ = false;
};

// Creates them, puts the users and options pages and the avatar into the
// window and fills the start and close hooks. Call once, before the start.
UsersAndSettings* installUsersAndSettings(TMainForm& form);

} // namespace velmora
