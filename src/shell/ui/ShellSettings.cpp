#include "app/ui/OptionsPageWiring.h"

#include "app/ui/AvatarPicture.h"
#include "app/ui/MainForm.h"
#include "app/ui/OptionsPage.h"
#include "app/ui/PasswordDialog.h"
#include "app/ui/UserComboBox.h"
#include "app/ui/UsersPage.h"

#include <QBoxLayout>
#include <QScreen>

namespace velmora {

UsersAndSettings::UsersAndSettings(TMainForm& form)
    : QObject(&form), settings(form.book()), userChoice(form.book()), users(form.book(), form.ui()),
      password(settings, form.ui()), form_(form) {
    setObjectName(QStringLiteral("UsersAndSettings"));
    Book& book = form.book();
    users.install();

    fmPWD = new PasswordDialog(&form);
    if (auto* qtUi = dynamic_cast<QtUi*>(&form.ui()))
        qtUi->passwordDialog = [this](const QString& prompt) { return fmPWD->ask(prompt); };
    usersPage = new UsersPage(book, form.ui(), users);
    connect(usersPage, &UsersPage::helpRequested, &form, [&form](int n) { form.openHelpPage(n); });
    form.setPageContent(QStringLiteral("tsCounts"), usersPage);
    optionsPage = new OptionsPage(settings, password);
    form.setPageContent(QStringLiteral("tsOptions"), optionsPage);
    // A changed option reaches its owners as a restored row does.
    connect(optionsPage, &OptionsPage::optionChanged, this, [this](const QString& row) {
        for (const auto& listener : settings.hooks.rowApplied)
            if (listener)
                listener(row);
    });

    imAvatar = new AvatarPicture(book, form.ui(), settings);
    if (auto* column = form.findChild<QWidget*>(QStringLiteral("PanelLeft1")))
        if (auto* layout = qobject_cast<QBoxLayout*>(column->layout())) {
            imAvatar->setParent(column);
            layout->addWidget(imAvatar, 0, Qt::AlignHCenter);
        }

    // The start: the rows, then velmora.ini; the window takes a remembered size.
    settings.hooks.chooseUser = [this](int code) { userChoice.choose(code); };
    settings.hooks.loadAvatar = [this](const QString& path) { imAvatar->showPicture(path); };
    settings.hooks.hideSections = [&form] { form.hideSections(); };
    settings.hooks.rowApplied.push_back([this](const QString& row) {
        if (row == QLatin1String("FormHeight") || row == QLatin1String("FormWidth"))
            sizeRestored_ = true;
    });
    ShellHooks& hooks = form.hooks();
    hooks.optionsSetProcess = [this] {
        settings.OptionsSetProcess(form_.shell().isFRun);
        optionsPage->showOptions();
        if (sizeRestored_) {
            // A size remembered on a larger screen still fits on this one.
            QSize size(settings.options.FormWidth, settings.options.FormHeight);
            const QScreen* screen = form_.screen();
            if (screen)
                size = size.boundedTo(screen->availableGeometry().size());
            form_.resize(size);
            if (screen) // the window opens centred on the screen
                form_.move(screen->availableGeometry().center() - form_.rect().center());
        }
    };
    hooks.loadIni = [this] { settings.LoadIni(); };
    // A refused entry is told "Пароль не верен!" here; the shell then closes the window.
    hooks.startPasswordAccepted = [this] {
        return checkStartPassword(form_.ui(), settings.options.ScbInPWD,
                                  settings.options.startPassword);
    };

    // The close: the window's size goes into the rows with everything else.
    settings.addCollector([this] {
        settings.options.FormHeight = form_.height();
        settings.options.FormWidth = form_.width();
    });
    hooks.optionsSaveProcess = [this] { settings.saveAtClose(); };
    hooks.saveIni = [this] { settings.SaveIni(); };
}

UserComboBox* UsersAndSettings::newUserList(QWidget* parent) {
    return new UserComboBox(form_.book(), userChoice, parent);
}

UsersAndSettings* installUsersAndSettings(TMainForm& form) {
    return new UsersAndSettings(form);
}

} // namespace velmora
