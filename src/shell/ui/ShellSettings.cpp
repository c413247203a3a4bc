#include "shell/ui/ShellSettings.h"

#include "shell/ui/MainForm.h"
#include "shell/ui/OptionsPage.h"
#include "users/ui/PasswordDialog.h"

#include <QScrollArea>
#include <QScreen>

namespace velmora {

ShellSettings::ShellSettings(TMainForm& form)
    : QObject(&form), password(form.settings(), form.ui()), form_(form) {
    setObjectName(QStringLiteral("ShellSettings"));
    Settings& settings = form.settings();

    fmPWD = new PasswordDialog(&form);
    form.ui().passwordDialog = [this](const QString& prompt) { return fmPWD->ask(prompt); };
    optionsPage = new OptionsPage(settings, password);
    // The modules put their groups on this page too: it scrolls rather than
    // make the window taller than the screen.
    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("sbOptions"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setWidget(optionsPage);
    form.setPageContent(QStringLiteral("tsOptions"), scroll);
    form.context().addOptionsGroup = [page = optionsPage](QWidget* group) {
        page->addGroup(group);
    };
    // A changed option reaches its owners as a restored row does.
    connect(optionsPage, &OptionsPage::optionChanged, this, [&settings](const QString& row) {
        for (const auto& listener : settings.hooks.rowApplied)
            if (listener)
                listener(row);
        settings.optionsChanged();
    });

    // The start: the rows, then velmora.ini; the window takes a remembered size.
    settings.hooks.chooseUser = [&form](int code) { form.userChoice().choose(code); };
    settings.hooks.hideSections = [&form] { form.hideSections(); };
    settings.hooks.rowApplied.push_back([this](const QString& row) {
        if (row == QLatin1String("FormHeight") || row == QLatin1String("FormWidth"))
            sizeRestored_ = true;
    });
    ShellHooks& hooks = form.hooks();
    hooks.optionsSetProcess = [this, &settings] {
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
    // The modules take their stored options once the rows and velmora.ini are read.
    hooks.loadIni = [&settings] {
        settings.LoadIni();
        settings.restoreBinders();
    };
    // A refused entry is told "Пароль не верен!" here; the shell then closes the window.
    hooks.startPasswordAccepted = [this, &settings] {
        return checkStartPassword(form_.ui(), settings.options.ScbInPWD,
                                  settings.options.startPassword);
    };

    // The close: the window's size goes into the rows with everything else.
    settings.addCollector([this, &settings] {
        settings.options.FormHeight = form_.height();
        settings.options.FormWidth = form_.width();
    });
    hooks.optionsSaveProcess = [&settings] { settings.saveAtClose(); };
    hooks.saveIni = [&settings] { settings.SaveIni(); };
}

ShellSettings* installShellSettings(TMainForm& form) {
    return new ShellSettings(form);
}

} // namespace velmora
