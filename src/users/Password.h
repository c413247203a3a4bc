#pragma once

#include "book/SettingsRows.h" // scramblePassword

#include <QString>
#include <functional>

namespace velmora {

class Settings;
class Ui;

// The 66 characters of the Russian keyboard and the US characters on the same keys.
inline constexpr char16_t RussianKeys[] =
    u"йцукенгшщзхъфывапролджэячсмитьбюёЙЦУКЕНГШЩЗХЪФЫВАПРОЛДЖЭЯЧСМИТЬБЮЁ";
inline constexpr char16_t LatinKeys[] =
    u"qwertyuiop[]asdfghjkl;'zxcvbnm,.`QWERTYUIOP{}ASDFGHJKL:\"ZXCVBNM<>~";

// What the entry would have been with the other keyboard layout: when it
// holds a Russian key character, every Russian one becomes its US partner;
// otherwise every US one becomes its Russian partner. Others stay.
QString convertLayout(const QString& entry);

// An entry opens the program when it is the password as typed, or as typed
// with the other keyboard layout.
bool passwordAccepted(const QString& entry, const QString& startPassword);

// The question at start, without a word on refusal: true when the entry is
// accepted or nothing needs asking (the option is off or no password is stored).
bool askStartPassword(Ui& ui, bool optionOn, const QString& startPassword);

// The check at start. Asks only when the option is on and a password is
// stored; a refused or cancelled entry shows "Пароль не верен!" and gives
// false, and the caller closes the program.
bool checkStartPassword(Ui& ui, bool optionOn, const QString& startPassword);

// The option "Пароль при запуске программы": setting and removing the
// start-up password when the user checks or unchecks the box.
class StartPasswordOption {
public:
    StartPasswordOption(Settings& settings, Ui& ui);

    // Shows the box checked or not when the program itself changes it.
    std::function<void(bool checked)> showChecked;

    // The user changed the box to `checked`.
    void userClicked(bool checked);
    // The box's click handler, run after its state changed.
    void cbInPWDClick();

private:
    void uncheck(bool runHandler);

    Settings& settings_;
    Ui& ui_;
};

} // namespace velmora
