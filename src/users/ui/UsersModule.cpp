/*
 * Assembles the users part of a window. It builds Users with its table handlers, puts the users
 * page on tsCounts, and creates the avatar, which the settings load through a hook. Users and the
 * page are then offered as services to later modules.
 */
#include "users/ui/UsersModule.h"

#include "book/Settings.h"
#include "book/ui/ModuleContext.h"
#include "users/ui/AvatarPicture.h"
#include "users/ui/UsersPage.h"

namespace velmora {

UsersModule::UsersModule(ModuleContext& ctx, QObject* parent)
    : QObject(parent), users(ctx.book, ctx.ui) {
    setObjectName(QStringLiteral("UsersModule"));
    users.install();
    usersPage = new UsersPage(ctx.book, ctx.ui, users);
    connect(usersPage, &UsersPage::helpRequested, this,
            [open = ctx.openHelpPage](int n) { open(n); });
    ctx.setPageContent(QStringLiteral("tsCounts"), usersPage);

    imAvatar = new AvatarPicture(ctx.book, ctx.ui, ctx.settings);
    ctx.settings.hooks.loadAvatar = [this](const QString& path) { imAvatar->showPicture(path); };

    ctx.services.provide<Users>(users);
    ctx.services.provide<UsersPage>(*usersPage);
}

UsersModule::~UsersModule() {
    // The page and the avatar refer to the users: they go first.
    delete usersPage.data();
    delete imAvatar.data();
}

UsersModule* installUsers(ModuleContext& ctx, std::function<void(QWidget*)> placeAvatar) {
    auto* module = new UsersModule(ctx, ctx.window);
    // Without placeAvatar, the avatar widget has no parent and is deleted only by the module's
    // destructor.
    if (placeAvatar)
        placeAvatar(module->imAvatar);
    return module;
}

} // namespace velmora
