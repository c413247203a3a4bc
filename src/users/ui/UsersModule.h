#pragma once

#include "users/Users.h"

#include <QObject>
#include <QPointer>
#include <functional>

namespace velmora {

class AvatarPicture;
class UsersPage;
struct ModuleContext;

// The users of one main window: the users' table handlers, the page
// "Пользователи/Счета" and the avatar in the left column. Lives as long as
// the window. Provides `Users` and `UsersPage` to the modules after it.
class UsersModule : public QObject {
    Q_OBJECT
public:
    UsersModule(ModuleContext& ctx, QObject* parent);
    ~UsersModule() override;

    Users users;
    QPointer<UsersPage> usersPage;
    QPointer<AvatarPicture> imAvatar;
};

// Builds the module: the users page goes on tsCounts, the avatar to the
// window's left column (when the window offers a place).
UsersModule* installUsers(ModuleContext& ctx, std::function<void(QWidget*)> placeAvatar = {});

} // namespace velmora
